#pragma once
#include "sets/KelTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KelSet;
class KelSqlDriver;
class KelUserFlatFile;

// The logging dictionary: for each field of each logging table (by the table's key in
// the logger table set) the list of values a geologist may pick, and an optional link
// between two fields of one table whose lists correspond position by position. Kept in
// memory and stored in "Log_Dictionary" of the logging database.
class KelLoggerDictionary : public KelTable {
public:
    explicit KelLoggerDictionary(std::shared_ptr<KelSqlDriver> driver);
    ~KelLoggerDictionary() override;

    void createSchema();
    // Reads the table, only while the dictionary holds no list.
    void loadFromDb();
    // Writes back every changed list in one transaction; a failure rolls it back and
    // keeps the changes marked.
    void saveToDb();
    std::vector<std::string> getDictionary(const std::string& tableKey, const std::string& fieldName,
                                           std::string* associatedField = nullptr);
    // The values whose lower-cased form holds the (lower-case) search text, each
    // followed by "\n".
    std::string getSuggestions(const std::string& tableKey, const std::string& fieldName,
                               const std::string& search);
    void saveToDictionary(const std::vector<std::string>& list, const std::string& tableKey,
                          const std::string& fieldName, const std::string& associatedField);
    bool isDictionaryField(const std::string& tableKey, const std::string& fieldName);
    bool empty() const { return values.empty(); }
    std::string getAssociatedField(const std::string& tableKey, const std::string& fieldName) const;
    std::string findAssociatedValue(const std::string& tableKey, const std::string& fieldName,
                                    const std::string& value, std::string* associatedField);
    void importDictionary(KelUserFlatFile* file);
    // Writes "Name,Field,Value" and one quoted CSV line per value; false, after telling
    // the user, when the file cannot be written.
    bool exportDictionary(const std::string& path);
    void createDefault(const std::string& path);
    void renameField(const std::string& oldName, const std::string& newName);

private:
    std::string getWhereTableAndKey(const std::string& tableKey, const std::string& fieldName) const;
    static KelSet* loggerSet();

    std::map<std::string, std::map<std::string, std::vector<std::string>>> values;
    std::map<std::string, std::vector<std::string>> modified;
    std::map<std::string, std::map<std::string, std::string>> associations;
};
