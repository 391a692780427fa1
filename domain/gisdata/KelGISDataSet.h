#pragma once
#include "gisdata/KelGISDataSetInfo.h"
#include "sets/KelSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelDrillHoleTrace;
class KelGISData;
class KelUserFlatFile;
class SqlDatabase;

// The catalogue of a project's GIS tables (set type 114, set table ZRM_SET_GIS): one
// KelGISData element and one KelGISDataSetInfo row per table, found by display name
// (case ignored), by SQL table name or by data type.
class KelGISDataSet : public KelSet {
public:
    static const int32_t DATA_ASSAYS;
    static const int32_t DATA_LITHOLOGY;
    static const int32_t DATA_STRUCTURE;
    static const int32_t DATA_PICTURE;
    static const int32_t DATA_ALTERATIONS;
    static const int32_t DATA_MINERALIZATIONS;
    static const int32_t DATA_RQDS;
    static const int32_t DATA_COLLARS;
    static const int32_t DATA_DEVIATIONS;
    static const int32_t DATA_QAQC_DUPLICATE;
    static const int32_t DATA_QAQC_STANDARD;
    static const int32_t DATA_QAQC_BLANK;
    static const int32_t DATA_QAQC_STANDARD_NOMINAL;
    static const int32_t DATA_QAQC_BLANK_NOMINAL;
    static const int32_t DATA_QAQC_STANDARD_ERROR;
    static const int32_t DATA_WEDGE;
    static const int32_t DATA_CERTIFICATE;
    static const int32_t DATA_CERTIFICATE_DETECTION_LIMIT;
    static const int32_t DATA_COREBOX;
    static const int32_t DATA_CUSTOM;
    static const int32_t DATA_FIXED_MIN;
    static const int32_t DATA_FIXED_MAX;
    static const int32_t DATA_QAQC_MIN;
    static const int32_t DATA_QAQC_MAX;
    static const int32_t DISPLAY_MARKER;
    static const int32_t DISPLAY_INTERVAL;
    static const int32_t DISPLAY_SPHERE;
    static const int32_t DISPLAY_ANGLE;

    KelGISDataSet();
    ~KelGISDataSet() override;

    // With null the master (the first instance built); otherwise makes set the master.
    static KelGISDataSet* getMaster(KelGISDataSet* set);

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Empties the set, drops orphaned GIS tables and reads the rows; each table's stream
    // is read the first time it is asked for. A catalogue that is there but cannot be
    // read leaves the set unloaded, and saves then refuse to replace it.
    void loadFromDB(SqlDatabase* db) override;
    using KelSet::loadFromDB;
    void saveToDB(SqlDatabase* db) override;
    bool updateDB(std::string key) override;
    // Writes the streams of modified tables (only the one with that key when given).
    void saveElement(std::string key) override;
    bool isInCurrentLayer(int32_t index) override;
    using KelSet::isInCurrentLayer;
    // The catalogue row: the columns of the set table.
    KelSchema getSchema() override;

    virtual KelGISDataSetInfo* createInfo();
    // Registers the table under a unique display name derived from *name (else from
    // *tableName), written back to *name; the set takes ownership. Nothing happens, and
    // the caller keeps the table, when its SQL name is registered already.
    virtual void add(KelGISData* table, std::string* tableName, std::string* name, std::string key, int32_t* type,
                     int32_t* display, int32_t dataType);

    void resetInfoIterator() { infoIterator = 0; }
    bool getNextInfo(std::string* name, std::string* comment, int32_t* size, std::string* date, int32_t* type,
                     std::string* key, int32_t* dataType);
    bool getStringInfo(int32_t index, std::string* name, std::string* comment, std::string* tableName);

    std::string findNameFromDataType(int32_t dataType);
    int32_t findIndexFromDataType(int32_t dataType);
    std::string findNameFromTableName(std::string tableName);
    std::string getNameByTableName(std::string tableName);
    std::string getTableNameFromName(std::string name);
    int32_t getTableType(std::string name);
    int32_t getDataType(std::string name);
    int32_t getShowFromDataType(int32_t dataType);

    void setDataType(std::string name, int32_t dataType);
    void setTableName(std::string name, std::string tableName);
    bool getDisplay(std::string name, int32_t* show, int32_t* display, bool* thickmarks, int32_t* rendering,
                    int32_t* transparency);
    void setDisplay(std::string name, int32_t* display, int32_t* show, bool* thickmarks, int32_t* rendering,
                    int32_t* transparency);
    void updateData(std::string name);
    void updateDataSize(bool onlyMarked);

    std::vector<std::string> getAllTables();
    std::vector<std::string> getFixedTable();
    std::vector<std::string> getQAQCTable();
    std::vector<std::string> getCustomTable();

    // Clears the trace, loads the hole through the drill-hole source and copies its trace.
    bool loadTrace(std::string holeName, KelDrillHoleTrace* trace, bool onlyVisible);
    // HoleName of every collar row, in name order, duplicates included.
    std::vector<std::string> loadHoleNames();

    bool isUseStructureTopLine() const { return structureTopLine; }
    void setUseStructureTopLine(bool use) { structureTopLine = use; }
    KelUserFlatFile* getImportKuff() { return importKuff.get(); }

    // Drops the database's tables named gis_... that no catalogue row names.
    void clean();

    // ---- Work on several tables ----------------------------------------------------------
    // Rebuilds the computed rows of the surveys table from the collars and the measured
    // stations; false (and nothing changed) when a table, a column or a statement fails.
    bool regenerateComputedDeviation();
    // Gives every table whose SQL name begins "temp_" the rest of its name.
    void transferTempToMain();
    // Copies columns of the source table into the target table (display names), one
    // transfer mode per column; false when a table is not in the set or the transfer fails.
    bool transferColumn(std::string targetName, std::string sourceName, std::vector<std::string> columns,
                        std::vector<int32_t> modes);

    // ---- Validation (HTML lines ending "<br>"; empty when nothing is found) --------------
    // A check that cannot run writes an error line and the report goes on.
    std::string validateFixedTables();
    std::string validateTable(std::string name, int32_t dataType, bool checkGaps);
    std::string validateOverlaps(KelGISData* table, int32_t dataType);
    std::string validateGaps(KelGISData* table, int32_t dataType);
    std::string validateFromTo(KelGISData* table);
    std::string validateHoleOrphans(KelGISData* table, int32_t dataType);
    std::string validateDuplicateDepths(KelGISData* table);
    std::string validateValues(KelGISData* table, int32_t dataType);
    std::string validateDeviation();
    // Holes whose collar and end of hole lie at the same places; stops on the stop flag.
    std::string validateDuplicateHoles();

    // The row at an index, null outside.
    KelGISDataSetInfo* getGISInfo(int32_t index);
    KelGISData* getTable(int32_t index);
    KelGISData* getTable(std::string name);

private:
    KelGISData* makePrototype();
    bool catalogueUnreadable() const { return catalogueUnread; }

    int32_t infoIterator = 0;
    std::unique_ptr<KelUserFlatFile> importKuff;
    bool structureTopLine = false;
    bool catalogueUnread = false;
};
