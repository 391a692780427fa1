#pragma once
#include "chartdata/ColorTables.h"
#include "objects/KelElement.h"
#include "objects/KelSchema.h"
#include "objects/KelValue.h"
#include "sets/KelTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KelDrillHoleTrace;
class KelFlatEditor;
class KelSqlDriver;
class KelSqlResult;
class ScriptObject;
class KelUserFlatFile;
class DatabaseFileReader;
class FlatFileReader;
class SqlDatabase;

// One table of drill-hole data (collars, surveys, assays, lithology, ...): an SQL table
// with the key column "idx" then one column per stored field of the schema, reached
// through the table's SQL driver, with its display settings, its import template and
// one row cursor. Table names are SQL identifiers written into statements as they are.
class KelGISData : public KelTable, public KelElement {
public:
    static const int32_t TYPE_INTERVAL;
    static const int32_t TYPE_DEPTH;
    static const int32_t TYPE_POINT;
    static const int32_t TYPE_OTHER;

    // With create, makes a new SQL table from the normalised, unique name ("GIS" when
    // none is given) and writes the created name back (empty when creation failed).
    KelGISData(SqlDatabase* db, const KelSchema& schema, std::string* name, bool create);
    // Binds to an existing table, reading its schema from the columns; a non-empty
    // driver replaces the default one and is shared.
    KelGISData(SqlDatabase* db, std::string name, std::shared_ptr<KelSqlDriver> driver);
    explicit KelGISData(SqlDatabase* db);
    KelGISData(const KelGISData&) = delete;
    KelGISData& operator=(const KelGISData&) = delete;
    ~KelGISData() override;

    void initialize(SqlDatabase* db);

    // Table part.
    void getFixValues(std::vector<KelValue>* values) override;
    using KelTable::computeValue;

    // Element part.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // Sets the modified and repaint flags only; the repainted record stays.
    void setModification(bool changed) override;

    // In memory only; picks the last numeric user column as size variable when the
    // current one is not a field.
    void setSchema(const KelSchema& schema);
    // Adds the columns of new stored fields and rebuilds the table when a stored field
    // goes; a failed rebuild puts the former schema back. ALTER failures propagate.
    void updateSchema(const KelSchema& schema);
    // Rebuilds the schema from the table's columns, keeping what the former schema knew
    // and its calculated fields that still validate; a failed read keeps the schema.
    void updateSchema();
    // Indexes on the fixed columns; uniqueHole makes the HoleName index unique.
    void createIndex(bool uniqueHole);
    void createCustomIndex(std::string column);
    void setSqlDriver(std::shared_ptr<KelSqlDriver> driver);
    // Binds to another table of the same database (name unchanged), makes its indexes
    // and, with reloadSchema, reads the schema from its columns.
    void setTableName(std::string name, bool reloadSchema);
    void deleteTable();
    // A new table object over a copy of the SQL table; the caller owns it.
    KelGISData* copyTable();

    // Kind from the schema in memory: 0 interval, 1 depth, 2 point, -1 none.
    int32_t findType() const;
    // Kind of a table of the driver's database from its column names; db is unused.
    int32_t getTableType(std::string table, SqlDatabase* db);
    int32_t getTableType();

    void setSizeVarName(std::string name);
    std::string getSizeVarName() const { return sizeVarName; }
    void setVariableSize(bool value) { variableSize = value; }
    bool isVariableSize() const { return variableSize; }
    void setFixedSize(int32_t size) { fixedSize = size; }
    // The size set, else a default kept from then on: 3 lithology, 2 points, 6 others.
    int32_t getFixedSize();
    void setAutomaticIntervalLength(double length);
    void setUseAutomaticIntervalLength(bool use);
    double getAutomaticIntervalLength() const { return automaticIntervalLength; }
    bool isUsingAutomaticIntervalLength() const { return useAutomaticIntervalLength; }
    KelUserFlatFile* getImportKuff() const { return importKuff.get(); }

    // ---- Reading ---------------------------------------------------------------------
    // holes: names separated by ","; condition and ordering are SQL fragments.
    void resetIterator(std::string holes, std::string ordering, bool ascending, std::string condition);
    bool getNext(int32_t* idx, double* from, double* to, int32_t* level, std::string* sample,
                 std::vector<KelValue>* values);
    bool getNext(int32_t* idx, std::string* hole, double* from, double* to, int32_t* level,
                 std::string* sample, std::vector<KelValue>* values);
    // The whole row aligned with the schema; closes the cursor at the end.
    bool getNext(int32_t* idx, std::vector<KelValue>* values);
    void closeIterator();
    void resetIteratorPoint();
    bool getNextPoint(double* x, double* y, double* z);

    bool getData(int32_t idx, std::string* hole, double* from, double* to, int32_t* level,
                 std::string* sample, std::vector<KelValue>* values);
    bool getData(int32_t idx, std::vector<KelValue>* values);
    KelValue getValue(int32_t idx, std::string column);
    bool getXYZ(int32_t idx, double* x, double* y, double* z);

    bool getValues(const std::vector<std::string>& columns, std::vector<std::vector<KelValue>>* rows,
                   std::string condition, std::string ordering);
    void getLimit(std::string column, double* smallest, double* greatest, std::string condition);
    int32_t size(std::string condition);
    // The row of a hole holding a depth (interval tables: the middle of from and to).
    bool findData(double from, double to, std::string hole, int32_t* idx, std::string* sample,
                  std::vector<KelValue>* values, int32_t level);
    // Whether a row with these keys exists; depths compare within 1e-6.
    bool findData(std::string hole, double from, double to, int32_t level);
    int32_t findIdx(std::string hole);
    int32_t getMaxIdx(std::string column);
    double getMaxDepth(std::string hole);
    std::string getLastSampleNumber();
    std::vector<std::string> getHoleNames();

    // ---- Writing -----------------------------------------------------------------------
    void clear() override;
    bool addValue(int64_t key, std::vector<KelValue> row) override;
    // Fields absent from the given schema get their missing value; a refused row leaves
    // the database's message in error.
    bool addLine(const std::vector<KelValue>& values, const KelSchema& schema);
    bool addLine(const std::vector<KelValue>& values, const KelSchema& schema, std::string* error);
    bool addLine(std::string hole);
    // Nothing for a column the schema lacks (exact name); driver failures propagate.
    void setValue(int32_t idx, std::string column, const KelValue& value);
    // A full list; calculated and blob fields are skipped.
    bool setValues(int32_t idx, const std::vector<KelValue>& values);
    bool setValues(int32_t idx, const std::vector<KelValue>& values, std::string* error);
    // Rows of a hole (and interval or depth, -1 meaning not given), else of a sample
    // number, else every row; depths compare within 1e-6.
    bool setValues(const std::vector<KelValue>& values, const std::vector<std::string>& columns, std::string hole,
                   double from, double to, double depth, std::string sample);
    // The rows matching the condition before the update; a numeric column takes the
    // value as a number when it reads as one, else as a text literal.
    int32_t setVariableValue(std::string column, std::string value, std::string* error, std::string condition);
    void removeElement(int32_t idx);
    void removeElement(std::string column, const KelValue& value);
    void clearColumn(std::string column);

    // True when a caller's SQL fragment holds a single statement: no ";" and no comment
    // outside quoted texts and names.
    static bool isSingleFragment(const std::string& fragment);

    // ---- Calculated fields -----------------------------------------------------------
    // One calculated field of a stored row ("length" is 0).
    double computeValue(int32_t idx, std::string field);
    // Appends the calculated fields' values of a row in hand: values are all stored
    // fields or the user columns only; "length" is |to - from|.
    void computeValue(std::vector<double> values, std::vector<double>* computed, double from, double to);
    void computeValue(const std::vector<KelValue>& values, std::vector<double>* computed, double from,
                      double to);

    // ---- Import and export ----------------------------------------------------------------
    // Chooses the source by the extension (csv, mdb, accdb, kqmd) and lets the user match
    // its columns; true when a matching was confirmed, whose schema is then applied.
    bool importTablePrepare(std::string path);
    // Reads the prepared source into the table: replaces every row (neither flag),
    // appends records without a row, or overwrites the rows they match. All in one
    // transaction; a source that does not open changes nothing. The report lists every
    // record the database refused.
    std::string importData(std::string path, bool overwrite, bool append);
    // The last import again without dialogs; empty on success, else the error.
    std::string reimportTable(std::string path, bool overwrite, bool append);
    bool prepareKuff(std::string path, int32_t fileType, std::string sheet);
    // Rows (one statement condition, empty for all) through the prepared export template.
    void exportTable(std::string path, int32_t fileType, std::string condition);
    // The rows of the holes of the map (every row when it is empty) in the flat editor.
    void view(std::map<std::string, KelDrillHoleTrace>& traces);
    KelUserFlatFile* getExportKuff() const { return exportKuff.get(); }

    // ---- Colour tables ------------------------------------------------------------------
    // Values in the order of getSchemaForSearchColor: -1 hidden, 0 nothing found, else
    // the colour.
    int32_t searchColor(const std::vector<KelValue>& values);
    // The removable fields of the schema, in schema order.
    KelSchema getSchemaForSearchColor() const;
    ColorTables getColorTables() const { return usingIntervalColor ? intervalTables : dictionaryTables; }
    ColorTables getIntervalColor() const { return intervalTables; }
    ColorTables getDictionaryTables() const { return dictionaryTables; }
    // Replaces the list; the table keeps its group id.
    void setIntervalTables(const ColorTables& tables);
    void setDictionaryTables(const ColorTables& tables);
    CadSearchDict getDictionary() const;
    // Sets the dictionary field of every dictionary table.
    void setDictionaryVariable(std::string name);
    // The dictionary field of the first dictionary table; empty when there is none.
    std::string getDictionaryVariable() const;
    // The distinct lower-cased pieces of the dictionary field's values, cut at ";" (or
    // at "," when that gives one piece).
    std::set<std::string> getAllDictionaryValues();
    bool setGlobalSearchTable(IntervalTable table, const KelSchema& schema);
    void setGlobalDictionary(const CadSearchDict& dictionary);
    void useGlobalColor(bool use);
    bool isUsingIntervalGlobalTable() const { return intervalTables.isUsingGlobal(); }
    bool isUsingDictionaryGlobalTable() const { return dictionaryTables.isUsingGlobal(); }
    bool isUsingIntervalColor() const { return usingIntervalColor; }
    void useIntervalColor(bool use) { usingIntervalColor = use; }
    // The colour lists and size settings of the other table; a copy gets its own storage
    // group rather than sharing the other's.
    void copyDisplay(const KelGISData& other);

    // A text as an SQL literal, quotes doubled; a double with full precision.
    static std::string sqlText(const std::string& text);
    static std::string sqlNumber(double value);

protected:
    void initKuff(KelUserFlatFile* kuff, std::string path);
    static int32_t getFileType(std::string path);
    std::vector<KelValue> getImportValues(std::string* hole, double* from, double* to, double* depth, double* x,
                                          double* y, double* z, std::string* sample);
    int32_t dataExist(std::string hole, double from, double to, double depth, double x, double y, double z,
                      std::string sample);
    ScriptObject getImportDatabaseProperties();
    void writeData(KelFlatEditor* editor, int32_t kind, std::map<std::string, KelDrillHoleTrace>& traces);
    bool isOrientedStructureTable();
    // dictionary: the dictionary variable looked up for the cursor's query; null looks it
    // up when a sample is asked for.
    bool readRow(KelSqlResult* cursor, const std::string* dictionary, int32_t* idx, std::string* hole,
                 double* from, double* to, int32_t* level, std::string* sample, std::vector<KelValue>* values);
    std::vector<KelValue> getResultFromSchema(KelSqlResult* cursor);

    std::string sizeVarName;
    bool variableSize = false;
    int32_t fixedSize = 0;
    ColorTables intervalTables;
    ColorTables dictionaryTables;
    bool usingIntervalColor = true;
    std::unique_ptr<KelUserFlatFile> exportKuff;
    double automaticIntervalLength = 3.0;
    bool useAutomaticIntervalLength = false;
    std::unique_ptr<KelSqlResult> rowCursor;
    // The dictionary variable when rowCursor's query was run.
    std::string rowDictionary;
    std::unique_ptr<KelUserFlatFile> importKuff;
    std::unique_ptr<DatabaseFileReader> databaseReader;
    FlatFileReader* importReader = nullptr;
};
