#include "sets/SchemaManager.h"

#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t fixedFieldCount = 4;

// The four fixed fields of the assay table, as the catalogue writes them back.
void addFixedAssayFields(KelSchema& schema)
{
    schema.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    schema.addField("FromDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("ToDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
}

// Each value replaced by its position in the sorted list; equal values take the last.
std::vector<int32_t> ranksOf(const std::vector<int32_t>& values)
{
    std::vector<int32_t> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::map<int32_t, int32_t> position;
    for (size_t i = 0; i < sorted.size(); ++i)
        position[sorted[i]] = static_cast<int32_t>(i);
    std::vector<int32_t> ranks;
    ranks.reserve(values.size());
    for (int32_t v : values)
        ranks.push_back(position[v]);
    return ranks;
}

// A text field of a QAQC table: not modifiable, not removable, stored.
void addQaqcText(KelSchema& schema, const char* name)
{
    schema.addField(name, "", false, false, false, "", -1.0, 2, 6, 30, false);
}

} // namespace

SchemaManager& SchemaManager::getMaster()
{
    static SchemaManager master;
    return master;
}

KelGISData* SchemaManager::findTable(int32_t dataType)
{
    KelGISDataSet* set = KelGISDataSet::getMaster(nullptr);
    if (!set)
        return nullptr;
    const std::string name = set->findNameFromDataType(dataType);
    if (name.empty())
        return nullptr;
    return dynamic_cast<KelGISData*>(set->getElementByName(name));
}

KelSchema SchemaManager::getKelSchema(bool withComputed, bool withFixed)
{
    KelSchema result;
    KelGISData* table = findTable(KelGISDataSet::DATA_ASSAYS);
    if (!table)
        return result;
    KelSchema whole = table->getSchema(false, false);
    const std::vector<int32_t> order = whole.getOrder();
    std::vector<int32_t> newOrder;
    std::vector<bool> newShow;
    std::vector<int32_t> storedOrder;
    std::vector<bool> storedShow;
    size_t i = 0;
    for (int32_t j = 0; j < whole.size(); ++j) {
        if (!whole.getIsRemovable(j) && !withFixed)
            continue;
        const bool computed = whole.getIsCalculated(j);
        if (!computed || withComputed) {
            result.addField(whole.getField(j));
            newShow.push_back(whole.isShow(j));
            newOrder.push_back(static_cast<size_t>(j) < order.size() ? order[static_cast<size_t>(j)] : j);
        }
        if (!withComputed && !computed) {
            if (i < m_variableShow.size())
                storedShow.push_back(m_variableShow[i]);
            if (i < m_variableOrder.size())
                storedOrder.push_back(m_variableOrder[i]);
        }
        ++i;
    }
    if (withComputed) {
        const auto skipped = static_cast<int32_t>(whole.size()) - static_cast<int32_t>(newOrder.size());
        for (int32_t& entry : newOrder)
            if (entry >= skipped)
                entry -= skipped;
        result.setOrder(newOrder);
        result.setShow(newShow);
    } else {
        result.setOrder(ranksOf(storedOrder));
        result.setShow(storedShow);
    }
    return result;
}

KelSchema SchemaManager::getKelSchemaForSearchColor()
{
    KelGISData* table = findTable(KelGISDataSet::DATA_ASSAYS);
    if (!table)
        return KelSchema();
    return table->getSchema(false, true);
}

KelSchema SchemaManager::getSchema()
{
    if (m_schemaCache.size() == 0)
        updateSchema();
    return m_schemaCache;
}

void SchemaManager::updateSchema()
{
    m_schemaCache = getKelSchema(true, false);
}

void SchemaManager::setSchemaFromKelSchema(KelSchema schema)
{
    KelGISData* table = findTable(KelGISDataSet::DATA_ASSAYS);
    if (!table)
        return;
    KelSchema whole = table->getSchema(false, false);
    std::vector<int32_t> tableOrder = whole.getOrder();
    std::vector<bool> tableShow = whole.getShow();
    const std::vector<int32_t> givenOrder = schema.getOrder();
    if (!givenOrder.empty()) {
        m_variableOrder = givenOrder;
        m_variableShow = schema.getShow();
    }

    KelSchema fresh;
    addFixedAssayFields(fresh);
    for (int32_t i = 0; i < schema.size(); ++i)
        fresh.addField(schema.getField(i));

    for (int32_t i = 0; i < schema.size(); ++i) {
        const auto c = static_cast<size_t>(i + fixedFieldCount);
        const auto k = static_cast<size_t>(i);
        const int32_t order = (k < m_variableOrder.size() ? m_variableOrder[k] : i) + fixedFieldCount;
        const bool show = k < m_variableShow.size() ? m_variableShow[k] : true;
        if (c < tableOrder.size() && c < tableShow.size()) {
            tableOrder[c] = order;
            tableShow[c] = show;
        } else {
            tableOrder.push_back(order);
            tableShow.push_back(show);
        }
    }
    const auto fields = static_cast<size_t>(fresh.size());
    if (tableOrder.size() != fields || tableShow.size() != fields) {
        std::vector<int32_t> identity(fields);
        for (size_t i = 0; i < fields; ++i)
            identity[i] = static_cast<int32_t>(i);
        fresh.setOrder(identity);
    } else {
        fresh.setOrder(tableOrder);
        fresh.setShow(tableShow);
    }
    table->updateSchema(fresh);
    m_schemaCache = getKelSchema(true, false);
    updateSchemaQAQC();
}

void SchemaManager::updateSchemaQAQC()
{
    const KelSchema inputs = getKelSchema(false, false);
    struct Layout {
        int32_t dataType;
        std::vector<const char*> fixed;
        bool withOriginal;
    };
    const Layout layouts[] = {
        {KelGISDataSet::DATA_QAQC_DUPLICATE, {"SampleNumber", "Type", "SampleNumberAssays", "Certificate", "DateReported"}, true},
        {KelGISDataSet::DATA_QAQC_BLANK, {"SampleNumber", "Name", "Certificate", "ChronologicalOrder", "DateReported"}, false},
        {KelGISDataSet::DATA_QAQC_STANDARD, {"SampleNumber", "Name", "Certificate", "ChronologicalOrder", "DateReported"}, false},
        {KelGISDataSet::DATA_QAQC_STANDARD_NOMINAL, {"Name", "Description"}, false},
        {KelGISDataSet::DATA_QAQC_BLANK_NOMINAL, {"Name", "Description"}, false},
        {KelGISDataSet::DATA_QAQC_STANDARD_ERROR, {"Name"}, false},
    };
    for (const Layout& layout : layouts) {
        KelGISData* table = findTable(layout.dataType);
        if (!table)
            continue;
        KelSchema schema;
        for (const char* name : layout.fixed) {
            if (std::string(name) == "ChronologicalOrder")
                schema.addField(name, int32_t{0}, false, false, false, "", -1.0, 2, 6);
            else
                addQaqcText(schema, name);
        }
        for (int32_t i = 0; i < inputs.size(); ++i) {
            KelSchema::field variable = inputs.getField(i);
            schema.addField(variable);
            if (layout.withOriginal) {
                variable.name = "Original_" + variable.name;
                variable.caption = "Original_" + variable.caption;
                schema.addField(variable);
            }
        }
        table->updateSchema(schema);
    }
}

void SchemaManager::updateVariableOrder()
{
    KelSchema catalogue = getKelSchema(true, false);
    m_variableOrder = catalogue.getOrder();
    m_variableShow = catalogue.getShow();
}

bool SchemaManager::rename(std::string oldName, std::string newName)
{
    KelGISData* table = findTable(KelGISDataSet::DATA_ASSAYS);
    return table && table->renameColumn(std::move(oldName), std::move(newName), false);
}

bool SchemaManager::addVariable(std::string label, std::string formula, double missing, int type, bool useCapping,
                                double cappingLevel, std::string caption, double defaultValue, int32_t decimals,
                                int32_t width)
{
    if (caption.empty())
        caption = label;
    if (!isValidLabel(label))
        label = normalizeLabel(label);
    if (labelExist(label))
        return false;
    KelGISData* table = findTable(KelGISDataSet::DATA_ASSAYS);
    if (!table)
        return false;
    KelSchema whole = table->getSchema(false, false);
    if (whole.addField(label, defaultValue, true, true, type == 1, formula, missing, decimals, width, useCapping,
                       cappingLevel))
        whole.setCaption(whole.size() - 1, caption);
    table->updateSchema(whole);
    m_variableShow.push_back(true);
    m_variableOrder.push_back(static_cast<int32_t>(m_variableOrder.size()));
    return true;
}

bool SchemaManager::isValidChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool SchemaManager::isValidLabel(const std::string& label)
{
    if (label.empty())
        return false;
    const char first = label[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_'))
        return false;
    return std::all_of(label.begin() + 1, label.end(), isValidChar);
}

std::string SchemaManager::normalizeLabel(std::string label)
{
    for (size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (i == 0 ? !letter : !isValidChar(c))
            label[i] = '_';
    }
    return label;
}

bool SchemaManager::nameIsInFormula(const std::string& name, const std::string& formula)
{
    if (name.empty())
        return false;
    for (size_t at = formula.find(name); at != std::string::npos; at = formula.find(name, at + 1)) {
        const bool before = at > 0 && isValidChar(formula[at - 1]);
        const size_t end = at + name.size();
        const bool after = end < formula.size() && isValidChar(formula[end]);
        if (!before && !after)
            return true;
    }
    return false;
}

bool SchemaManager::labelExist(const std::string& label)
{
    const KelSchema catalogue = getKelSchema(true, false);
    for (int32_t i = 0; i < catalogue.size(); ++i)
        if (catalogue.getName(i) == label)
            return true;
    return false;
}

void SchemaManager::clear()
{
    m_variableOrder.clear();
    m_variableShow.clear();
    m_densiteIndex = -1;
    m_density = 2.7;
    m_missingDensity = 2.7;
}

int32_t SchemaManager::size()
{
    return getKelSchema(true, false).size();
}

KelSchema::field SchemaManager::cachedField(int32_t i)
{
    if (i >= m_schemaCache.size())
        updateSchema();
    if (i < 0 || i >= m_schemaCache.size())
        return KelSchema::field();
    return m_schemaCache.getField(i);
}

std::string SchemaManager::getLabel(int32_t i) { return cachedField(i).name; }
std::string SchemaManager::getCaption(int32_t i) { return cachedField(i).caption; }
std::string SchemaManager::getFormula(int32_t i) { return cachedField(i).formula; }
std::string SchemaManager::getDescription(int32_t i) { return cachedField(i).description; }
bool SchemaManager::isComputed(int32_t i) { return cachedField(i).isCalculated; }
int32_t SchemaManager::getType(int32_t i) { return isComputed(i) ? 1 : 0; }
double SchemaManager::getDefault(int32_t i) { return cachedField(i).defaultValue.getNumber(); }
double SchemaManager::getMissing(int32_t i) { return cachedField(i).missingValue; }
int32_t SchemaManager::getDecimal(int32_t i) { return cachedField(i).nbDecimals; }
int32_t SchemaManager::getWidth(int32_t i) { return cachedField(i).width; }
bool SchemaManager::useCapping(int32_t i) { return cachedField(i).useCapping; }
double SchemaManager::getCappingLevel(int32_t i) { return cachedField(i).cappingLevel; }

std::vector<double> SchemaManager::getMissings()
{
    return getKelSchema(true, false).getMissingValues();
}

void SchemaManager::setCapping(int32_t i, bool use, double level)
{
    KelSchema catalogue = getKelSchema(true, false);
    if (i < 0 || i >= catalogue.size())
        return;
    catalogue.setCapping(i, use, level);
    setSchemaFromKelSchema(catalogue);
}

int32_t SchemaManager::getVarIndexByName(const std::string& name)
{
    const KelSchema catalogue = getKelSchema(true, false);
    for (int32_t i = 0; i < catalogue.size(); ++i)
        if (catalogue.getName(i) == name)
            return i;
    return -1;
}

int32_t SchemaManager::getVarIndexByCaption(const std::string& caption)
{
    const KelSchema catalogue = getKelSchema(true, false);
    int32_t found = -1;
    for (int32_t i = 0; i < catalogue.size(); ++i)
        if (catalogue.getCaption(i) == caption)
            found = i;
    return found;
}

int32_t SchemaManager::getOrder(int32_t k) const
{
    return k >= 0 && static_cast<size_t>(k) < m_variableOrder.size() ? m_variableOrder[static_cast<size_t>(k)] : -1;
}

void SchemaManager::setOrder(std::vector<int32_t> order)
{
    m_variableOrder = std::move(order);
    const size_t n = m_variableOrder.size();
    std::set<int32_t> seen;
    for (int32_t v : m_variableOrder)
        if (v >= 0 && static_cast<size_t>(v) < n)
            seen.insert(v);
    if (seen.size() != n) {
        for (size_t i = 0; i < n; ++i)
            m_variableOrder[i] = static_cast<int32_t>(i);
        m_variableShow.assign(n, true);
    }
}

std::vector<bool> SchemaManager::getShow()
{
    const auto n = static_cast<size_t>(size());
    if (n != m_variableShow.size())
        m_variableShow.assign(n, true);
    return m_variableShow;
}

bool SchemaManager::getShow(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_variableShow.size() && m_variableShow[static_cast<size_t>(i)];
}
