#include "sets/KelTable.h"

#include "sets/GuiMessage.h"

#include "sql/KelSqlDriver.h"
#include "sql/LineParser.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqliteConnection.h"
#include "templates/KelUserFlatFile.h"

#include <exception>
#include <fstream>

namespace {

// A change of several statements made all or nothing. A savepoint works both alone
// and inside a transaction the caller opened with begin().
class KelTableSavepoint {
public:
    explicit KelTableSavepoint(KelSqlDriver& driver) : m_driver(driver)
    {
        m_driver.execute("SAVEPOINT kel_table_change;");
    }
    ~KelTableSavepoint()
    {
        if (m_done)
            return;
        try {
            m_driver.execute("ROLLBACK TO kel_table_change;");
            m_driver.execute("RELEASE kel_table_change;");
        } catch (const std::exception&) {
        }
    }
    KelTableSavepoint(const KelTableSavepoint&) = delete;
    KelTableSavepoint& operator=(const KelTableSavepoint&) = delete;

    void keep()
    {
        m_driver.execute("RELEASE kel_table_change;");
        m_done = true;
    }

private:
    KelSqlDriver& m_driver;
    bool m_done = false;
};

} // namespace

KelTable::KelTable() = default;

KelTable::KelTable(const KelTable& other)
    : m_schema(other.m_schema), m_db(other.m_db), m_tableName(other.m_tableName),
      m_sqlDriver(other.m_sqlDriver)
{
}

KelTable& KelTable::operator=(const KelTable& other)
{
    if (this != &other) {
        m_schema = other.m_schema;
        m_db = other.m_db;
        m_tableName = other.m_tableName;
        m_sqlDriver = other.m_sqlDriver;
    }
    return *this;
}

KelTable::~KelTable() = default;

void KelTable::clear()
{
}

bool KelTable::addValue(int64_t /*key*/, std::vector<KelValue> /*row*/)
{
    return false;
}

double KelTable::getCalculatedVarValue(int32_t fieldIndex, std::vector<double> values)
{
    std::vector<std::string> noNames;
    std::vector<double> noValues;
    std::string errors;
    const double value = m_schema.compute(m_schema.getFormula(fieldIndex), m_schema.getMissingValue(fieldIndex),
                                          values, noNames, noValues, &errors);
    return errors.empty() ? value : -1.0;
}

std::string KelTable::storedFieldList(const KelSchema& schema) const
{
    std::string list;
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (schema.getIsCalculated(i))
            continue;
        if (!list.empty())
            list += ",";
        list += "[" + schema.getName(i) + "]";
    }
    return list;
}

std::string KelTable::sqlSelectAll(std::string lead)
{
    std::string sql = "SELECT ";
    if (!lead.empty())
        sql += lead + ",";
    return sql + storedFieldList(m_schema) + " FROM " + m_tableName;
}

std::string KelTable::sqlInsertInto(std::string* table, std::string lead, bool withValues)
{
    std::string sql = "INSERT INTO " + (table ? *table : m_tableName) + "(";
    if (!lead.empty())
        sql += lead + ",";
    sql += storedFieldList(m_schema) + ")";
    if (withValues)
        sql += " VALUES(";
    return sql;
}

void KelTable::setDb(SqlDatabase* db)
{
    m_db = db;
    createSqlDriver();
}

void KelTable::getFixValues(std::vector<KelValue>* /*values*/)
{
}

std::vector<double> KelTable::computeValue(std::vector<KelValue> row)
{
    std::vector<double> full;
    full.reserve(m_schema.size());
    size_t next = 0;
    bool anyCalculated = false;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i)) {
            anyCalculated = true;
            full.push_back(m_schema.getDefaultValue(i).getNumber());
        } else {
            full.push_back(next < row.size() ? row[next].getNumber() : 0.0);
            ++next;
        }
    }
    std::vector<double> calculated;
    if (!anyCalculated)
        return calculated;
    const std::vector<double> all = m_schema.compute(full, nullptr, nullptr, nullptr);
    for (int32_t i = 0; i < m_schema.size() && static_cast<size_t>(i) < all.size(); ++i)
        if (m_schema.getIsCalculated(i))
            calculated.push_back(all[i]);
    return calculated;
}

KelSchema KelTable::getSchema(bool withoutCalculated, bool onlyRemovable) const
{
    if (!withoutCalculated && !onlyRemovable)
        return m_schema;
    KelSchema schema;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (withoutCalculated && m_schema.getIsCalculated(i))
            continue;
        if (onlyRemovable && !m_schema.getIsRemovable(i))
            continue;
        schema.addField(m_schema.getField(i));
    }
    return schema;
}

void KelTable::setSchema(KelSchema schema)
{
    m_schema = std::move(schema);
}

std::string KelTable::getTableName() const
{
    return m_tableName;
}

void KelTable::setTableName(std::string name)
{
    m_tableName = std::move(name);
}

SqlDatabase* KelTable::getDB() const
{
    return m_db;
}

void KelTable::createSqlDriver()
{
    m_sqlDriver = std::make_shared<SqliteConnection>(m_db);
}

namespace {

KelSqlDriver& tableDriverOrThrow(const std::shared_ptr<KelSqlDriver>& driver)
{
    if (!driver)
        throw SqlDatabaseOpenException("No database connection open.");
    return *driver;
}

} // namespace

bool KelTable::tableExist(std::string name)
{
    return tableDriverOrThrow(m_sqlDriver).tableExist(std::move(name));
}

bool KelTable::isVariableExist(std::string column)
{
    return tableDriverOrThrow(m_sqlDriver).variableExist(m_tableName, std::move(column));
}

std::string KelTable::constraintClause() const
{
    const bool hole = m_schema.getIndex("HoleName", true) >= 0;
    if (!hole)
        return std::string();
    const bool from = m_schema.getIndex("FromDepth", true) >= 0;
    const bool to = m_schema.getIndex("ToDepth", true) >= 0;
    const bool depth = m_schema.getIndex("Depth", true) >= 0;
    const bool level = m_schema.getIndex("Level", true) >= 0;
    std::string columns = "[HoleName]";
    if (!from || !to) {
        if (depth)
            columns += ",[Depth]";
    } else {
        columns += ",[FromDepth],[ToDepth]";
        if (level)
            columns += ",[Level]";
    }
    return ", CONSTRAINT constraint_duplicate UNIQUE(" + columns + ")";
}

std::string KelTable::createTable(std::string name, bool exactName)
{
    if (!m_sqlDriver)
        return std::string();
    try {
        const std::string normalized = LineParser::normalizeName(name);
        if (exactName && m_sqlDriver->tableExist(normalized))
            return std::string();

        KelSchema::field key;
        key.name = "idx";
        key.defaultValue = KelValue(int32_t{0});
        std::string columns = m_sqlDriver->getSqlVariableCreate(key, true, true);
        for (int32_t i = 0; i < m_schema.size(); ++i)
            if (!m_schema.getIsCalculated(i))
                columns += "," + m_sqlDriver->getSqlVariableCreate(m_schema.getField(i), false, false);
        columns += constraintClause();

        const std::string table = exactName ? normalized : getUniqueName(normalized);
        if (table.empty())
            return std::string();
        m_sqlDriver->execute("CREATE table " + table + " (" + columns + ");");
        return table;
    } catch (const std::exception&) {
        return std::string();
    }
}

bool KelTable::createTableIfNotExist(std::string name)
{
    try {
        if (tableExist(name))
            return true;
        createTable(name, true);
    } catch (const std::exception&) {
    }
    return false;
}

std::string KelTable::getUniqueName(std::string prefix)
{
    if (!m_sqlDriver)
        throw SqlDatabaseOpenException("No KQMD opened.");
    std::string candidate;
    try {
        if (!m_sqlDriver->tableExist(prefix))
            return prefix;
        const std::string literal = KelSqlDriver::quoteText(prefix);
        int32_t counter = 1;
        try {
            auto result = m_sqlDriver->query("SELECT [counter] FROM CounterTable WHERE prefix = " + literal + ";");
            if (!result->empty())
                counter = result->fetchLong() + 1;
        } catch (const std::exception&) {
            m_sqlDriver->execute("CREATE TABLE CounterTable (Prefix TEXT PRIMARY KEY, [Counter] INTEGER);");
        }
        candidate = prefix + "_" + std::to_string(counter);
        if (counter < 2)
            m_sqlDriver->execute("INSERT INTO CounterTable (Prefix,[Counter]) VALUES (" + literal + ","
                                 + std::to_string(counter) + ");");
        else
            m_sqlDriver->execute("UPDATE CounterTable SET [Counter] = " + std::to_string(counter)
                                 + " WHERE Prefix = " + literal);
        if (m_sqlDriver->tableExist(candidate))
            return getUniqueName(prefix);
    } catch (const std::exception&) {
    }
    return candidate;
}

std::string KelTable::getUniqueName(std::string prefix, SqlDatabase* db)
{
    KelTable table;
    table.setDb(db);
    return table.getUniqueName(std::move(prefix));
}

bool KelTable::renameColumn(std::string oldName, std::string newName, bool withIdx)
{
    if (!m_sqlDriver)
        return false;
    const KelSchema oldSchema = m_schema;
    const int32_t renamed = m_schema.getIndex(oldName, true);
    if (renamed >= 0) {
        KelSchema::field record = m_schema.getField(renamed);
        record.name = newName;
        m_schema.setField(renamed, record);
    }
    bool done = false;
    try {
        KelTableSavepoint change(*m_sqlDriver);
        const std::string newTable = createTable(m_tableName + "_New", false);
        if (!newTable.empty()) {
            const std::string lead = withIdx ? "idx," : "";
            const std::string copy = "INSERT INTO " + newTable + "(" + lead + storedFieldList(m_schema)
                                   + ") SELECT " + lead + storedFieldList(oldSchema) + " FROM "
                                   + m_tableName;
            bool copied = false;
            try {
                m_sqlDriver->execute(copy);
                copied = true;
            } catch (const std::exception& e) {
                const std::string what = e.what();
                GuiMessage::error("Error", what.empty() ? "Unknown exception" : what);
            }
            if (copied) {
                m_sqlDriver->execute("DROP Table " + m_tableName);
                m_sqlDriver->renameTable(newTable, m_tableName);
                change.keep();
                done = true;
            }
        }
    } catch (const std::exception&) {
        done = false;
    }
    if (!done)
        m_schema = oldSchema;
    return done;
}

bool KelTable::removeColumn(bool withIdx)
{
    return renameColumn(std::string(), std::string(), withIdx);
}

bool KelTable::removeColumn(std::string column)
{
    if (!m_db)
        return false;
    try {
        SqlQuery query(m_db);
        query("ALTER TABLE " + m_tableName + " DROP COLUMN " + column);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool KelTable::renameTable(std::string newName)
{
    if (!m_sqlDriver)
        return false;
    try {
        KelTableSavepoint change(*m_sqlDriver);
        if (m_sqlDriver->tableExist(newName))
            m_sqlDriver->execute("DROP TABLE " + newName);
        m_sqlDriver->renameTable(m_tableName, newName);
        change.keep();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KelTable::begin()
{
    tableDriverOrThrow(m_sqlDriver).begin();
}

void KelTable::commit()
{
    tableDriverOrThrow(m_sqlDriver).commit();
}

int32_t KelTable::countElement(std::string where)
{
    if (!m_sqlDriver)
        return 0;
    try {
        std::string sql = "SELECT COUNT(*) FROM " + m_tableName;
        if (!where.empty())
            sql += " WHERE " + where;
        auto result = m_sqlDriver->query(sql);
        if (result->empty())
            return 0;
        return result->fetchLong();
    } catch (const std::exception&) {
        return 0;
    }
}

void KelTable::getInterval(std::vector<KelValue> row, double* from, double* to, std::string* holeName)
{
    const auto valueAt = [&row](int32_t index) { return index >= 0 && static_cast<size_t>(index) < row.size()
                                                            ? row[index] : KelValue(); };
    const int32_t fromIndex = m_schema.getIndex("FromDepth", true);
    const int32_t toIndex = m_schema.getIndex("ToDepth", true);
    const int32_t depthIndex = m_schema.getIndex("Depth", true);
    if (fromIndex >= 0 && toIndex >= 0) {
        if (from)
            *from = valueAt(fromIndex).getNumber();
        if (to)
            *to = valueAt(toIndex).getNumber();
    } else if (depthIndex >= 0) {
        const double depth = valueAt(depthIndex).getNumber();
        if (from)
            *from = depth;
        if (to)
            *to = depth;
    }
    const int32_t holeIndex = m_schema.getIndex("HoleName", true);
    if (holeIndex >= 0 && holeName)
        *holeName = valueAt(holeIndex).getString();
}

int32_t KelTable::getLineCount(std::string path, int32_t fileType, KelUserFlatFile* flatFile)
{
    if (fileType == 1 || fileType == 2) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return 0;
        int32_t lines = 0;
        char last = '\n';
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            const std::streamsize got = in.gcount();
            for (std::streamsize i = 0; i < got; ++i)
                if (buffer[i] == '\n')
                    ++lines;
            last = buffer[got - 1];
        }
        return last == '\n' ? lines : lines + 1;
    }
    if (!flatFile || !flatFile->openForReading())
        return 0;
    int32_t records = 0;
    while (flatFile->readLine())
        ++records;
    flatFile->close();
    return records;
}
