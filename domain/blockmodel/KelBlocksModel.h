#pragma once
#include "sets/KelTable.h"

#include "blockmodel/BmPanelsManager.h"
#include "blocksets/KelBlockHistogram.h"
#include "blocksets/KelTransformationProducer.h"
#include "objects/KelBlocksGrid.h"
#include "objects/KelElement.h"
#include "objects/KelSchema.h"
#include "objects/KelTransformation.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BmEstimation;
class BmInfos;
class BmPitOptimization;
class KelUserFlatFile;
class SqlDatabase;
class SqlResult;
struct sqlite3;
struct sqlite3_stmt;

// A regular grid of blocks whose blocks are the rows of one table of the project
// database, keyed by the super index
// ((iz - izMin + 1) * (ny + 1) + (iy - iyMin + 1)) * (nx + 1) + (ix - ixMin + 1).
// Grid indices and coordinates are never stored: SQL derives them from the key.
class KelBlocksModel : public KelTable, public KelElement {
public:
    static constexpr const char* TABLE_STEM = "ZRM_BLOCKMODEL";
    static constexpr const char* STRING_TABLE = "StringTable";
    static constexpr int32_t TYPE = 106;
    static constexpr int32_t ROWS_PER_PAGE = 1000;

    // With create set a new table is made from the schema under a unique name, written
    // back through tableName when given; else the model binds to the table *tableName.
    KelBlocksModel(SqlDatabase* db, KelBlocksGrid& grid, KelSchema schema, std::string* tableName,
                   bool create);
    ~KelBlocksModel() override;
    KelBlocksModel(const KelBlocksModel&) = delete;
    KelBlocksModel& operator=(const KelBlocksModel&) = delete;

    // The four fields every model begins with: SuperIndex, FixedDensity,
    // Classification and Type.
    static KelSchema basicSchema();

    // KelTable slots.
    void clear() override;
    // The key and values of one block: "INSERT INTO " table " (" stored fields ")
    // VALUES (" key and values ");". False when the count of values is not the count
    // of stored fields minus one, or when the database refuses the row.
    bool addValue(int64_t key, std::vector<KelValue> row) override;
    // Calculated field i over a block row (stored values in column order, the key
    // first), with ix, iy, iz, x, y, z of the block offered; -1.0 on any error.
    double getCalculatedVarValue(int32_t fieldIndex, std::vector<double> row) override;
    // With simulated fields, each of them selected as its statistic "sim_" + name.
    std::string sqlSelectAll(std::string lead) override;
    void setDb(SqlDatabase* db) override;

    // Element slots.
    // A new model on the same database with a copy of the grid and the schema, in a
    // new table of the same columns.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Version 6.0 written; older streams read with their upgrades.
    void serialize(std::iostream* stream, bool read, bool sized) override;
    void serializePanels(std::iostream* stream, bool read, bool sized);
    // The whole stream into another model; the target is then no view and has no views.
    void copyTo(KelStream* target) const override;
    // The modified flag only: no repaint is asked for.
    void setModification(bool changed) override;
    void addToLog(std::string text, bool clear) override;
    void setLog(std::string text) override;
    std::string getLog() const override;

    // Table creation; on failure the error box is shown and the name still returned.
    std::string createBmTable(const std::string& stem, bool primaryKey, bool keepName);
    // "CREATE table " name "(" column declarations ");" of the model's columns.
    std::string createBmTableStatement(const std::string& name, bool primaryKey) const;
    // The shared table of envelope codes with its row -1 "Unknown".
    void createStringTable();
    int32_t addToStringTable(const std::string& key, const std::string& name);
    void getElementFromStringTable(int32_t code, std::string* key, std::string* name);
    int32_t getTypeByName(const std::string& name);

    // Grid.
    KelBlocksGrid getGrid() const { return grid; }
    // The stored grid carrying the model's transformation: the grid in world frame.
    void getGrid(KelBlocksGrid* out) const;
    void setGrid(KelBlocksGrid& newGrid, bool clearBlocks);
    // The grid reduced to the index ranges of the blocks present.
    void getUsedGrid(KelBlocksGrid* out, bool untransformed);
    const KelTransformation& getTransformation() const { return transformation; }
    long long getKeyIndex(const int32_t& ix, const int32_t& iy, const int32_t& iz) const;
    void convertKeyIndex(long long superIndex, int32_t* ix, int32_t* iy, int32_t* iz) const;

    bool isEmpty();
    int32_t size();
    // Signed 32-bit hash of every block value, blocks in key order.
    int32_t getHashCode() override;

    // Iteration: every block in increasing super index, read in pages of 1000 rows.
    void resetIterator();
    bool getNext(long long* superIndex);
    bool getNext(int32_t* ix, int32_t* iy, int32_t* iz, long long* superIndex = nullptr);
    long long getCurrentSuperIndex() const { return currentSuperIndex; }
    void setCurrentSuperIndex(const long long& superIndex) { currentSuperIndex = superIndex; }
    // Number of page queries run since construction (each refill of the row buffer).
    int64_t getPageQueryCount() const { return pageQueries; }

    // Reading. getBlock lets an SQL error of its query pass to the caller.
    bool getBlock(const long long& superIndex);
    bool getBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz);
    bool blockExist(const int32_t& ix, const int32_t& iy, const int32_t& iz);
    // One field (schema position) of block S as a number; -1.0 when there is no block.
    double getValue(const long long& superIndex, const int32_t& field);
    // The value of a schema field of the current block; none for a negative or
    // calculated field.
    KelValue getValue(int32_t field, bool flag);
    bool popValue(KelValue* out);
    // Every schema value of the current block (or the default row), calculated
    // fields computed when asked.
    void getValues(std::vector<KelValue>* values, bool useDefaults, bool computeCalculated);
    void getValuesFast(std::vector<KelValue>* values);
    void getFixValues(std::vector<KelValue>* values) override;
    // The Name of the current block's type code.
    std::string getBlockType();
    // Azimuth, Dip, Spin and Azimuth2 of the current block; azimuth2 on entry is the
    // default of all four. True when the four fields exist.
    bool getAngles(double* azimuth, double* dip, double* spin, double* azimuth2);

    // Display boxes: eight corners (x, y, z) in a fixed order.
    static void getDisplayBlock(double x, double y, double z, double dx, double dy, double dz,
                                double box[24]);
    void getDisplayBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz, const double& ratio,
                         const bool& proportional, double box[24], double* cx = nullptr,
                         double* cy = nullptr, double* cz = nullptr) const;
    static void transformDisplayBlock(KelTransformation& t, double box[24], double* cx = nullptr,
                                      double* cy = nullptr, double* cz = nullptr);
    void transformDisplayBlock(double box[24], double* cx = nullptr, double* cy = nullptr,
                               double* cz = nullptr);
    void indexToCenter(const int32_t& ix, const int32_t& iy, const int32_t& iz, double* x, double* y,
                       double* z) const;
    void indexToCorners(const int32_t& ix, const int32_t& iy, const int32_t& iz,
                        double corners[8][3]) const;
    bool isTransformed() const { return transformation.isActive(); }
    KelBlocksGrid getOrthogonalGrid() const { return grid; }
    // Adds a fraction field named after the envelope; its schema index, -1 when refused.
    int32_t addFractionField(KelSchema* schema, const std::string& envelopeName);

    // Writing. A value of no type is written as the column's missing value.
    void pushValue(const KelValue& value) { pushedValues.push_back(value); }
    void setValues(const std::vector<KelValue>& values) { pushedValues = values; }
    bool putBlock(const long long& superIndex, const bool& useMissing);
    bool putBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz, const bool& useMissing);
    // Inserts without an existence check; true when the database rejected it.
    bool putBlockFast(long long superIndex, const std::vector<KelValue>* row, bool useMissing);
    bool putBlockFast(int32_t ix, int32_t iy, int32_t iz, const std::vector<KelValue>* row,
                      bool useMissing);
    // Inserts one row: pushed value j for stored field j (the key first), else its default.
    void insertValue();
    bool putBlockFromAnotherTable(std::string otherTable, std::vector<long long> keys);

    void deleteBlock(long long superIndex);
    void deleteBlock(int32_t ix, int32_t iy, int32_t iz);
    void deleteBlocks(std::vector<long long> keys);
    void dropTable();

    // SQL expressions deriving indices and block centres from the key.
    std::string getQueryIx() const;
    std::string getQueryIy() const;
    std::string getQueryIz() const;
    std::string getQueryX() const;
    std::string getQueryY() const;
    std::string getQueryZ() const;
    std::string getQueryConvertSuperIndex(bool fields, bool coordinates, std::string prefix);
    std::string getQueryMinConvertSuperIndex() const;
    std::string getQueryMaxConvertSuperIndex() const;
    // Rewrites ix, iy, iz, x, y, z of a condition into expressions of the key.
    std::string replaceQueryIndexCoord(std::string text) const;
    int32_t getIndexEstimation(const std::string& name) const;
    // Keys of the blocks meeting one SQL condition; a second statement is refused
    // with std::invalid_argument.
    std::vector<long long> findBlocks(std::string condition);
    // Select text of one schema field: empty for a calculated field, the statistic of
    // its realisations for a simulated one, else "[name]".
    std::string getSqlField(int32_t field);
    // True when a field is flagged simulated and the simulation table exists; else
    // the flags are cleared.
    bool isSimulated();

    // Updates of existing blocks. A value of no type is written as the field's
    // missing value. In memory mode setValue by index writes the cache only.
    void setValue(const int32_t& field, const KelValue& value);
    void setValue(long long superIndex, const std::string& name, const KelValue& value);
    void setValues(const std::vector<std::string>& names, const std::vector<KelValue>& values);
    void setValueToAll(const int32_t& field, const KelValue& value);
    void clearValues();
    // One number per schema field for a block at that place, stored or not: defaults,
    // the key first, calculated fields evaluated on them.
    std::vector<double> computeValueByPosition(int32_t ix, int32_t iy, int32_t iz);
    std::vector<double> computeValueByPosition(long long superIndex);

    // Memory cache of the numeric stored fields. Text fields stay in the table.
    // False when the blocks could not be read; the model then stays in table mode.
    bool loadToRam(bool forClassification);
    void clearRam();
    // Writes the cache back in one transaction; the number of blocks that failed.
    int32_t saveToDisk();
    bool isInRam() const { return inRam; }
    const KelSchema& getRamSchema() const { return ramSchema; }
    double getValueRam(const long long& superIndex, const int32_t& field);

    // Renumbers the blocks of a table written with keys of the rule of versions below
    // 3 (kz * nx * ny + ky * nx + kx). All or nothing: a failure rolls back and passes
    // the error on. Blocks that decode outside the grid are dropped and counted in the
    // log; the result is their number.
    int32_t correctSuperIndex(double storedVersion);

    const std::vector<std::string>& getColumnNames() const { return columnNames; }
    BmEstimation* getEstimation() const { return estimation; }
    BmInfos* getInfos() const { return infos; }

    // Views and folds.
    bool isView() const { return isViewFlag; }
    std::vector<std::string> getTableView() const { return tableViews; }
    void setIsView(const std::string& parentTable);
    void clearView();
    void removeView(const std::string& table);
    bool isMultiFolder() const { return !fold.empty(); }
    void setFold(std::map<std::string, std::string> newFold) { fold = std::move(newFold); }
    const std::map<std::string, std::string>& getFold() const { return fold; }

    // Placement and templates.
    // The transformation follows the producer, active only while it is rotated and active.
    void setTransformation(KelTransformationProducerBm producer);
    KelTransformationProducerBm getTransformationProducer() const { return transformationProducer; }
    // Makes the export template current and marks the model modified.
    KelUserFlatFile* getExportKuff();
    KelUserFlatFile* getCurrentKuff() const { return currentKuff; }

    // Panels and histograms.
    bool isPanel() const { return m_isPanel; }
    void setIsPanel();
    bool isPanelMain() const { return panelsManager.size() > 0; }
    bool isIrregular() const { return !m_isPanel && !histograms.empty(); }
    void setPanelsManager(BmPanelsManager manager);
    BmPanelsManager getPanelsManager() const { return panelsManager; }
    void setHistogram(const std::string& variable, KelBlockHistogram histogram);
    bool haveHistograms() const { return !histograms.empty(); }
    bool getHistogram(const std::string& variable, KelBlockHistogram* out = nullptr) const;
    void removeHistogram(const std::string& variable);

    // Block lists.
    // A reproducible sample: the same seed on the same table gives the same keys.
    std::vector<long long> getRandomBlocks(int32_t count, double seed);
    std::vector<long long> getAllBlocks();
    void getAllBlocks(std::set<long long>* keys);
    // The one value of the variable over all blocks; -1 for none or several.
    double getTag(const std::string& variable);
    int32_t getCountNoDensityBlocks();

    // Resource report.
    void calculatePredefinedForReport(std::vector<bool>& reportFields, std::string filterVariable,
                                      std::string percentVariable, std::string densityVariable, double cutOff,
                                      std::string cutOffVariable, std::string sortVariable);
    void getReportSize(int32_t* entries, int32_t* classes) const;
    std::vector<double> getCustomSortValues() const;
    double getReportValue(double sortValue, int32_t row, int32_t column) const;
    void clearTabReport();
    // A formula over a block row, with ix, iy, iz, x, y, z of the block offered.
    double getCalculatedVarValue(const std::string& formula, std::vector<double>& row);
    // The stored fields' values in column order give the calculated fields in
    // schema order; ix, iy, iz, cx, cy, cz and each commodity's name + "_price" offered.
    std::vector<double> computeValue(std::vector<KelValue> row) override;

    // Field facts and companions.
    bool isFieldEstimable(int32_t field) const;
    bool isFieldType(int32_t field) const { return field == 3; }
    int32_t getIndexType() const { return 3; }
    BmEstimation* getEstimations();
    BmPitOptimization getPitOptimizationManager();
    bool getModeDensityVariable() const { return modeDensityVariable != 0; }
    void setModeDensityVariable(bool mode) { modeDensityVariable = mode ? 1 : 0; }

private:
    // Fills the report rows from the rows of the report query.
    void calculatePredefined(SqlResult& rows, const std::string& filterVariable, const std::string& percentVariable,
                             const std::string& densityVariable, double cutOff, const std::string& cutOffVariable,
                             std::vector<bool>& reportFields, const std::string& sortVariable);
    void getResultInVector(SqlResult& rows, std::vector<double>* values);
    // Applies the producer's transformation by the rotation rule.
    void applyTransformationProducer();
    void rebuildColumns();
    void readRow(SqlResult& result, std::vector<KelValue>* row);
    bool refillRows();
    // A prepared insert of every column, kept for bulk filling on SQLite; null
    // elsewhere. Released when the table or the database changes.
    sqlite3_stmt* fastInsertStatement();
    void releaseFastInsert();
    bool bindAndInsert(sqlite3_stmt* insert, long long superIndex, const std::vector<KelValue>* row,
                       bool useMissing);
    void readSqliteRow(sqlite3_stmt* statement, std::vector<KelValue>* row) const;
    // Literal of column j for value v; the column's missing value for a value of no type.
    std::string columnLiteral(const KelValue& value, size_t column) const;
    void runStatement(const std::string& sql);
    std::string fieldLiteral(const KelValue& value, int32_t field) const;
    void keepCurrentRow(const std::string& name, const KelValue& value);
    // Position of a schema field's name in the cache schema, -1 when not cached.
    int32_t ramIndexOf(int32_t field) const;
    bool getNextBlockRam(long long* superIndex);
    bool getBlockRam(const long long& superIndex);
    double getValueRam(int32_t field);
    // One value read from the table while in memory mode; the current block stays.
    double tableValueInRam(long long superIndex, int32_t field);

    std::map<std::string, std::string> fold;
    BmEstimation* estimation = nullptr;
    BmInfos* infos = nullptr;
    bool isViewFlag = false;
    std::vector<std::string> tableViews;
    bool m_isPanel = false;
    BmPanelsManager panelsManager;
    std::map<std::string, KelBlockHistogram> histograms;
    double importTotal = 0.0;
    uint8_t modeDensityVariable = 0;
    std::map<double, std::vector<std::vector<double>>> reportTable;
    int32_t reportColumns = 0;
    KelTransformationProducerBm transformationProducer;
    std::unique_ptr<KelUserFlatFile> exportKuff;
    KelUserFlatFile* currentKuff = nullptr;
    std::vector<std::vector<KelValue>> rowBuffer;
    int32_t rowBufferPos = 0;
    KelBlocksGrid grid;
    long long currentSuperIndex = 0;
    std::vector<KelValue> pushedValues;
    std::vector<std::string> columnNames;
    std::vector<KelValue> defaultValues;
    std::vector<KelValue> missingValues;
    std::vector<KelValue> rowValues;
    size_t rowValuesFront = 0;
    KelTransformation transformation;
    bool inRam = false;
    std::map<long long, std::vector<double>> ramBlocks;
    std::map<long long, std::vector<double>>::iterator ramCursor;
    KelSchema ramSchema;
    int64_t pageQueries = 0;
    sqlite3_stmt* fastInsert = nullptr;
    std::string fastInsertTable;
    // Last values built for single-value reads, with the block and flag they belong to.
    std::vector<KelValue> singleValues;
    long long singleValuesKey = 0;
    bool singleValuesComputed = false;
};
