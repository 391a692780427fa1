#include "sets/KelRecycleBin.h"

#include "sets/RecycleBinJson.h"
#include "sets/SetSqlText.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <utility>

using kel::sets::sqlText;
using Json = nlohmann::json;

namespace kel::sets::recycle {

Json parseData(const std::string& text)
{
    return Json::parse(text);
}

std::string jsonText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string failureText(const std::exception* failure)
{
    if (failure == nullptr || failure->what() == nullptr || *failure->what() == '\0')
        return "Unknown exception";
    return failure->what();
}

} // namespace kel::sets::recycle

using namespace kel::sets::recycle;

RecycleData::RecycleData(long id, std::string tableName, std::string deletedTime, std::string user,
                         std::string data)
    : m_id(id), m_tableName(std::move(tableName)), m_deletedTime(std::move(deletedTime)),
      m_user(std::move(user)), m_data(std::move(data))
{
}

namespace {

Json recycleDataJson(const std::string& text)
{
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? Json() : value;
}

// A member's value as the previews write it: plain text for a string.
std::string recyclePlainText(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : jsonText(value);
}

} // namespace

std::string RecycleData::getHoleName() const
{
    const Json data = recycleDataJson(m_data);
    if (!data.is_object())
        return {};
    const auto it = data.find("HoleName");
    if (it == data.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

std::string RecycleData::getDataPreview() const
{
    const Json data = recycleDataJson(m_data);
    if (!data.is_object())
        return {};
    if (data.contains("HoleName") && data.contains("FromDepth") && data.contains("ToDepth"))
        return recyclePlainText(data["HoleName"]) + ": " + jsonText(data["FromDepth"]) + " - " +
               jsonText(data["ToDepth"]);
    if (data.contains("HoleName") && data.contains("Depth"))
        return recyclePlainText(data["HoleName"]) + " : " + jsonText(data["Depth"]);
    if (data.contains("x") && data.contains("y") && data.contains("z"))
        return jsonText(data["x"]) + ", " + jsonText(data["y"]) + ", " + jsonText(data["z"]);
    if (data.contains("SampleNumber"))
        return jsonText(data["SampleNumber"]);
    std::string preview;
    int taken = 0;
    for (auto it = data.begin(); it != data.end() && taken < 3; ++it, ++taken) {
        if (taken > 0)
            preview += ", ";
        preview += it.key() + ": " + jsonText(it.value());
    }
    return preview;
}

std::string RecycleData::getDataRow() const
{
    const Json data = recycleDataJson(m_data);
    if (!data.is_object())
        return {};
    std::string row;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!row.empty())
            row += "<br> ";
        row += "<b>" + it.key() + "</b>=" + recyclePlainText(it.value());
    }
    return row;
}

KelRecycleBin::KelRecycleBin(std::shared_ptr<KelSqlDriver> driver, std::string binTableName)
    : m_driver(std::move(driver)), m_binTableName(std::move(binTableName))
{
    createRecycleTable();
}

KelRecycleBin::~KelRecycleBin() = default;

std::string KelRecycleBin::binName() const
{
    bool plain = !m_binTableName.empty();
    for (char c : m_binTableName)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '_');
    return plain ? m_binTableName : m_driver->quoteName(m_binTableName);
}

void KelRecycleBin::createRecycleTable()
{
    if (m_driver->tableExist(m_binTableName))
        return;
    m_driver->execute("CREATE TABLE IF NOT EXISTS " + binName() + " (" +
                      "ID INTEGER PRIMARY KEY AUTOINCREMENT," + "TableName TEXT NOT NULL, " +
                      "DeletedTime TEXT NOT NULL, " + "Data TEXT NOT NULL, " + "User TEXT " + ");");
}

std::string KelRecycleBin::getFormattedCurrentTime() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string KelRecycleBin::rowToJson(const std::vector<KelValue>& values, const KelSchema& schema)
{
    Json row;
    for (size_t i = 0; i < values.size(); ++i) {
        const KelValue& value = values[i];
        Json member = 0.0;
        switch (value.getType()) {
        case 1: member = value.getBool() ? 1.0 : 0.0; break;
        case 2: member = static_cast<double>(value.getLong()); break;
        case 3: {
            double number = 0.0;
            value.getValue(&number);
            member = number;
            break;
        }
        case 4: member = value.getStringValue(); break;
        case 5: {
            long long number = 0;
            value.getValue(&number);
            member = static_cast<double>(number);
            break;
        }
        default: break;
        }
        row[schema.getName(static_cast<int32_t>(i))] = std::move(member);
    }
    return jsonText(row);
}

bool KelRecycleBin::add(std::vector<KelValue> values, KelSchema schema, std::string tableName,
                        std::string user)
{
    if (static_cast<size_t>(schema.size()) != values.size())
        return false;
    try {
        const std::string data = rowToJson(values, schema);
        m_driver->execute("INSERT INTO " + binName() + " (TableName, Data, DeletedTime, User) VALUES (" +
                          sqlText(tableName) + ", " + sqlText(data) + ", " +
                          sqlText(getFormattedCurrentTime()) + ", " + sqlText(user) + ");");
    } catch (...) {
        return false;
    }
    return true;
}

std::vector<RecycleData> KelRecycleBin::getDataFromTable(const std::string& tableName)
{
    std::vector<RecycleData> rows;
    auto result = m_driver->query("SELECT ID, DeletedTime, User, Data FROM " + binName() +
                                  " WHERE TableName = " + sqlText(tableName) + "; ");
    while (!result->empty()) {
        const long id = result->fetchLong();
        std::string deletedTime = result->fetchString();
        std::string user = result->fetchString();
        std::string data = result->fetchString();
        if (data.empty())
            continue;
        rows.emplace_back(id, tableName, std::move(deletedTime), std::move(user),
                          jsonText(parseData(data)));
    }
    return rows;
}

std::vector<RecycleData> KelRecycleBin::getDataFromID(const std::set<long>& ids)
{
    std::vector<RecycleData> rows;
    if (ids.empty())
        return rows;
    std::string list;
    for (long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    try {
        auto result = m_driver->query("SELECT id, TableName, DeletedTime, User, Data FROM " + binName() +
                                      " WHERE id IN (" + list + ");");
        while (!result->empty()) {
            const long id = result->fetchLong();
            std::string tableName = result->fetchString();
            std::string deletedTime = result->fetchString();
            std::string user = result->fetchString();
            const std::string data = result->fetchString();
            const Json parsed = Json::parse(data, nullptr, false);
            if (parsed.is_discarded()) {
                m_log += "Failed to parse JSON for RecycleBin ID " + std::to_string(id) + "\n";
                continue;
            }
            rows.emplace_back(id, std::move(tableName), std::move(deletedTime), std::move(user),
                              jsonText(parsed));
        }
    } catch (const std::exception& failure) {
        m_log += "SQL error while fetching RecycleBin data: " + failureText(&failure) + "\n";
    } catch (...) {
        m_log += "SQL error while fetching RecycleBin data: " + failureText(nullptr) + "\n";
    }
    return rows;
}

std::map<std::string, std::vector<RecycleData>>
KelRecycleBin::getRecycleDataByTable(const std::vector<std::string>& tableNames)
{
    if (m_cache.empty())
        for (const std::string& name : tableNames)
            m_cache[name] = getDataFromTable(name);
    return m_cache;
}
