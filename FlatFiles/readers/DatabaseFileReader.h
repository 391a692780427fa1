#pragma once
#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"
#include "readers/FlatFileReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KelSqlDriver;
class KelSqlResult;

// Reads one table of a database as a flat file: row by row, the values of a row one
// at a time in the order of the fields of the application schema. The column map
// ties each application field to a source column of the table (an empty source
// column leaves the field unmapped: it reads as the missing value). Each row is read
// completely, one getter per field, before the next readLine.
class DatabaseFileReader : public FlatFileReader {
public:
    explicit DatabaseFileReader(std::shared_ptr<KelSqlDriver> driver);
    ~DatabaseFileReader() override;

    // Lets the user pick one of the database's tables; the given name when cancelled.
    std::string askTable(std::string table);
    // Queries the mapped columns of the application schema; false, keeping the
    // previous selection, when the query fails.
    bool selectTable(std::string table);
    // The listed columns become the application schema, each mapped to itself, and
    // are queried; a repeated column is read once. Driver exceptions pass through.
    void selectNode(std::string table, std::vector<std::string> columns);
    // The user matches the table's columns to the schema's fields in the column-matching
    // dialog, then the table is selected. False when the user cancels or when the
    // selection fails. The pointer form hands the caller's schema to the dialog.
    bool importSelect(std::string title, std::string table, KelSchema* schema);
    bool importSelect(std::string title, std::string table, KelSchema schema);
    void setAppSchema(KelSchema schema);

    // The column map as a sheet "Column Matching": one text property per entry, named
    // after the application field, holding its source column.
    ScriptObject getProperties() const;
    // The map becomes the sheet's properties, each read as text.
    void setProperties(ScriptObject sheet);

    // Rows of the table; driver exceptions pass through.
    int32_t size(std::string table);

    // Whether the driver reaches its database.
    bool openForReading() override;
    bool readLine() override;
    bool isDouble() override;
    double getDouble(double missing) override;
    using FlatFileReader::getKelValue;
    bool isLong() override;
    int32_t getLong(int32_t missing) override;
    const char* getString() override;
    std::string getStringValue() override;
    // Number of map entries.
    int32_t countColumns() override;
    // Rows of the driver's last query.
    uint32_t getRecordCount() override;
    // The next field as a value of the field's kind; missing, in that kind, for an
    // unmapped field.
    virtual KelValue getKelValue(KelValue missing);

private:
    void getImportSelectParam(const std::string& table, const KelSchema& schema,
                              std::vector<std::string>* applicationNames,
                              std::vector<std::string>* tableColumns, bool* hasMatching,
                              std::vector<std::string>* matching);
    bool importSelect(const std::string& title, const std::string& table, const KelSchema& schema,
                      KelSchema* dialogSchema);
    std::string selectStatement(const std::string& table) const;
    // The source column of the field at fieldIndex (an entry is made for a name
    // without one), moving fieldIndex on; false past the last field.
    bool nextField(KelSchema::field* field, std::string* source);

    std::shared_ptr<KelSqlDriver> driver;
    std::unique_ptr<KelSqlResult> result;
    std::map<std::string, std::string> columnMap;
    KelSchema appSchema;
    int32_t fieldIndex = 0;
    std::string stringBuffer;
};
