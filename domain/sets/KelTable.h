#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelSqlDriver;
class KelUserFlatFile;
class SqlDatabase;

// Data kept as one plain SQL table of the project database: a schema (the columns,
// calculated fields included), a table name, the lent database and a shared SQL
// driver on it. Calculated fields never get a column: every statement built here
// leaves them out. Stored field names are written in square brackets.
class KelTable {
public:
    KelTable();
    // A copy shares the driver and the lent database.
    KelTable(const KelTable& other);
    KelTable& operator=(const KelTable& other);

    // Virtual operations, in slot order.
    virtual ~KelTable();
    virtual void clear();
    // The base ignores the row and returns false.
    virtual bool addValue(int64_t key, std::vector<KelValue> row);
    // The field's formula over one number per schema field; -1.0 when the evaluation
    // reports an error.
    virtual double getCalculatedVarValue(int32_t fieldIndex, std::vector<double> values);
    // "SELECT " + (lead + ",") + the bracketed stored fields + " FROM " + table name.
    virtual std::string sqlSelectAll(std::string lead);
    virtual void setDb(SqlDatabase* db);
    virtual void getFixValues(std::vector<KelValue>* values);
    // row holds the stored fields' values; the result the calculated fields' values.
    virtual std::vector<double> computeValue(std::vector<KelValue> row);

    // A copy of the schema; withoutCalculated drops calculated fields, onlyRemovable
    // keeps only removable ones.
    KelSchema getSchema(bool withoutCalculated = false, bool onlyRemovable = false) const;
    void setSchema(KelSchema schema);
    std::string getTableName() const;
    void setTableName(std::string name);
    SqlDatabase* getDB() const;
    // A new SQLite connection on the lent database, replacing the former driver.
    void createSqlDriver();
    std::shared_ptr<KelSqlDriver> getSqlDriver() const { return m_sqlDriver; }

    // Any schema object of that name, letter case ignored. Driver failures propagate.
    bool tableExist(std::string name);
    bool isVariableExist(std::string column);

    // Creates the table from the schema under the normalised name (exactName) or a
    // unique name made from it; the name created, or empty when nothing was created.
    std::string createTable(std::string name, bool exactName);
    // True when the table already existed; false when it was created or on an error.
    bool createTableIfNotExist(std::string name);
    // The prefix when no table has that name, else prefix_N with the counter N kept
    // in CounterTable. Throws SqlDatabaseOpenException without a driver.
    std::string getUniqueName(std::string prefix);
    static std::string getUniqueName(std::string prefix, SqlDatabase* db);

    // Rebuilds the table with the field oldName renamed to newName (both empty: with
    // the schema as it stands, dropping the columns of removed fields), copying idx
    // too when withIdx. All or nothing: on any failure the table, the schema and the
    // name counters stay as they were and the result is false; a failed copy is shown.
    bool renameColumn(std::string oldName, std::string newName, bool withIdx);
    bool removeColumn(bool withIdx);
    // ALTER TABLE ... DROP COLUMN; false when the statement fails.
    bool removeColumn(std::string column);
    bool removeColumn(const char* column) { return removeColumn(std::string(column ? column : "")); }
    // Gives the table the new name, replacing a table of that name, in one step: on
    // failure both tables stay as they were and the result is false. The member name
    // is not changed.
    bool renameTable(std::string newName);

    void begin();
    void commit();
    // Rows of the table, with the where clause when not empty; 0 on any error.
    int32_t countElement(std::string where);
    // "INSERT INTO " + table + "(" + (lead + ",") + bracketed stored fields + ")"
    // and " VALUES(" when withValues; table null means the member name.
    std::string sqlInsertInto(std::string* table, std::string lead, bool withValues);

    // From and to depths (or the depth twice) and the hole name of a full row.
    void getInterval(std::vector<KelValue> row, double* from, double* to, std::string* holeName);

    // Lines of a fixed-width or delimited text file (types 1 and 2; a last line
    // without newline counts; 0 when it does not open); for the other types the
    // records the flat file reads, or 0 without one.
    static int32_t getLineCount(std::string path, int32_t fileType, KelUserFlatFile* flatFile);

protected:
    KelSchema m_schema;
    SqlDatabase* m_db = nullptr;
    std::string m_tableName;
    std::shared_ptr<KelSqlDriver> m_sqlDriver;

private:
    std::string storedFieldList(const KelSchema& schema) const;
    std::string constraintClause() const;
};
