#include "objects/KelStream.h"

#include "objects/KelStamp.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "util/SqlIdentifier.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <sstream>

// The property-sheet side of the stream: fields mapped to typed properties, whole
// stamps inside object streams, and stamps stored as preference rows.

namespace {

// Declaration arguments shared by every field property.
constexpr bool kEditable = true;
constexpr bool kVisible = true;
constexpr bool kWithButton = false;
constexpr int32_t kNoDisplayCode = -1;

const char* const kPrefixProperty = "KelStamp_Prefix";

} // namespace

// ---- Fields in stamp mode ----------------------------------------------------------

void KelStream::stampField(int32_t& value, std::string_view name, bool read)
{
    const std::string key = m_serialPrefix + "_" + std::string(name);
    if (read) {
        long stamped = value;
        if (m_serialStamp->getProperty(key, &stamped))
            value = static_cast<int32_t>(stamped);
    } else {
        m_serialStamp->addProperty(key, std::string(name), static_cast<long>(value), std::string(),
                                   kEditable, kVisible);
    }
}

void KelStream::stampField(uint32_t& value, std::string_view name, bool read)
{
    int32_t bits = static_cast<int32_t>(value);
    stampField(bits, name, read);
    value = static_cast<uint32_t>(bits);
}

void KelStream::stampField(float& value, std::string_view name, bool read)
{
    const std::string key = m_serialPrefix + "_" + std::string(name);
    if (read) {
        float stamped = value;
        if (m_serialStamp->getProperty(key, &stamped))
            value = stamped;
    } else {
        m_serialStamp->addProperty(key, std::string(name), value, std::string(), kEditable, kVisible);
    }
}

void KelStream::stampField(double& value, std::string_view name, bool read)
{
    const std::string key = m_serialPrefix + "_" + std::string(name);
    if (read) {
        double stamped = value;
        if (m_serialStamp->getProperty(key, &stamped))
            value = stamped;
    } else {
        m_serialStamp->addProperty(key, std::string(name), value, std::string(), kEditable, kVisible);
    }
}

void KelStream::stampField(std::string& value, std::string_view name, bool read)
{
    const std::string key = m_serialPrefix + "_" + std::string(name);
    if (read) {
        std::string stamped = value;
        if (m_serialStamp->getProperty(key, &stamped))
            value = std::move(stamped);
    } else {
        m_serialStamp->addProperty(key, std::string(name), value.c_str(), kEditable, kWithButton, kVisible);
    }
}

void KelStream::stampField(bool& value, std::string_view name, bool read)
{
    const std::string key = m_serialPrefix + "_" + std::string(name);
    if (read) {
        bool stamped = value;
        if (m_serialStamp->getProperty(key, &stamped))
            value = stamped;
    } else {
        m_serialStamp->addProperty(key, std::string(name), value, kEditable, kNoDisplayCode, kVisible);
    }
}

// A character is a one-character text; an empty text read back keeps the character.
void KelStream::stampField(char& value, std::string_view name, bool read)
{
    std::string text(1, value);
    stampField(text, name, read);
    if (read && !text.empty())
        value = text[0];
}

void KelStream::stampPrefix(std::string* prefix, bool read)
{
    if (read)
        m_serialStamp->getProperty(kPrefixProperty, prefix);
    else
        m_serialStamp->addProperty(kPrefixProperty, "Prefix", prefix->c_str(), kEditable, kWithButton,
                                   kVisible);
}

void KelStream::getStamp(KelStamp* stamp, std::string* prefix)
{
    inoutStamp(stamp, prefix, false);
}

void KelStream::getStamp(KelStamp* stamp, std::string prefix)
{
    inoutStamp(stamp, &prefix, false);
}

void KelStream::setByStamp(KelStamp& stamp, std::string prefix)
{
    inoutStamp(&stamp, &prefix, true);
}

void KelStream::setSerialStamp(KelStream* child, std::string name)
{
    child->m_serialStamp = m_serialStamp;
    child->m_serialPrefix = m_serialPrefix + "_" + name;
}

void KelStream::clearSerialStamp(KelStream* child)
{
    child->m_serialStamp = nullptr;
    child->m_serialPrefix.clear();
}

// ---- A whole stamp inside an object stream -----------------------------------------

void KelStream::serializeStamp(KelStamp* stamp, std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "Stamp", read);

    int32_t count = stamp ? stamp->getPropertiesCount() : 0;
    inout(stream, count, "propertiesCount", read);
    for (int32_t i = 0; i < count; ++i) {
        // A damaged stream ends the loop instead of running up a huge count.
        if (read && stream->fail())
            break;
        std::string name;
        int32_t kind = KelStamp::kUnknown;
        if (stamp) {
            name = stamp->getPropertyName(i);
            kind = stamp->getPropertyType(i);
        }
        inout(stream, name, "fieldName", read);
        inout(stream, kind, "type", read);
        switch (kind) {
        case KelStamp::kInteger: {
            long stamped = 0;
            if (!read && stamp)
                stamp->getProperty(name, &stamped);
            int32_t value = static_cast<int32_t>(stamped);
            inout(stream, value, "value", read);
            if (read && stamp)
                stamp->setProperty(name, static_cast<long>(value));
            break;
        }
        case KelStamp::kReal: {
            double value = 0.0;
            if (!read && stamp)
                stamp->getProperty(name, &value);
            inout(stream, value, "value", read);
            if (read && stamp)
                stamp->setProperty(name, value);
            break;
        }
        case KelStamp::kBoolean: {
            bool value = false;
            if (!read && stamp)
                stamp->getProperty(name, &value);
            inout(stream, value, "value", read);
            if (read && stamp)
                stamp->setProperty(name, value);
            break;
        }
        case KelStamp::kText: {
            std::string value;
            if (!read && stamp)
                stamp->getProperty(name, &value);
            inout(stream, value, "value", read);
            if (read && stamp)
                stamp->setProperty(name, value);
            break;
        }
        default:
            break;
        }
    }

    if (stamp) {
        int32_t groups = stamp->getGroupsCount();
        inout(stream, groups, "groupsCount", read);
        for (int32_t g = 0; g < groups; ++g) {
            std::string groupName = stamp->getGroupName(g);
            int32_t groupSize = stamp->getGroupSize(g);
            if (groupName.empty() && groupSize == 0)
                break;
            inout(stream, groupName, "groupName", read);
            inout(stream, groupSize, "groupSize", read);
            for (int32_t j = 0; j < groupSize; ++j) {
                if (read && stream->fail())
                    break;
                std::string key = stamp->getGroupElementKey(groupName, j);
                inout(stream, key, "elementKey", read);
                KelStamp* element = stamp->getGroupElement(groupName, key);
                serializeStamp(element, stream, read, sized);
                if (element)
                    stamp->setGroupElement(groupName, key, *element);
            }
        }
    }

    XmlFooter(stream, "Stamp", read);
    serializeEnd(stream, read, sized, start, size);
}

// ---- Stored preferences ------------------------------------------------------------

namespace {

std::string textLiteral(SqlDatabase* db, const std::string& text)
{
    return "'" + db->escapeString(text) + "'";
}

// A real as an SQL literal that reads back to the same double.
std::string realLiteral(double value)
{
    if (std::isnan(value))
        return "NULL";
    if (std::isinf(value))
        return value > 0 ? "9e999" : "-9e999";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Creates the preference table unless a query on it prepares.
void ensurePreferenceTable(SqlDatabase* db, const std::string& table)
{
    try {
        SqlQuery probe(db);
        SqlResult rows;
        probe("SELECT * FROM " + table + ";", &rows);
        return;
    } catch (const std::exception&) {
    }
    SqlQuery create(db);
    create("CREATE TABLE " + table
           + " (Name TEXT NOT NULL, idx INTEGER NOT NULL, FieldName TEXT NOT NULL,"
             " lValue INTEGER, sValue TEXT, dValue DOUBLE);");
}

void deleteSheet(SqlDatabase* db, const std::string& table, const std::string& name, int32_t index)
{
    SqlQuery remove(db);
    remove("DELETE FROM " + table + " WHERE Name = " + textLiteral(db, name)
           + " AND idx = " + std::to_string(index) + ";");
}

void insertRow(SqlDatabase* db, const std::string& table, const std::string& name, int32_t index,
               const std::string& fieldName, const std::string& lValue, const std::string& sValue,
               const std::string& dValue)
{
    SqlQuery insert(db);
    insert("INSERT INTO " + table + " (Name, idx, FieldName, lValue, sValue, dValue) VALUES ("
           + textLiteral(db, name) + ", " + std::to_string(index) + ", " + textLiteral(db, fieldName) + ", "
           + lValue + ", " + sValue + ", " + dValue + ");");
}

long long parseInteger(const std::string& text)
{
    long long value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && *begin == ' ')
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

double parseReal(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

} // namespace

bool KelStream::saveStamp(KelStamp& stamp, SqlDatabase* db, std::string name, std::string table,
                          int32_t index)
{
    const std::string quoted = kel::sqlIdentifier(table);
    try {
        ensurePreferenceTable(db, quoted);
    } catch (const SqlDatabaseOpenException&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    try {
        deleteSheet(db, quoted, name, index);
        for (int32_t i = 0; i < stamp.getPropertiesCount(); ++i) {
            const std::string field = stamp.getPropertyName(i);
            std::string lValue = "0", sValue = "''", dValue = "0";
            switch (stamp.getPropertyType(i)) {
            case KelStamp::kInteger: {
                long value = 0;
                stamp.getProperty(field, &value);
                lValue = std::to_string(static_cast<int32_t>(value));
                break;
            }
            case KelStamp::kReal: {
                double value = 0.0;
                stamp.getProperty(field, &value);
                dValue = realLiteral(value);
                break;
            }
            case KelStamp::kBoolean: {
                bool value = false;
                stamp.getProperty(field, &value);
                lValue = value ? "1" : "0";
                break;
            }
            case KelStamp::kText: {
                std::string value;
                stamp.getProperty(field, &value);
                sValue = textLiteral(db, value);
                break;
            }
            default:
                // A property of no known kind has no value to store: the sheet stops here.
                return false;
            }
            insertRow(db, quoted, name, index, field, lValue, sValue, dValue);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool KelStream::saveStampValue(SqlDatabase* db, std::string name, std::string fieldName, std::string value,
                               std::string table, int32_t index)
{
    const std::string quoted = kel::sqlIdentifier(table);
    try {
        ensurePreferenceTable(db, quoted);
    } catch (const SqlDatabaseOpenException&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    try {
        deleteSheet(db, quoted, name, index);
        insertRow(db, quoted, name, index, fieldName, "0", textLiteral(db, value), "0");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool KelStream::loadStamp(KelStamp* stamp, SqlDatabase* db, std::string name, std::string table,
                          int32_t index)
{
    try {
        if (!db)
            throw SqlDatabaseOpenException("No database open.");
        SqlQuery select(db);
        SqlResult rows;
        // Reals are read with all seventeen digits, so that they come back bit for bit.
        select("SELECT FieldName, lValue, sValue, printf('%!.17g', dValue) FROM " + kel::sqlIdentifier(table)
                   + " WHERE Name = " + textLiteral(db, name) + " AND idx = " + std::to_string(index) + ";",
               &rows);
        while (!rows.empty()) {
            const std::string field = rows.fetch();
            const long long lValue = parseInteger(rows.fetch());
            const std::string sValue = rows.fetch();
            const double dValue = parseReal(rows.fetch());
            if (!stamp)
                continue;
            switch (stamp->getPropertyTypeByName(field)) {
            case KelStamp::kInteger:
                stamp->setProperty(field, static_cast<long>(static_cast<int32_t>(lValue)));
                break;
            case KelStamp::kReal:
                stamp->setProperty(field, dValue);
                break;
            case KelStamp::kBoolean:
                stamp->setProperty(field, lValue != 0);
                break;
            case KelStamp::kText:
                stamp->setProperty(field, sValue);
                break;
            default:
                break;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool KelStream::loadStampValue(SqlDatabase* db, std::string name, std::string fieldName, std::string* value,
                               std::string table, int32_t index)
{
    try {
        if (!db)
            throw SqlDatabaseOpenException("No database open.");
        SqlQuery select(db);
        SqlResult rows;
        select("SELECT sValue FROM " + kel::sqlIdentifier(table) + " WHERE Name = " + textLiteral(db, name)
                   + " AND FieldName = " + textLiteral(db, fieldName) + " AND idx = " + std::to_string(index)
                   + ";",
               &rows);
        const std::string first = rows.empty() ? std::string() : rows.fetch();
        if (value)
            *value = first;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
