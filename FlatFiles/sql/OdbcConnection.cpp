#include "sql/OdbcConnection.h"

#include "odbc/OdbcClient.h"
#include "sql/OdbcDrivers.h"
#include "sql/OdbcSqlResult.h"
#include "util/StringUtil.h"

#include <cstdio>
#include <strings.h>

OdbcConnection* OdbcConnection::master = nullptr;

namespace {

std::string fixedNumber(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The catalog row names the table itself, not one matched by a pattern character.
bool sameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Column 3 of a catalog search is TABLE_NAME (1-based), index 2 here.
constexpr int16_t kTableNameColumn = 2;
constexpr int16_t kColumnNameColumn = 3;
constexpr int16_t kDataTypeColumn = 4;
constexpr int16_t kColumnDefaultColumn = 12;

} // namespace

OdbcConnection::OdbcConnection()
{
    init();
}

OdbcConnection::OdbcConnection(ScriptObject sheet)
{
    init();
    setProperties(std::move(sheet));
}

OdbcConnection::~OdbcConnection()
{
    transaction.reset();
    connection.reset();
    if (master == this)
        master = nullptr;
}

void OdbcConnection::init()
{
    type = TYPE_ODBC;
    connectionString.clear();
    user.clear();
    password.clear();
    database.clear();
    server.clear();
    authentication = 0;
    rememberPassword = true;
    fileName.clear();
    connected = false;
    lastStatement.clear();
    connection = std::make_unique<kel::odbc::Connection>();
    const int32_t access = getAccessDriver();
    driverIndex = access < 0 ? 0 : access;
    if (!master)
        master = this;
}

KelStream* OdbcConnection::createInstance() const
{
    return new OdbcConnection();
}

void OdbcConnection::serialize(std::iostream*, bool, bool)
{
}

OdbcConnection* OdbcConnection::getMaster(OdbcConnection* instance)
{
    if (instance)
        master = instance;
    return master;
}

std::vector<std::string> OdbcConnection::getAvailableDrivers()
{
    return OdbcDrivers::installed();
}

int32_t OdbcConnection::getAccessDriver()
{
    return OdbcDrivers::accessDriver(getAvailableDrivers());
}

void OdbcConnection::execute(std::string statement)
{
    lastStatement = statement;
    connection->execute(statement);
}

void OdbcConnection::execute(std::string statement, const std::vector<KelValue>& values)
{
    lastStatement = statement;
    std::vector<kel::odbc::Parameter> parameters(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const KelValue& value = values[i];
        kel::odbc::Parameter& parameter = parameters[i];
        if (value.isLong() || value.isDouble() || value.isLongLong()) {
            parameter.kind = kel::odbc::Parameter::Number;
            value.getValue(&parameter.number);
            if (value.isLongLong()) {
                long long whole = 0;
                value.getValue(&whole);
                parameter.number = static_cast<double>(whole);
            }
        } else {
            parameter.kind = kel::odbc::Parameter::Text;
            parameter.text = value.getString();
        }
    }
    connection->execute(statement, parameters);
}

void OdbcConnection::begin()
{
    if (!transaction)
        transaction = std::make_unique<kel::odbc::Transaction>(*connection);
}

void OdbcConnection::commit()
{
    if (!transaction)
        return;
    std::unique_ptr<kel::odbc::Transaction> open = std::move(transaction);
    open->commit();
}

std::unique_ptr<KelSqlResult> OdbcConnection::query(std::string statement)
{
    lastStatement = statement;
    return std::make_unique<OdbcSqlResult>(connection->query(statement));
}

bool OdbcConnection::tableExist(std::string table)
{
    try {
        kel::odbc::Result tables = connection->tables(table, "");
        while (tables.next())
            if (sameName(tables.text(kTableNameColumn), table))
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

bool OdbcConnection::variableExist(std::string table, std::string column)
{
    kel::odbc::Result columns = connection->columns(table, column);
    while (columns.next())
        if (sameName(columns.text(kTableNameColumn), table) && sameName(columns.text(kColumnNameColumn), column))
            return true;
    return false;
}

std::string OdbcConnection::getSqlVariableCreate(KelSchema::field field, bool autoIncrement, bool primaryKey)
{
    std::string definition = quoteIdentifier(field.name);
    if (autoIncrement && primaryKey)
        return definition + " AUTOINCREMENT PRIMARY KEY";
    const KelValue& value = field.defaultValue;
    if (value.isDouble())
        definition += " DOUBLE";
    else if (value.isBool() || value.isLong())
        definition += " INTEGER";
    else if (field.isBlob)
        definition += " LONGBINARY";
    else if (value.isString())
        definition += field.textSize < 256 ? " TEXT" : " LONGTEXT";
    if (primaryKey)
        definition += " PRIMARY KEY";
    return definition;
}

std::vector<std::string> OdbcConnection::getAvailableTables()
{
    std::vector<std::string> names;
    try {
        kel::odbc::Result tables = connection->tables("", "TABLE");
        while (tables.next())
            names.push_back(tables.text(kTableNameColumn));
    } catch (const std::exception&) {
    }
    return names;
}

std::vector<std::string> OdbcConnection::getTableSchema(std::string table, std::vector<std::string>* types,
                                                        std::vector<std::string>* defaults)
{
    std::vector<std::string> names;
    try {
        kel::odbc::Result columns = connection->columns(table, "");
        while (columns.next()) {
            if (!sameName(columns.text(kTableNameColumn), table))
                continue;
            names.push_back(columns.text(kColumnNameColumn));
            if (types) {
                const int64_t code = columns.integer(kDataTypeColumn);
                types->push_back(code == 8 ? "DOUBLE" : code == 4 ? "INTEGER" : "TEXT");
            }
            if (defaults) {
                const auto& text = columns.value(kColumnDefaultColumn);
                defaults->push_back(text ? *text : std::string());
            }
        }
    } catch (const std::exception&) {
    }
    return names;
}

bool OdbcConnection::createIndex(std::string indexName, std::string columns, std::string table, bool unique)
{
    std::string list;
    size_t start = 0;
    while (start <= columns.size()) {
        size_t comma = columns.find(',', start);
        if (comma == std::string::npos)
            comma = columns.size();
        if (!list.empty())
            list += ",";
        list += quoteIdentifier(trim(columns.substr(start, comma - start), " \t"));
        start = comma + 1;
    }
    try {
        execute(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + quoteText(indexName) + " ON "
                + quoteIdentifier(table) + "(" + list + "); ");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OdbcConnection::alterTableAdd(std::string table, KelSchema::field field)
{
    execute("ALTER TABLE " + quoteIdentifier(table) + " ADD " + getSqlVariableCreate(field, false, false));
    const KelValue& value = field.defaultValue;
    const bool numeric = value.isLong() || value.isDouble() || value.isLongLong();
    execute("UPDATE " + quoteIdentifier(table) + " SET " + quoteIdentifier(field.name) + " = "
            + (numeric ? fixedNumber(field.missingValue) : quoteText(value.getString())));
}

void OdbcConnection::renameTable(std::string oldName, std::string newName)
{
    execute("SELECT * INTO " + quoteIdentifier(newName) + " FROM " + quoteIdentifier(oldName));
    execute("DROP TABLE " + quoteIdentifier(oldName));
}

void OdbcConnection::updateBlob(const std::string&, std::string, std::string, int32_t, std::string)
{
}

std::string OdbcConnection::getBlob(std::string, std::string, int32_t, std::string)
{
    return std::string();
}

bool OdbcConnection::testConnection(std::string* message)
{
    try {
        kel::odbc::Connection probe;
        probe.connect(connectionString);
        probe.disconnect();
        return true;
    } catch (const std::exception& error) {
        if (message) {
            const std::string text = error.what();
            *message = "Connection error: " + (text.empty() ? std::string("Unknown exception") : text);
        }
        return false;
    }
}

bool OdbcConnection::isAccessDriver(std::string* file)
{
    if (file)
        *file = fileName;
    return driverIndex == getAccessDriver();
}

uint32_t OdbcConnection::getRecordCount()
{
    const std::string statement = recordCountStatement();
    if (statement.empty())
        return 0;
    try {
        kel::odbc::Result rows = connection->query(statement);
        if (!rows.next())
            return 0;
        return static_cast<uint32_t>(rows.integer(0));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string OdbcConnection::getDbName()
{
    return fileName;
}

std::string OdbcConnection::getFileName()
{
    return fileName;
}

void OdbcConnection::setFileName(std::string file)
{
    setProperties(driverIndex, std::move(file), server, database, authentication, user, password);
}

ScriptObject OdbcConnection::getProperties()
{
    ScriptObject sheet = OdbcDrivers::connectionSheet(getAvailableDrivers());
    sheet.setProperty("Drivers", static_cast<int>(driverIndex));
    sheet.setProperty("Server", server);
    sheet.setProperty("Database", database);
    sheet.setProperty("Authentication", static_cast<int>(authentication));
    sheet.setProperty("Username", user);
    sheet.setProperty("Password", password);
    sheet.setProperty("RememberPassword", rememberPassword);
    sheet.setProperty("File", fileName);
    return sheet;
}

void OdbcConnection::setProperties(ScriptObject sheet)
{
    int index = driverIndex;
    int auth = authentication;
    sheet.getProperty("Drivers", &index);
    sheet.getProperty("Server", &server);
    sheet.getProperty("Database", &database);
    sheet.getProperty("Authentication", &auth);
    sheet.getProperty("Username", &user);
    sheet.getProperty("Password", &password);
    sheet.getProperty("File", &fileName);
    driverIndex = index;
    authentication = auth;
    setProperties(driverIndex, fileName, server, database, authentication, user, password);
}

// "Driver={name};" then, for a driver with "access" in its name, "DSN='';DBQ=" and the
// file; otherwise "Server=", "Database=" and either "trusted_connection=yes" or "Uid="
// and "Pwd=", each value ended by ";". A value holding ";", "{" or "}" is braced, so
// that it cannot add attributes.
void OdbcConnection::setProperties(int32_t index, std::string file, std::string serverName,
                                   std::string databaseName, int32_t authenticationKind, std::string userName,
                                   std::string passwordText)
{
    driverIndex = index;
    fileName = std::move(file);
    server = std::move(serverName);
    database = std::move(databaseName);
    authentication = authenticationKind;
    user = std::move(userName);
    password = std::move(passwordText);

    using kel::odbc::attributeValue;
    if (server.empty() && database.empty() && fileName.empty()) {
        connectionString.clear();
        transaction.reset();
        connection->disconnect();
        return;
    }
    const std::vector<std::string> drivers = getAvailableDrivers();
    if (driverIndex >= 0 && static_cast<size_t>(driverIndex) < drivers.size()) {
        const std::string& driver = drivers[static_cast<size_t>(driverIndex)];
        std::string braced;
        for (char c : driver) {
            braced += c;
            if (c == '}')
                braced += '}';
        }
        connectionString = "Driver={" + braced + "};";
        if (toLower(driver).find("access") != std::string::npos) {
            connectionString += "DSN='';DBQ=" + attributeValue(fileName);
        } else {
            connectionString += "Server=" + attributeValue(server) + ";";
            connectionString += "Database=" + attributeValue(database) + ";";
            if (authentication != 0)
                connectionString += "trusted_connection=yes";
            else
                connectionString += "Uid=" + attributeValue(user) + ";Pwd=" + attributeValue(password) + ";";
        }
    }
    if (connectionString.empty())
        return;
    transaction.reset();
    try {
        connection->connect(connectionString);
        connected = true;
    } catch (const std::exception&) {
        connected = false;
    }
}
