#include "gisdata/KelGISData.h"

#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <cmath>
#include <exception>

namespace {

constexpr double kGisReadTolerance = 1e-6;

bool gisReadIsUserColumn(const KelSchema& schema, int32_t i)
{
    return schema.getIsRemovable(i) && schema.getName(i) != "HoleName";
}

// Level counts only as a fixed column placed after the first field.
bool gisHasLevelKey(const KelSchema& schema)
{
    return schema.getIndex("Level", true) > 0;
}

} // namespace

void KelGISData::resetIterator(std::string holes, std::string ordering, bool ascending, std::string condition)
{
    if (!isSingleFragment(condition) || !isSingleFragment(ordering))
        return;
    std::string sql = sqlSelectAll("idx");
    if (!holes.empty()) {
        sql += " WHERE HoleName IN (";
        size_t start = 0;
        bool first = true;
        while (true) {
            const size_t comma = holes.find(',', start);
            if (!first)
                sql += ",";
            sql += sqlText(holes.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            first = false;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        sql += ")";
    }
    if (!condition.empty())
        sql += (holes.empty() ? " WHERE " : " AND ") + condition;
    if (!ordering.empty()) {
        sql += " ORDER BY " + ordering;
        if (!ascending)
            sql += " DESC ";
    } else {
        switch (findType()) {
        case 0: sql += " ORDER BY FromDepth "; break;
        case 1: sql += " ORDER BY Depth "; break;
        case 2: sql += " ORDER BY z "; break;
        default: break;
        }
    }
    try {
        auto cursor = m_sqlDriver->query(sql);
        rowCursor = std::move(cursor);
        rowDictionary = getDictionaryVariable();
    } catch (const std::exception&) {
    }
}

bool KelGISData::readRow(KelSqlResult* cursor, const std::string* dictionaryOfQuery, int32_t* idx,
                         std::string* hole, double* from, double* to, int32_t* level, std::string* sample,
                         std::vector<KelValue>* values)
{
    if (values)
        values->clear();
    if (level)
        *level = 0;
    if (!cursor || cursor->empty())
        return false;
    const int32_t key = cursor->fetchLong();
    if (idx)
        *idx = key;
    double start = 0.0, end = to ? *to : 0.0;
    const std::string dictionary = !sample ? std::string()
                                   : dictionaryOfQuery ? *dictionaryOfQuery
                                                       : getDictionaryVariable();
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            continue;
        const std::string name = m_schema.getName(i);
        const bool removable = m_schema.getIsRemovable(i);
        if (name == "FromDepth" || name == "Depth") {
            start = cursor->fetchDouble();
        } else if (name == "ToDepth") {
            end = cursor->fetchDouble();
        } else if (name == "Level" && !removable) {
            const int32_t value = cursor->fetchLong();
            if (level)
                *level = value;
        } else if (gisReadIsUserColumn(m_schema, i)) {
            const int type = m_schema.getDefaultValue(i).getType();
            if (type == 3) {
                const double value = cursor->fetchDouble();
                if (values)
                    values->push_back(KelValue(value));
            } else if (type == 2) {
                const int32_t value = cursor->fetchLong();
                if (values)
                    values->push_back(KelValue(value));
            } else {
                const std::string value = cursor->fetchString();
                if (values)
                    values->push_back(KelValue(value));
                if (sample && type == 4 && !dictionary.empty() && name == dictionary)
                    *sample = value;
            }
        } else if (name == "HoleName") {
            const std::string value = cursor->fetchString();
            if (hole)
                *hole = value;
        } else if (name == "SampleNumber" && sample) {
            *sample = cursor->fetchString();
        } else {
            cursor->fetchString();
        }
    }
    if (from)
        *from = start;
    if (to)
        *to = end;
    if (values) {
        std::vector<double> computed;
        computeValue(*values, &computed, start, end);
        if (!computed.empty())
            m_schema.dataToComputed(computed, values);
    }
    return true;
}

bool KelGISData::getNext(int32_t* idx, double* from, double* to, int32_t* level, std::string* sample,
                         std::vector<KelValue>* values)
{
    return readRow(rowCursor.get(), &rowDictionary, idx, nullptr, from, to, level, sample, values);
}

bool KelGISData::getNext(int32_t* idx, std::string* hole, double* from, double* to, int32_t* level,
                         std::string* sample, std::vector<KelValue>* values)
{
    return readRow(rowCursor.get(), &rowDictionary, idx, hole, from, to, level, sample, values);
}

std::vector<KelValue> KelGISData::getResultFromSchema(KelSqlResult* cursor)
{
    std::vector<KelValue> row;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            continue;
        switch (m_schema.getDefaultValue(i).getType()) {
        case 3: row.push_back(KelValue(cursor->fetchDouble())); break;
        case 2: row.push_back(KelValue(cursor->fetchLong())); break;
        case 1: row.push_back(KelValue(cursor->fetchLong() != 0)); break;
        default: row.push_back(KelValue(m_schema.isBlob(i) ? cursor->fetchBlob() : cursor->fetchString())); break;
        }
    }
    return row;
}

bool KelGISData::getNext(int32_t* idx, std::vector<KelValue>* values)
{
    values->clear();
    if (!rowCursor)
        return false;
    if (rowCursor->empty()) {
        rowCursor.reset();
        return false;
    }
    const int32_t key = rowCursor->fetchLong();
    if (idx)
        *idx = key;
    std::vector<KelValue> stored = getResultFromSchema(rowCursor.get());
    double from = 0.0, to = 0.0;
    size_t next = 0;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            continue;
        const std::string name = m_schema.getName(i);
        if (name == "FromDepth" || name == "ToDepth") {
            const double number = stored[next].getType() == 4 ? std::atof(stored[next].getString().c_str())
                                                               : stored[next].getNumber();
            stored[next] = KelValue(number);
            (name == "FromDepth" ? from : to) = number;
        }
        ++next;
    }
    std::vector<double> computed;
    computeValue(stored, &computed, from, to);
    next = 0;
    size_t nextComputed = 0;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            values->push_back(KelValue(nextComputed < computed.size() ? computed[nextComputed++] : 0.0));
        else
            values->push_back(stored[next++]);
    }
    return true;
}

void KelGISData::closeIterator()
{
    rowCursor.reset();
}

void KelGISData::resetIteratorPoint()
{
    try {
        auto cursor = m_sqlDriver->query("SELECT x,y,z FROM " + m_tableName);
        rowCursor = std::move(cursor);
        rowDictionary = getDictionaryVariable();
    } catch (const std::exception&) {
    }
}

bool KelGISData::getNextPoint(double* x, double* y, double* z)
{
    if (!rowCursor || rowCursor->empty())
        return false;
    *x = rowCursor->fetchDouble();
    *y = rowCursor->fetchDouble();
    *z = rowCursor->fetchDouble();
    return true;
}

bool KelGISData::getData(int32_t idx, std::string* hole, double* from, double* to, int32_t* level,
                         std::string* sample, std::vector<KelValue>* values)
{
    auto cursor = m_sqlDriver->query(sqlSelectAll("idx") + " WHERE idx = " + std::to_string(idx));
    return readRow(cursor.get(), nullptr, nullptr, hole, from, to, level, sample, values);
}

bool KelGISData::getData(int32_t idx, std::vector<KelValue>* values)
{
    rowCursor = m_sqlDriver->query(sqlSelectAll("idx") + " WHERE idx = " + std::to_string(idx));
    const bool found = getNext(nullptr, values);
    rowCursor.reset();
    return found;
}

KelValue KelGISData::getValue(int32_t idx, std::string column)
{
    KelValue result;
    const int32_t field = m_schema.getIndex(column, true);
    if (field < 0)
        return result;
    if (m_schema.getIsCalculated(field))
        return KelValue(computeValue(idx, column));
    auto cursor = m_sqlDriver->query("SELECT [" + m_schema.getName(field) + "] FROM " + m_tableName +
                                     " WHERE IDX = " + std::to_string(idx));
    cursor->empty();
    if (m_schema.getDefaultValue(field).getType() == 3)
        result.setValue(cursor->fetchDouble());
    else
        result.setValue(cursor->fetchString());
    return result;
}

bool KelGISData::getXYZ(int32_t idx, double* x, double* y, double* z)
{
    try {
        auto cursor = m_sqlDriver->query("SELECT x,y,z FROM " + m_tableName + " WHERE idx = " + std::to_string(idx));
        if (cursor->empty())
            return false;
        *x = cursor->fetchDouble();
        *y = cursor->fetchDouble();
        *z = cursor->fetchDouble();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool KelGISData::getValues(const std::vector<std::string>& columns, std::vector<std::vector<KelValue>>* rows,
                           std::string condition, std::string ordering)
{
    rows->clear();
    if (!isSingleFragment(condition) || !isSingleFragment(ordering))
        return false;
    std::string sql = "SELECT ";
    std::vector<bool> numeric;
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + columns[i];
        const int32_t field = m_schema.getIndex(columns[i], true);
        const int type = field >= 0 ? m_schema.getDefaultValue(field).getType() : 4;
        numeric.push_back(type == 2 || type == 3 || type == 5);
    }
    sql += " FROM " + m_tableName;
    if (!condition.empty())
        sql += " WHERE " + condition;
    if (!ordering.empty())
        sql += " ORDER BY " + ordering;
    sql += ";";
    try {
        auto cursor = m_sqlDriver->query(sql);
        while (!cursor->empty()) {
            std::vector<KelValue> row;
            for (bool isNumber : numeric)
                row.push_back(isNumber ? KelValue(cursor->fetchDouble()) : KelValue(cursor->fetchString()));
            rows->push_back(std::move(row));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KelGISData::getLimit(std::string column, double* smallest, double* greatest, std::string condition)
{
    if (!isSingleFragment(condition))
        return;
    std::string sql = "SELECT MIN(" + column + "), MAX(" + column + ") FROM " + m_tableName;
    if (!condition.empty())
        sql += " WHERE " + condition;
    auto cursor = m_sqlDriver->query(sql);
    if (cursor->empty())
        return;
    *smallest = cursor->fetchDouble();
    *greatest = cursor->fetchDouble();
}

int32_t KelGISData::size(std::string condition)
{
    if (!isSingleFragment(condition))
        return 0;
    std::string sql = "SELECT COUNT(idx) FROM " + m_tableName;
    if (!condition.empty())
        sql += " WHERE " + condition;
    try {
        auto cursor = m_sqlDriver->query(sql);
        return cursor->empty() ? 0 : cursor->fetchLong();
    } catch (const std::exception&) {
        return 0;
    }
}

bool KelGISData::findData(double from, double to, std::string hole, int32_t* idx, std::string* sample,
                          std::vector<KelValue>* values, int32_t level)
{
    if (sample)
        sample->clear();
    *idx = -1;
    if (values)
        values->clear();
    std::string sql = sqlSelectAll("idx");
    const int32_t kind = findType();
    if (kind == TYPE_DEPTH) {
        sql += " WHERE Depth >= " + sqlNumber(from - kGisReadTolerance) + " AND Depth <= " +
               sqlNumber(to + kGisReadTolerance);
    } else if (kind == TYPE_INTERVAL) {
        const std::string middle = sqlNumber((from + to) / 2.0);
        sql += " WHERE " + middle + " >= FromDepth AND " + middle + " < ToDepth";
        if (gisHasLevelKey(m_schema))
            sql += " AND Level = " + std::to_string(level);
    } else {
        return false; // no depth columns to look up
    }
    sql += " AND HoleName = " + sqlText(hole);
    auto cursor = m_sqlDriver->query(sql);
    std::string holeRead;
    double fromRead = 0.0, toRead = 0.0;
    int32_t levelRead = 0;
    readRow(cursor.get(), nullptr, idx, &holeRead, &fromRead, &toRead, &levelRead, sample, values);
    return values ? !values->empty() : *idx != -1;
}

bool KelGISData::findData(std::string hole, double from, double to, int32_t level)
{
    std::string sql;
    const int32_t kind = findType();
    if (kind == TYPE_INTERVAL) {
        sql = "SELECT COUNT(*) FROM " + m_tableName + " WHERE HoleName = " + sqlText(hole) +
              " AND ABS(FromDepth - " + sqlNumber(from) + ") < " + sqlNumber(kGisReadTolerance) +
              " AND ABS(ToDepth - " + sqlNumber(to) + ") < " + sqlNumber(kGisReadTolerance);
        if (gisHasLevelKey(m_schema))
            sql += " AND Level = " + std::to_string(level);
    } else if (kind == TYPE_DEPTH) {
        sql = "SELECT COUNT(*) FROM " + m_tableName + " WHERE HoleName = " + sqlText(hole) +
              " AND ABS(Depth - " + sqlNumber(from) + ") < " + sqlNumber(kGisReadTolerance) + ";";
    } else {
        return false;
    }
    auto cursor = m_sqlDriver->query(sql);
    return !cursor->empty() && cursor->fetchLong() > 0;
}

int32_t KelGISData::findIdx(std::string hole)
{
    auto cursor = m_sqlDriver->query("SELECT idx FROM " + m_tableName + " WHERE HoleName = " + sqlText(hole));
    return cursor->empty() ? -1 : cursor->fetchLong();
}

int32_t KelGISData::getMaxIdx(std::string column)
{
    auto cursor = m_sqlDriver->query("SELECT MAX(" + column + ") FROM " + m_tableName);
    return cursor->empty() ? -1 : cursor->fetchLong();
}

double KelGISData::getMaxDepth(std::string hole)
{
    std::string column;
    if ((m_schema.getIndex("ToDepth", true) >= 0))
        column = "ToDepth";
    else if ((m_schema.getIndex("Depth", true) >= 0))
        column = "Depth";
    else
        return 0.0;
    std::string sql = "SELECT MAX(" + column + ") FROM " + m_tableName;
    if (!hole.empty())
        sql += " WHERE HoleName = " + sqlText(hole);
    auto cursor = m_sqlDriver->query(sql);
    return cursor->empty() ? 0.0 : cursor->fetchDouble();
}

std::string KelGISData::getLastSampleNumber()
{
    try {
        auto cursor = m_sqlDriver->query("SELECT SampleNumber FROM " + m_tableName + " ORDER BY idx DESC LIMIT 1");
        return cursor->empty() ? std::string() : cursor->fetchString();
    } catch (const std::exception&) {
        return std::string();
    }
}

std::vector<std::string> KelGISData::getHoleNames()
{
    std::vector<std::string> names;
    try {
        auto cursor = m_sqlDriver->query("SELECT DISTINCT HoleName FROM " + m_tableName);
        while (!cursor->empty())
            names.push_back(cursor->fetchString());
    } catch (const std::exception&) {
    }
    return names;
}

// ---- Calculated fields -------------------------------------------------------------------

double KelGISData::computeValue(int32_t idx, std::string field)
{
    std::vector<double> inputs;
    auto cursor = m_sqlDriver->query(sqlSelectAll("") + " WHERE IDX = " + std::to_string(idx));
    std::vector<KelValue> stored;
    if (!cursor->empty())
        stored = getResultFromSchema(cursor.get());
    size_t next = 0;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            inputs.push_back(m_schema.getDefaultValue(i).getNumber());
        else
            inputs.push_back(next < stored.size() ? stored[next++].getNumber() : 0.0);
    }
    std::vector<std::string> names{"length"};
    std::vector<double> extra{0.0};
    std::string errors;
    const int32_t position = m_schema.getIndex(field, true);
    if (position < 0)
        return -1.0;
    return m_schema.compute(m_schema.getFormula(position), -1.0, inputs, names, extra, &errors);
}

void KelGISData::computeValue(std::vector<double> values, std::vector<double>* computed, double from, double to)
{
    bool any = false;
    for (int32_t i = 0; i < m_schema.size() && !any; ++i)
        any = m_schema.getIsCalculated(i);
    if (!any)
        return;
    const size_t storedCount = static_cast<size_t>(m_schema.sizeWithoutCalculated());
    const bool allStored = values.size() == storedCount;
    std::vector<double> inputs;
    size_t next = 0;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        const bool substitute = m_schema.getIsCalculated(i) || (!m_schema.getIsRemovable(i) && !allStored);
        if (substitute) {
            const std::string name = m_schema.getName(i);
            inputs.push_back(name == "FromDepth" ? from : name == "ToDepth" ? to : 0.0);
        } else {
            inputs.push_back(next < values.size() ? values[next++] : m_schema.getMissingValue(i));
        }
    }
    std::vector<std::string> names{"length"};
    std::vector<double> extra{std::fabs(to - from)};
    std::string errors;
    const std::vector<double> all = m_schema.compute(inputs, &names, &extra, &errors);
    for (int32_t i = 0; i < m_schema.size(); ++i)
        if (m_schema.getIsCalculated(i))
            computed->push_back(i < static_cast<int32_t>(all.size()) ? all[i] : m_schema.getMissingValue(i));
}

void KelGISData::computeValue(const std::vector<KelValue>& values, std::vector<double>* computed, double from,
                              double to)
{
    std::vector<double> numbers;
    numbers.reserve(values.size());
    for (const KelValue& value : values)
        numbers.push_back(value.getNumber());
    computeValue(numbers, computed, from, to);
}
