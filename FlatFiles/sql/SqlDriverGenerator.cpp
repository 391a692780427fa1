#include "sql/SqlDriverGenerator.h"

#include "sql/OdbcConnection.h"
#include "sql/OdbcDrivers.h"
#include "sql/SqlDatabase.h"
#include "sql/Sqlite3Context.h"
#include "sql/SqliteConnection.h"

#include <filesystem>
#include <stdexcept>

namespace {

// The connection given for a source that cannot be reached (Access files, which no
// ODBC driver of this platform writes, and missing project files): it is not connected, answers its catalog questions empty and
// refuses statements with its message.
class UnavailableConnection : public KelSqlDriver {
public:
    UnavailableConnection(std::string file, std::string message)
        : file(std::move(file)), message(std::move(message))
    {
        type = TYPE_ODBC;
        connected = false;
    }

    KelStream* createInstance() const override { return new UnavailableConnection(file, message); }
    using KelStream::createInstance;
    void serialize(std::iostream*, bool, bool) override {}

    void execute(std::string) override { refuse(); }
    void begin() override { refuse(); }
    void commit() override { refuse(); }
    std::unique_ptr<KelSqlResult> query(std::string) override { refuse(); }
    bool tableExist(std::string) override { return false; }
    bool variableExist(std::string, std::string) override { refuse(); }
    std::string getSqlVariableCreate(KelSchema::field field, bool, bool) override
    {
        return quoteName(field.name);
    }
    std::vector<std::string> getAvailableTables() override { return {}; }
    std::vector<std::string> getTableSchema(std::string, std::vector<std::string>*,
                                            std::vector<std::string>*) override
    {
        return {};
    }
    bool createIndex(std::string, std::string, std::string, bool) override { return false; }
    void alterTableAdd(std::string, KelSchema::field) override { refuse(); }
    void renameTable(std::string, std::string) override { refuse(); }
    void updateBlob(const std::string&, std::string, std::string, int32_t, std::string) override {}
    std::string getBlob(std::string, std::string, int32_t, std::string) override { return {}; }
    bool testConnection(std::string* text) override
    {
        if (text)
            *text = message;
        return false;
    }
    uint32_t getRecordCount() override { return 0; }
    std::string getDbName() override { return file; }

private:
    [[noreturn]] void refuse() const { throw std::runtime_error(message); }

    std::string file;
    std::string message;
};

std::unique_ptr<KelSqlDriver> accessFile(const std::string& file)
{
    return std::make_unique<UnavailableConnection>(
        file, "Access databases are not available yet: \"" + file + "\" was not opened.");
}


} // namespace

std::string SqlDriverGenerator::extensionOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

SqlDriverGenerator::SheetValues SqlDriverGenerator::readSheet(ScriptObject& sheet)
{
    SheetValues values;
    sheet.getProperty("kqmd", &values.kqmd);
    sheet.getOptionProperty("Drivers", &values.drivers);
    sheet.getProperty("File", &values.file);
    return values;
}

std::unique_ptr<KelSqlDriver> SqlDriverGenerator::create(ScriptObject& connectionSheet, SqlDatabase* project)
{
    const SheetValues sheet = readSheet(connectionSheet);
    if (sheet.kqmd)
        return std::make_unique<SqliteConnection>(project);
    return std::make_unique<OdbcConnection>(connectionSheet);
}

std::unique_ptr<KelSqlDriver> SqlDriverGenerator::create(SqlDatabase* project)
{
    return std::make_unique<SqliteConnection>(project);
}

std::unique_ptr<KelSqlDriver> SqlDriverGenerator::create(std::string fileName)
{
    const std::string extension = extensionOf(fileName);
    if (extension == "mdb" || extension == "accdb")
        return accessFile(fileName);
    if (extension == "kqmd")
        return std::make_unique<SqliteConnection>(std::make_unique<Sqlite3Context>(fileName));
    return nullptr;
}

std::shared_ptr<KelSqlDriver> SqlDriverGenerator::createShared(ScriptObject& connectionSheet,
                                                               SqlDatabase* project)
{
    const SheetValues sheet = readSheet(connectionSheet);
    if (sheet.kqmd)
        return std::make_shared<SqliteConnection>(project);
    const std::string extension = extensionOf(sheet.file);
    if (extension == "accdb" || extension == "mdb")
        return accessFile(sheet.file);
    if (sheet.file.empty())
        return std::make_shared<OdbcConnection>(connectionSheet);
    // Only a file that exists is opened, so that no empty database is made.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sheet.file, ec))
        return std::make_shared<UnavailableConnection>(
            sheet.file, "Project file not found: \"" + sheet.file + "\".");
    return std::make_shared<SqliteConnection>(std::make_unique<Sqlite3Context>(sheet.file));
}

ScriptObject SqlDriverGenerator::getDefaultProperties(bool withProject, bool useCurrent)
{
    ScriptObject sheet;
    sheet = OdbcDrivers::connectionSheet(OdbcDrivers::installed());
    if (!withProject)
        return sheet;
    sheet.addCategory("Sqlite");
    sheet.addProperty("kqmd", "Use current kqmd", useCurrent, true, -1, true);
    sheet.addHint("kqmd", "Connect to the current kqmd file");
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i) {
        const std::string name = sheet.getPropertyName(i);
        if (name != "kqmd")
            sheet.addEnableConstraint(name, "!kqmd");
    }
    return sheet;
}

ScriptObject SqlDriverGenerator::getProperties(bool withProject, bool useCurrent)
{
    if (properties.getPropertiesCount() == 0)
        properties = getDefaultProperties(withProject, useCurrent);
    return properties;
}

void SqlDriverGenerator::setProperties(ScriptObject sheet)
{
    properties = std::move(sheet);
}

bool SqlDriverGenerator::edit(bool withProject)
{
    getProperties(withProject, true);
    return properties.edit();
}
