#include "gisdata/KelGISData.h"

#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

constexpr double kGisWriteTolerance = 1e-6;

bool gisWriteAsText(const KelValue& value)
{
    const int type = value.getType();
    return type == 0 || type == 1 || type == 4;
}

std::string gisValueSql(const KelValue& value)
{
    return gisWriteAsText(value) ? KelGISData::sqlText(value.getString()) : KelGISData::sqlNumber(value.getNumber());
}

std::string gisDepthMatch(const std::string& column, double depth)
{
    return "ABS(" + column + " - " + KelGISData::sqlNumber(depth) + ") < " + KelGISData::sqlNumber(kGisWriteTolerance);
}

} // namespace

bool KelGISData::isSingleFragment(const std::string& fragment)
{
    char quote = 0;
    for (size_t i = 0; i < fragment.size(); ++i) {
        const char c = fragment[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            quote = ']';
        else if (c == ';')
            return false;
        else if ((c == '-' && i + 1 < fragment.size() && fragment[i + 1] == '-') ||
                 (c == '/' && i + 1 < fragment.size() && fragment[i + 1] == '*'))
            return false;
    }
    return quote == 0;
}

void KelGISData::clear() {}

bool KelGISData::addValue(int64_t, std::vector<KelValue>)
{
    return true;
}

bool KelGISData::addLine(const std::vector<KelValue>& values, const KelSchema& schema)
{
    return addLine(values, schema, nullptr);
}

bool KelGISData::addLine(const std::vector<KelValue>& values, const KelSchema& schema, std::string* error)
{
    std::string sql = sqlInsertInto(nullptr, "", true);
    bool first = true;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            continue;
        if (!first)
            sql += ",";
        first = false;
        const int type = m_schema.getDefaultValue(i).getType();
        const bool text = type == 0 || type == 4;
        const int32_t at = schema.getIndex(m_schema.getName(i), true);
        if (at >= 0 && static_cast<size_t>(at) < values.size()) {
            sql += text ? sqlText(values[at].getString()) : sqlNumber(values[at].getNumber());
        } else {
            const KelValue missing(m_schema.getMissingValue(i));
            sql += text ? sqlText(missing.getString()) : sqlNumber(missing.getNumber());
        }
    }
    sql += ");";
    try {
        m_sqlDriver->execute(sql);
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what();
        return false;
    }
}

bool KelGISData::addLine(std::string hole)
{
    KelSchema one;
    one.addField("HoleName", std::string(), false, false, false, "", -1.0, 2, 6, 30, false);
    return addLine({KelValue(hole)}, one);
}

void KelGISData::setValue(int32_t idx, std::string column, const KelValue& value)
{
    if (m_schema.getIndex(column, true) < 0)
        return;
    m_sqlDriver->execute("UPDATE " + m_tableName + " SET [" + column + "] = " + gisValueSql(value) +
                         " WHERE idx = " + std::to_string(idx));
}

bool KelGISData::setValues(int32_t idx, const std::vector<KelValue>& values)
{
    return setValues(idx, values, nullptr);
}

bool KelGISData::setValues(int32_t idx, const std::vector<KelValue>& values, std::string* error)
{
    std::string sql = "UPDATE " + m_tableName + " SET ";
    bool first = true;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i) || m_schema.isBlob(i))
            continue;
        if (static_cast<size_t>(i) >= values.size())
            return false;
        sql += (first ? "[" : ",[") + m_schema.getName(i) + "]=" + gisValueSql(values[i]);
        first = false;
    }
    sql += " WHERE idx = " + std::to_string(idx);
    try {
        m_sqlDriver->execute(sql);
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what();
        return false;
    }
}

bool KelGISData::setValues(const std::vector<KelValue>& values, const std::vector<std::string>& columns,
                           std::string hole, double from, double to, double depth, std::string sample)
{
    if (columns.empty() || values.size() < columns.size())
        return false;
    std::string sql = "UPDATE " + m_tableName + " SET ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ",[" : "[") + columns[i] + "]=" + gisValueSql(values[i]);
    if (!hole.empty()) {
        sql += " WHERE HoleName = " + sqlText(hole);
        if (from != -1 && to != -1)
            sql += " AND " + gisDepthMatch("FromDepth", from) + " AND " + gisDepthMatch("ToDepth", to);
        else if (depth != -1)
            sql += " AND " + gisDepthMatch("Depth", depth);
    } else if (!sample.empty()) {
        sql += " WHERE SampleNumber = " + sqlText(sample);
    }
    try {
        m_sqlDriver->execute(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t KelGISData::setVariableValue(std::string column, std::string value, std::string* error, std::string condition)
{
    const int32_t field = m_schema.getIndex(column, true);
    if (field < 0 || m_schema.getIsCalculated(field)) {
        if (error)
            *error = "Unknown column " + column;
        return 0;
    }
    if (!condition.empty() && !isSingleFragment(condition)) {
        if (error)
            *error = "The condition must be a single expression";
        return 0;
    }
    std::string literal;
    if (m_schema.getDefaultValue(field).getType() == 4) {
        literal = sqlText(value);
    } else {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        const bool isNumber = !value.empty() && end && *end == '\0';
        literal = isNumber ? sqlNumber(number) : sqlText(value);
    }
    const std::string where = condition.empty() ? std::string() : " WHERE " + condition;
    try {
        auto cursor = m_sqlDriver->query("SELECT COUNT(*) FROM " + m_tableName + where);
        const int32_t count = cursor->empty() ? 0 : cursor->fetchLong();
        cursor.reset();
        m_sqlDriver->execute("UPDATE " + m_tableName + " SET [" + m_schema.getName(field) + "] = " + literal + where);
        return count;
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what()[0] ? failure.what() : "Unknown exception";
        return 0;
    } catch (...) {
        if (error)
            *error = "Unknown exception";
        return 0;
    }
}

void KelGISData::removeElement(int32_t idx)
{
    try {
        m_sqlDriver->execute("DELETE FROM " + m_tableName + " WHERE idx = " + std::to_string(idx));
    } catch (const std::exception&) {
    }
}

void KelGISData::removeElement(std::string column, const KelValue& value)
{
    try {
        const std::string literal =
            value.getType() == 4 ? sqlText(value.getString()) : sqlNumber(value.getNumber());
        m_sqlDriver->execute("DELETE FROM " + m_tableName + " WHERE [" + column + "] = " + literal + ";");
    } catch (const std::exception&) {
    }
}

void KelGISData::clearColumn(std::string column)
{
    const int32_t field = m_schema.getIndex(column, true);
    if (field < 0 || m_schema.getIsCalculated(field))
        return;
    try {
        const std::string value = m_schema.getDefaultValue(field).getType() == 4
                                      ? std::string("''")
                                      : sqlNumber(m_schema.getMissingValue(field));
        m_sqlDriver->execute("UPDATE " + m_tableName + " SET [" + column + "] = " + value);
    } catch (const std::exception&) {
    }
}
