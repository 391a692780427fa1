#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BmEstimation.h"
#include "blocksets/KelClassificationByScript.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <set>
#include <utility>

namespace {

std::string reportMissingText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

std::vector<double> KelBlocksModel::computeValue(std::vector<KelValue> row)
{
    std::vector<double> full;
    full.reserve(static_cast<size_t>(m_schema.size()));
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
    long long key = 0;
    if (!row.empty()) {
        if (row[0].getType() == 5)
            row[0].getValue(&key);
        else
            key = static_cast<long long>(row[0].getNumber());
    }
    int32_t ix = 0, iy = 0, iz = 0;
    convertKeyIndex(key, &ix, &iy, &iz);
    double cx = 0, cy = 0, cz = 0;
    grid.getBlockCenter(ix, iy, iz, &cx, &cy, &cz);
    std::vector<std::string> names{"ix", "iy", "iz", "cx", "cy", "cz"};
    std::vector<double> values{double(ix), double(iy), double(iz), cx, cy, cz};
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        double price = 0.0;
        if (m_schema.getCommodity(i, &price, nullptr, nullptr, nullptr)) {
            names.push_back(m_schema.getName(i) + "_price");
            values.push_back(price);
        }
    }
    std::string errors;
    const std::vector<double> all = m_schema.compute(full, &names, &values, &errors);
    for (int32_t i = 0; i < m_schema.size() && static_cast<size_t>(i) < all.size(); ++i)
        if (m_schema.getIsCalculated(i))
            calculated.push_back(all[static_cast<size_t>(i)]);
    return calculated;
}

double KelBlocksModel::getCalculatedVarValue(int32_t fieldIndex, std::vector<double> row)
{
    return getCalculatedVarValue(m_schema.getFormula(fieldIndex), row);
}

double KelBlocksModel::getCalculatedVarValue(const std::string& formula, std::vector<double>& row)
{
    const long long key = row.empty() ? 0 : static_cast<long long>(row[0]);
    int32_t ix = 0, iy = 0, iz = 0;
    convertKeyIndex(key, &ix, &iy, &iz);
    double x = 0, y = 0, z = 0;
    grid.getBlockCenter(ix, iy, iz, &x, &y, &z);
    std::vector<std::string> names{"ix", "iy", "iz", "x", "y", "z"};
    std::vector<double> values{double(ix), double(iy), double(iz), x, y, z};
    std::vector<double> full;
    size_t next = 0;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            full.push_back(0.0);
        else
            full.push_back(next < row.size() ? row[next++] : 0.0);
    }
    std::string errors;
    const double value = m_schema.compute(formula, -1.0, full, names, values, &errors);
    return errors.empty() ? value : -1.0;
}

void KelBlocksModel::clearTabReport()
{
    reportTable.clear();
}

void KelBlocksModel::getResultInVector(SqlResult& rows, std::vector<double>* values)
{
    values->clear();
    for (int32_t i = 0; i < m_schema.size(); ++i)
        if (!m_schema.getIsCalculated(i))
            values->push_back(rows.fetchDouble());
}

void KelBlocksModel::calculatePredefinedForReport(std::vector<bool>& reportFields, std::string filterVariable,
                                                  std::string percentVariable, std::string densityVariable,
                                                  double cutOff, std::string cutOffVariable, std::string sort)
{
    clearTabReport();
    estimation->setDb(m_db);
    KelClassificationByScript classification;
    estimation->getClassification(&classification);
    if (sort.empty() || sort == "Bench")
        sort = "iz";
    const int32_t sortField = sort == "iz" ? -1 : m_schema.getIndex(sort, true);
    const std::string missingFilter =
        sortField >= 0 ? " WHERE " + sort + " != " + reportMissingText(m_schema.getMissingValue(sortField)) : "";
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query("SELECT DISTINCT " + sort + " FROM (" + getQueryConvertSuperIndex(true, false, "") + ")" + missingFilter,
              &result);
        while (!result.empty())
            reportTable[result.fetchDouble()];
    } catch (const std::exception&) {
        reportTable.clear();
    }
    std::vector<std::string> names;
    std::vector<int32_t> codes;
    if (classification.getStringTable(&names, &codes) == 0) {
        classification.addToStringTable("Measured", 3);
        classification.addToStringTable("Indicated", 2);
        classification.addToStringTable("Inferred", 1);
        classification.addToStringTable("Unclassified", 0);
    }
    const int32_t m = classification.getStringTable(&names, &codes);
    int32_t c = m;
    {
        SqlQuery query(m_db);
        SqlResult result;
        query("SELECT MAX (Classification) FROM " + m_tableName, &result);
        if (!result.empty())
            c = result.fetchInteger() + 1;
    }
    reportColumns = m;
    const int32_t t = std::max(m, c);
    std::vector<double> fresh;
    for (int32_t j = 0; j < m_schema.size(); ++j)
        fresh.push_back(estimation->isFieldClassification(j) ? -1.0 : 0.0);
    fresh.push_back(0.0);
    fresh.push_back(0.0);
    for (auto& entry : reportTable)
        entry.second.assign(static_cast<size_t>(t), fresh);
    SqlQuery query(m_db);
    SqlResult rows;
    query(getQueryConvertSuperIndex(true, false, sort == "iz" ? "" : sort) + missingFilter + " ORDER BY " + sort +
              ", Classification;",
          &rows);
    calculatePredefined(rows, filterVariable, percentVariable, densityVariable, cutOff, cutOffVariable, reportFields,
                        sort);
}

void KelBlocksModel::calculatePredefined(SqlResult& rows, const std::string& filterVariable,
                                         const std::string& percentVariable, const std::string& densityVariable,
                                         double cutOff, const std::string& cutOffVariable,
                                         std::vector<bool>& reportFields, const std::string& sortVariable)
{
    double total = 0.0;
    {
        SqlQuery query(m_db);
        SqlResult count;
        query("SELECT count(*) from " + m_tableName, &count);
        total = count.fetchDouble();
    }
    const double volume = std::fabs(grid.getZBlockSize()) * grid.getYBlockSize() * grid.getXBlockSize();
    const int32_t n = m_schema.size();
    const int32_t cutStored = m_schema.getIndexByName(cutOffVariable, true);
    const int32_t cutField = m_schema.getIndex(cutOffVariable, true);
    const int32_t densityField = m_schema.getIndex(densityVariable, true);
    const int32_t densityStored = m_schema.getIndexByName(densityVariable, true);
    const int32_t filterField = m_schema.getIndex(filterVariable, true);
    const int32_t percentField = m_schema.getIndex(percentVariable, true);
    std::set<int32_t> classificationFields;
    for (int32_t j = 0; j < n; ++j)
        if (estimation->isFieldClassification(j))
            classificationFields.insert(j);
    // The layout of a row that the prepared table lacks.
    std::vector<double> fresh;
    for (int32_t j = 0; j < n; ++j)
        fresh.push_back(classificationFields.count(j) ? -1.0 : 0.0);
    fresh.push_back(0.0);
    fresh.push_back(0.0);
    auto rowOf = [&](double group, int32_t cls) -> std::vector<double>& {
        std::vector<std::vector<double>>& entry = reportTable[group];
        if (entry.size() <= static_cast<size_t>(cls))
            entry.resize(static_cast<size_t>(cls) + 1, fresh);
        return entry[static_cast<size_t>(cls)];
    };
    auto finalize = [&](double group, int32_t cls, int32_t count) {
        if (count == 0)
            return;  // every block of the run was filtered out
        std::vector<double>& r = rowOf(group, cls);
        const double tonnage = r[static_cast<size_t>(n) + 1];
        if (n > 1)
            r[1] /= count;
        for (int32_t j = 2; j < n; ++j) {
            if (classificationFields.count(j) || j == 3)
                continue;
            const size_t k = static_cast<size_t>(j);
            if (m_schema.getIsFractionField(j) || m_schema.getIsPredefined(j))
                r[k] /= count;
            else
                r[k] = tonnage > 0 ? r[k] / tonnage : 0.0;
        }
    };
    const bool byLevel = sortVariable.empty() || sortVariable == "iz";
    bool hasPrevious = false;
    double previousGroup = 0.0;
    int32_t previousClass = 0;
    int32_t runCount = 0;
    double done = 0.0;
    std::vector<double> stored;
    while (!rows.empty() && !getProgressStop()) {
        const double group = rows.fetchDouble();
        rows.skip(byLevel ? 2 : 3);
        int32_t cls = rows.fetchInteger();
        if (cls < 1)
            cls = 0;
        done += 1.0;
        const int32_t progress = total > 0 ? static_cast<int32_t>(done / total * 1000.0) : 0;
        setProgressValue(progress);
        setProgressText(std::to_string(progress * 100 / 1000) + "%");
        getResultInVector(rows, &stored);
        if (hasPrevious && (previousGroup != group || previousClass != cls)) {
            finalize(previousGroup, previousClass, runCount);
            runCount = 0;
        }
        hasPrevious = true;
        previousGroup = group;
        previousClass = cls;
        if (!filterVariable.empty() && filterVariable != "None" && filterField >= 0 &&
            static_cast<long long>(getCalculatedVarValue(filterField, stored)) == 0)
            continue;
        if (!cutOffVariable.empty()) {
            if (cutField >= 0) {
                const double value = m_schema.getIsCalculated(cutField)
                                         ? getCalculatedVarValue(cutField, stored)
                                         : stored[static_cast<size_t>(cutStored)];
                if (!(value >= cutOff))
                    continue;
            } else if (cutOffVariable != "-") {
                std::string formula = cutOffVariable;
                if (getCalculatedVarValue(formula, stored) == 0.0)
                    continue;
            }
        }
        std::vector<double>& r = rowOf(group, cls);
        ++runCount;
        std::vector<std::pair<double, int32_t>> grades;
        bool percentSet = false;
        double percent = 0.0;
        double density = 0.0;
        size_t next = 0;
        for (int32_t j = 0; j < n; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (m_schema.getIsCalculated(j)) {
                if (k < reportFields.size() && reportFields[k])
                    grades.emplace_back(getCalculatedVarValue(j, stored), j);
                continue;
            }
            const double value = next < stored.size() ? stored[next] : 0.0;
            ++next;
            if (j == 0) {
                r[0] = group;
            } else if (j == 1) {
                if (m_schema.getName(1) == densityVariable) {
                    density = value;
                } else if (densityField >= 0 && m_schema.getIsCalculated(densityField)) {
                    getBlock(static_cast<long long>(stored[0]));
                    density = getValue(densityField, true).getNumber();
                } else if (densityStored >= 0 && static_cast<size_t>(densityStored) < stored.size()) {
                    density = stored[static_cast<size_t>(densityStored)];
                } else {
                    // A density variable that names no field: the block's own density.
                    density = value;
                }
                r[1] += density;
            } else if (classificationFields.count(j)) {
                r[k] = cls;
            } else if (j == 3) {
                r[3] = 0.0;
            } else if (m_schema.getIsFractionField(j)) {
                r[k] += value;
                if (m_schema.getName(j) == percentVariable) {
                    percent = value;
                    percentSet = true;
                }
            } else if (m_schema.getIsPredefined(j)) {
                r[k] += value;
            } else {
                grades.emplace_back(value, j);
            }
        }
        if (percentField >= 0 && m_schema.getIsCalculated(percentField)) {
            percent = getCalculatedVarValue(percentField, stored);
            percentSet = true;
        }
        const double counted = percentSet ? percent * volume : volume;
        bool graded = false;
        for (const auto& [u, field] : grades) {
            if (u == m_schema.getMissingValue(field))
                continue;
            r[static_cast<size_t>(field)] += counted * density * u;
            graded = true;
        }
        if (graded) {
            r[static_cast<size_t>(n)] += counted;
            r[static_cast<size_t>(n) + 1] += counted * density;
        }
    }
    if (hasPrevious)
        finalize(previousGroup, previousClass, runCount);
}

void KelBlocksModel::getReportSize(int32_t* entries, int32_t* classes) const
{
    *entries = static_cast<int32_t>(reportTable.size());
    *classes = reportColumns;
}

std::vector<double> KelBlocksModel::getCustomSortValues() const
{
    std::vector<double> keys;
    for (const auto& entry : reportTable)
        keys.push_back(entry.first);
    return keys;
}

double KelBlocksModel::getReportValue(double sortValue, int32_t row, int32_t column) const
{
    const auto found = reportTable.find(sortValue);
    if (found == reportTable.end() || row < 0 || static_cast<size_t>(row) >= found->second.size())
        return 0.0;
    const std::vector<double>& r = found->second[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= r.size())
        return 0.0;
    return r[static_cast<size_t>(column)];
}
