#include "sets/KelSet.h"

#include "objects/KelDeque.h"
#include "objects/KelElement.h"
#include "objects/ScriptObject.h"
#include "sets/KelSetLayersAccess.h"
#include "sets/SetSqlText.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <algorithm>
#include <sstream>

int32_t KelSet::m_displayEngine = 0;

KelSet::KelSet() = default;

KelSet::~KelSet()
{
    delete m_elements;
    m_elements = nullptr;
    clearInfo();
}

// ---- Process-wide settings ------------------------------------------------------------

std::string KelSet::getUserName()
{
    return KelElement::getUserName();
}

void KelSet::setUserName(std::string name)
{
    KelElement::setUserName(std::move(name));
}

int32_t KelSet::getDisplayEngine()
{
    return m_displayEngine;
}

void KelSet::setDisplayEngine(int32_t engine)
{
    m_displayEngine = engine;
}

// ---- Counting and element access --------------------------------------------------------

int32_t KelSet::size()
{
    return m_elements ? m_elements->size() : 0;
}

int32_t KelSet::sizeInfo() const
{
    return static_cast<int32_t>(m_infoRows.size());
}

KelElement* KelSet::getElement(int32_t index)
{
    if (index < 0 || index >= sizeInfo() || !m_elements || index >= m_elements->size())
        return nullptr;
    auto* element = static_cast<KelElement*>(m_elements->getElementAt(index));
    KelSetInfo* row = m_infoRows[static_cast<size_t>(index)];
    element->setKey(row->m_key);
    if (row->m_streamRead || !getDb())
        return element;

    std::stringstream stream;
    getDb()->stdReadBlob(&stream, row->m_key, m_tableName, "Key", "Value");
    if (stream.str().empty()) {
        const std::string outsider = m_tableName + "_Outsider";
        bool hasOutsider = false;
        try {
            hasOutsider = tableExist(outsider);
        } catch (const std::exception&) {
            hasOutsider = false;
        }
        if (hasOutsider)
            getDb()->stdReadBlob(&stream, row->m_key, outsider, "Key", "Value");
    }
    if (!stream.str().empty()) {
        stream.seekg(0);
        element->setSerialMode(1);
        element->serialize(&stream, true, true);
        row->m_streamRead = true;
        element->setModification(false);
        return element;
    }

    const std::string text = "The element " + getNameByIndex(index) + " is corrupted and was removed from the project";
    ScriptObject box;
    box.messageBox("Error", text, 15, 101, "");
    remove(getNameByIndex(index));
    return nullptr;
}

KelElement* KelSet::getElementByName(std::string name)
{
    const int32_t index = findName(std::move(name));
    return index < 0 ? nullptr : getElement(index);
}

KelElement* KelSet::getElementByKey(std::string key)
{
    const int32_t index = findKey(std::move(key));
    return index < 0 ? nullptr : getElement(index);
}

KelElement* KelSet::getUnserializedElement(int32_t index)
{
    return m_elements ? static_cast<KelElement*>(m_elements->getElementAt(index)) : nullptr;
}

bool KelSet::setElement(int32_t index, KelElement* element)
{
    if (index < 0 || index >= size())
        return false;
    element->setModification(true);
    delete m_elements->setElementAt(element, index);
    return true;
}

bool KelSet::setElement(std::string name, KelElement* element)
{
    const int32_t index = findName(std::move(name));
    if (index < 0)
        return false;
    return setElement(index, element);
}

void KelSet::loadAll()
{
    if (!getDb() || !m_elements)
        return;
    // An element found corrupted is removed, and the next one moves into its place.
    int32_t index = 0;
    while (index < size()) {
        const int32_t before = sizeInfo();
        if (!getElement(index) && sizeInfo() < before)
            continue;
        ++index;
    }
}

void KelSet::clear()
{
    if (m_elements)
        m_elements->clearX();
    clearInfo();
}

bool KelSet::isTempElement(int32_t)
{
    return false;
}

// ---- Name and key registry ----------------------------------------------------------------

int32_t KelSet::findName(std::string name)
{
    const auto found = m_nameIndex.find(kel::sets::lowerAscii(name));
    return found == m_nameIndex.end() ? -1 : found->second;
}

int32_t KelSet::findKey(std::string key)
{
    const auto found = m_keyIndex.find(key);
    return found == m_keyIndex.end() ? -1 : found->second;
}

bool KelSet::exist(std::string name)
{
    return findName(std::move(name)) >= 0;
}

bool KelSet::tableExist(std::string name)
{
    SqlQuery query(getDb());
    SqlResult result;
    query("SELECT name FROM sqlite_master WHERE (type='table' OR type = 'view') AND name="
              + kel::sets::sqlText(name) + ";",
          &result);
    return !result.empty();
}

std::string KelSet::getNameByIndex(int32_t index)
{
    if (index < 0 || index >= size() || index >= sizeInfo())
        return "";
    return m_infoRows[static_cast<size_t>(index)]->m_name;
}

std::string KelSet::getKeyByIndex(int32_t index)
{
    if (index < 0 || index >= sizeInfo() || (m_elements && index >= size()))
        return "";
    return m_infoRows[static_cast<size_t>(index)]->m_key;
}

bool KelSet::remove(std::string name)
{
    const int32_t index = findName(std::move(name));
    if (index < 0)
        return false;
    deleteRowAndElement(index);
    reMapInfo();
    return true;
}

bool KelSet::remove(std::vector<int32_t> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    bool allFound = true;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const int32_t index = *it;
        if (index < 0 || index >= sizeInfo()) {
            allFound = false;
            continue;
        }
        deleteRowAndElement(index);
    }
    reMapInfo();
    return allFound;
}

void KelSet::deleteRowAndElement(int32_t index)
{
    delete m_infoRows[static_cast<size_t>(index)];
    m_infoRows.erase(m_infoRows.begin() + index);
    if (m_elements && index < m_elements->size())
        m_elements->removeX(index);
}

// ---- Info rows ------------------------------------------------------------------------------

KelSetInfo* KelSet::getInfoPtr(int32_t index)
{
    return m_infoRows[static_cast<size_t>(index)];
}

KelSetInfo KelSet::getInfo(int32_t index)
{
    if (index < 0 || index >= sizeInfo())
        return KelSetInfo();
    KelSetInfo* row = m_infoRows[static_cast<size_t>(index)];
    KelSetInfo copy(*row);
    row->getValues(&copy.m_values);
    return copy;
}

void KelSet::addInfo(KelSetInfo* row)
{
    if (row->m_layers.empty() && kel::sets::layersInUse())
        row->m_layers = kel::sets::currentLayers();
    m_infoRows.push_back(row);
    const int32_t last = sizeInfo() - 1;
    const std::string lowered = kel::sets::lowerAscii(row->m_name);
    m_nameIndex[lowered] = last;
    m_keyIndex[row->m_key] = last;
    m_newAdded.emplace_back(lowered, row->m_key);
}

bool KelSet::addInfo(KelSetInfo* row, KelElement* element)
{
    if (!m_elements || m_keyIndex.count(row->m_key))
        return false;
    addInfo(row);
    // The element is in memory: its stream is not to be looked for in the database.
    row->setLoaded(true);
    m_elements->add(element);
    element->setRepaintState(true);
    return true;
}

void KelSet::clearInfo()
{
    for (KelSetInfo* row : m_infoRows)
        delete row;
    m_infoRows.clear();
    m_nameIndex.clear();
    m_keyIndex.clear();
}

namespace {

// Refills an index from the rows in order, the later row winning a shared entry. The
// map's nodes are taken out and used again, so that a rebuild of a large set allocates
// little (the storage operations rebuild the maps on every call).
template <class RowText>
void rebuildSetIndex(std::map<std::string, int32_t>& index, size_t rows, RowText textOf)
{
    std::vector<std::map<std::string, int32_t>::node_type> spare;
    spare.reserve(index.size());
    while (!index.empty())
        spare.push_back(index.extract(index.begin()));
    for (size_t i = 0; i < rows; ++i) {
        const int32_t position = static_cast<int32_t>(i);
        if (spare.empty()) {
            std::string text;
            textOf(i, text);
            index[text] = position;
            continue;
        }
        auto node = std::move(spare.back());
        spare.pop_back();
        textOf(i, node.key());
        node.mapped() = position;
        auto result = index.insert(std::move(node));
        if (!result.inserted) {
            result.position->second = position;
            spare.push_back(std::move(result.node));
        }
    }
}

} // namespace

void KelSet::reMapInfo()
{
    rebuildSetIndex(m_nameIndex, m_infoRows.size(), [this](size_t i, std::string& text) {
        text = m_infoRows[i]->m_name;
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    });
    rebuildSetIndex(m_keyIndex, m_infoRows.size(),
                    [this](size_t i, std::string& text) { text = m_infoRows[i]->m_key; });
}

std::vector<std::pair<std::string, std::string>> KelSet::getNewAdded() const
{
    return m_newAdded;
}

void KelSet::clearNewAdded()
{
    m_newAdded.clear();
}

// ---- Hooks with a default -------------------------------------------------------------------

KelSchema KelSet::getSchema()
{
    return KelSchema();
}

int32_t KelSet::getHashingCode(std::string)
{
    return 0;
}

int32_t KelSet::getHashingCode(int32_t)
{
    return 0;
}

std::string KelSet::setCurrentSet(std::string, bool)
{
    return "";
}
