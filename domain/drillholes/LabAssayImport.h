#pragma once
#include "objects/KelSchema.h"
#include "objects/KelStampListener.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class KelGISDataSet;
class KelUserFlatFile;

// Brings laboratory certificate files (comma-separated, header lines at configured line
// numbers) into the assay, QAQC and certificate tables of one GIS data set, or into a
// new table. The intermediate merged files live in a private temporary folder.
class LabAssayImport : public KelStampListener {
public:
    using Rows = std::vector<std::vector<std::string>>;

    explicit LabAssayImport(KelGISDataSet* dataSet);

    bool editProperty();
    void processLabAssayData();
    std::string getLog() const { return log; }
    std::string getErrorReport() const;

protected:
    std::string onButtonClick(std::string key, std::string value) override;

    // ---- Reading one certificate file ------------------------------------------------
    bool getLabAssayData(const std::string& path, std::vector<KelSchema>* schemas, std::vector<Rows>* rows,
                         int32_t nameLine, int32_t unitRow, int32_t dataStart, int32_t typeLine);
    void manageDuplicateField(const KelSchema& schema, Rows* rows);
    static bool isDuplicateField(const KelSchema& schema, const std::string& caption);
    static std::vector<std::string> splitQuotedLine(const std::string& line, char delimiter);

    // ---- Merged files and table updates ------------------------------------------------
    // False when the file could not be written.
    bool writeDataToFile(const std::string& path, const std::vector<KelSchema>& schemas,
                         const std::vector<Rows>& rows);
    static KelSchema getSchemaFromFile(const std::string& path);
    // Null when the column dialog was cancelled: the caller imports nothing.
    KelUserFlatFile* createKuff(const std::string& path);
    static double convertValue(const std::string& cell, double missing);
    void importLabAssay(const std::string& path);
    void setValues(const std::vector<KelValue>& values, const std::string& sample);
    void importCertificate(const std::string& path);
    void importLabAssayToNewTable(const std::string& path);

    bool headerFromSchemas = false;
    std::vector<std::string> fileNames;
    int32_t fieldNameLine = 3;
    int32_t unitLine = 4;
    int32_t dataLineStart = 5;
    int32_t fieldNameType = -1;
    std::string newTableName;
    std::set<std::string> errors;
    std::string log;
    int32_t assaysUpdated = 0;
    int32_t duplicatesUpdated = 0;
    int32_t standardsUpdated = 0;
    int32_t blanksUpdated = 0;
    int32_t unmatchedSamples = 0;
    int32_t certificatesImported = 0;
    int32_t dateColumn = -1;
    int32_t dateRow = -1;
    std::vector<std::string> fieldsToUpdate;
    KelGISDataSet* dataSet = nullptr;
    std::vector<Rows> certificateRows;
};
