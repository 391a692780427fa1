#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BmEstimation.h"
#include "blockmodel/BmInfos.h"
#include "blockmodel/BmPitOptimization.h"
#include "templates/KelUserFlatFile.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <algorithm>
#include <cstdio>
#include <exception>

KelStream* KelBlocksModel::createInstance() const
{
    KelBlocksGrid copy;
    grid.copyTo(&copy);
    std::string name;
    auto* made = new KelBlocksModel(m_db, copy, m_schema, &name, true);
    return static_cast<KelElement*>(made);
}

void KelBlocksModel::setModification(bool changed)
{
    modified = changed;
}

void KelBlocksModel::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    XmlHeader(stream, "KelBlocksModel", read);
    inout(stream, m_tableName, "tableName", read);
    grid.setSerialMode(getSerialMode());
    grid.serialize(stream, read, sized);
    m_schema.setSerialMode(getSerialMode());
    m_schema.serialize(stream, read, sized);
    estimation->setSerialMode(getSerialMode());
    estimation->serialize1(stream, read, sized);
    if (!read)
        version = 6.0;
    KelObject::serialize(stream, read, false);
    estimation->serialize2(stream, read, sized);
    if (read && version == 0.0) {
        // Streams of version 0 had no block type.
        const std::vector<KelSchema::field> fields = m_schema.getFields();
        KelSchema upgraded;
        for (size_t i = 0; i < fields.size(); ++i) {
            upgraded.addField(fields[i]);
            if (i == 2)
                upgraded.addField(basicSchema().getField(3));
        }
        m_schema = upgraded;
        try {
            runStatement("ALTER TABLE " + m_tableName + " ADD COLUMN Type");
        } catch (const std::exception&) {
        }
        try {
            runStatement("UPDATE " + m_tableName + " SET Type = -1");
        } catch (const std::exception&) {
        }
    }
    if (read) {
        if (version <= 5.0 && m_schema.size() > 0)
            m_schema.setDefaultValue(0, KelValue(static_cast<long long>(0)));
        rebuildColumns();
        releaseFastInsert();
    }
    if (version >= 2.0) {
        transformationProducer.setSerialMode(getSerialMode());
        transformationProducer.serialize(stream, read, sized);
    }
    if (read)
        applyTransformationProducer();
    if (!isFinished(stream, read, sized, start, blockSize)) {
        exportKuff->setSerialMode(getSerialMode());
        exportKuff->serialize(stream, read, sized);
    }
    estimation->serialize3(stream, read, sized, start, blockSize);
    if (!isFinished(stream, read, sized, start, blockSize)) {
        infos->setSerialMode(getSerialMode());
        infos->serialize(stream, read, sized, start, blockSize);
    }
    estimation->serialize4(stream, read, sized, start, blockSize);
    if (!isFinished(stream, read, sized, start, blockSize)) {
        inout(stream, isViewFlag, "isView", read);
        int32_t count = static_cast<int32_t>(tableViews.size());
        inout(stream, count, "sizeTableView", read);
        if (read) {
            tableViews.clear();
            for (int32_t i = 0; i < count; ++i) {
                std::string view;
                inout(stream, view, "tableViewName", read);
                tableViews.push_back(view);
            }
        } else {
            for (std::string& view : tableViews)
                inout(stream, view, "tableViewName", read);
        }
    }
    estimation->serialize5(stream, read, sized, start, blockSize);
    if (!isFinished(stream, read, sized, start, blockSize)) {
        int32_t count = static_cast<int32_t>(fold.size());
        inout(stream, count, "sizeFold", read);
        if (read) {
            fold.clear();
            for (int32_t i = 0; i < count; ++i) {
                std::string variable, envelope;
                inout(stream, variable, "foldVarName", read);
                inout(stream, envelope, "foldEnvKey", read);
                fold[variable] = envelope;
            }
        } else {
            for (auto& [variable, envelope] : fold) {
                std::string name = variable;
                inout(stream, name, "foldVarName", read);
                inout(stream, envelope, "foldEnvKey", read);
            }
        }
    }
    if (!isFinished(stream, read, sized, start, blockSize))
        serializePanels(stream, read, sized);
    estimation->serialize6(stream, read, sized, start, blockSize);
    XmlFooter(stream, "KelBlocksModel", read);
    serializeEnd(stream, read, sized, start, blockSize);
    if (read && version < 3.0) {
        correctSuperIndex(version);
        setModification(true);
    }
}

void KelBlocksModel::serializePanels(std::iostream* stream, bool read, bool sized)
{
    inout(stream, m_isPanel, "m_isPanel", read);
    panelsManager.setSerialMode(getSerialMode());
    panelsManager.serialize(stream, read, sized);
    int32_t count = static_cast<int32_t>(histograms.size());
    inout(stream, count, "histogramsSize", read);
    if (read) {
        histograms.clear();
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            inout(stream, name, "name", read);
            KelBlockHistogram histogram;
            histogram.setSerialMode(getSerialMode());
            histogram.serialize(stream, read, sized);
            histograms[name] = histogram;
        }
    } else {
        for (auto& [variable, histogram] : histograms) {
            std::string name = variable;
            inout(stream, name, "name", read);
            histogram.setSerialMode(getSerialMode());
            histogram.serialize(stream, read, sized);
        }
    }
}

void KelBlocksModel::copyTo(KelStream* target) const
{
    KelElement::copyTo(target);
    if (auto* model = dynamic_cast<KelBlocksModel*>(target))
        model->clearView();
}

void KelBlocksModel::setIsView(const std::string& parentTable)
{
    isViewFlag = true;
    tableViews.assign(1, parentTable);
}

void KelBlocksModel::clearView()
{
    tableViews.clear();
    isViewFlag = false;
}

void KelBlocksModel::removeView(const std::string& table)
{
    tableViews.erase(std::remove(tableViews.begin(), tableViews.end(), table), tableViews.end());
}

void KelBlocksModel::applyTransformationProducer()
{
    transformationProducer.getTransformation(&transformation);
    transformation.setActive(transformationProducer.isRotated() && transformationProducer.isActive());
}

void KelBlocksModel::setTransformation(KelTransformationProducerBm producer)
{
    transformationProducer = producer;
    applyTransformationProducer();
}

KelUserFlatFile* KelBlocksModel::getExportKuff()
{
    currentKuff = exportKuff.get();
    setModification(true);
    return currentKuff;
}

void KelBlocksModel::setIsPanel()
{
    setModification(true);
    m_isPanel = true;
}

void KelBlocksModel::setPanelsManager(BmPanelsManager manager)
{
    setModification(true);
    panelsManager = manager;
}

void KelBlocksModel::setHistogram(const std::string& variable, KelBlockHistogram histogram)
{
    setModification(true);
    histograms[variable] = histogram;
}

bool KelBlocksModel::getHistogram(const std::string& variable, KelBlockHistogram* out) const
{
    const auto found = histograms.find(variable);
    if (found == histograms.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

void KelBlocksModel::removeHistogram(const std::string& variable)
{
    histograms.erase(variable);
}

std::vector<long long> KelBlocksModel::getRandomBlocks(int32_t count, double seed)
{
    char seedText[64];
    std::snprintf(seedText, sizeof seedText, "%f", seed);
    SqlQuery query(m_db);
    SqlResult result;
    query("SELECT SuperIndex FROM " + m_tableName + " ORDER BY (substr(SuperIndex * '" + seedText +
              "', length(SuperIndex) + 2)) LIMIT " + std::to_string(count),
          &result);
    std::vector<long long> keys;
    while (!result.empty())
        keys.push_back(result.fetchLongLong());
    return keys;
}

std::vector<long long> KelBlocksModel::getAllBlocks()
{
    std::vector<long long> keys;
    SqlQuery query(m_db);
    SqlResult result;
    query("SELECT SuperIndex FROM " + m_tableName + ";", &result);
    while (!result.empty())
        keys.push_back(result.fetchLongLong());
    return keys;
}

void KelBlocksModel::getAllBlocks(std::set<long long>* keys)
{
    for (long long key : getAllBlocks())
        keys->insert(key);
}

double KelBlocksModel::getTag(const std::string& variable)
{
    SqlQuery query(m_db);
    SqlResult result;
    query("SELECT DISTINCT [" + variable + "] FROM " + m_tableName, &result);
    std::vector<double> values;
    while (!result.empty())
        values.push_back(result.fetchDouble());
    return values.size() == 1 ? values.front() : -1.0;
}

int32_t KelBlocksModel::getCountNoDensityBlocks()
{
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query("SELECT count(*) FROM " + m_tableName + " WHERE FixedDensity <= 0", &result);
        return result.empty() ? 0 : result.fetchInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

bool KelBlocksModel::isFieldEstimable(int32_t field) const
{
    return !m_schema.getIsCalculated(field) && !m_schema.getIsPredefined(field) &&
           !m_schema.getIsFractionField(field) && m_schema.getIsRemovable(field);
}

BmEstimation* KelBlocksModel::getEstimations()
{
    estimation->setDb(m_db);
    return estimation;
}

BmPitOptimization KelBlocksModel::getPitOptimizationManager()
{
    return BmPitOptimization(this, m_db);
}

bool KelBlocksModel::addValue(int64_t key, std::vector<KelValue> row)
{
    if (row.size() + 1 != columnNames.size())
        return false;
    std::string sql = "INSERT INTO " + m_tableName + " (";
    for (size_t j = 0; j < columnNames.size(); ++j)
        sql += (j ? "," : "") + ("[" + columnNames[j] + "]");
    sql += ") VALUES (" + std::to_string(key);
    for (size_t j = 0; j < row.size(); ++j)
        sql += "," + columnLiteral(row[j], j + 1);
    try {
        runStatement(sql + ");");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
