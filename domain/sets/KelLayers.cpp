#include "sets/KelLayers.h"

#include "objects/ScriptObject.h"
#include "sql/KelSqlDriver.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>
#include <string>

namespace {

constinit KelLayers* s_layersMaster = nullptr;

} // namespace

// ---- KelLayer -----------------------------------------------------------------------

KelLayer::KelLayer() = default;

KelLayer::KelLayer(std::string name) : m_layerName(std::move(name))
{
}

KelLayer::~KelLayer() = default;

KelStream* KelLayer::createInstance() const
{
    return new KelLayer();
}

void KelLayer::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelLayer", read);
    KelObject::serialize(stream, read, sized);
    inout(stream, m_layerName, "name", read);
    inout(stream, m_layerId, "ID", read);
    inout(stream, m_layerActive, "Active", read);
    XmlFooter(stream, "KelLayer", read);
    serializeEnd(stream, read, sized, start, size);
}

// ---- KelLayers ----------------------------------------------------------------------

KelLayers::KelLayers() : m_layerCursor(m_layersById.end())
{
    if (!s_layersMaster)
        s_layersMaster = this;
}

KelLayers::KelLayers(const KelLayers& other)
    : KelObject(other), m_layersById(other.m_layersById), m_idByName(other.m_idByName),
      m_layerCursor(m_layersById.end()), m_idCounter(other.m_idCounter)
{
}

KelLayers& KelLayers::operator=(const KelLayers& other)
{
    if (this != &other) {
        KelObject::operator=(other);
        m_layersById = other.m_layersById;
        m_idByName = other.m_idByName;
        m_layerCursor = m_layersById.end();
        m_idCounter = other.m_idCounter;
    }
    return *this;
}

KelLayers::~KelLayers()
{
    if (s_layersMaster == this)
        s_layersMaster = nullptr;
}

KelStream* KelLayers::createInstance() const
{
    return new KelLayers();
}

KelLayers* KelLayers::getMaster(KelLayers* layers)
{
    if (layers)
        s_layersMaster = layers;
    return s_layersMaster;
}

void KelLayers::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelLayers", read);
    KelObject::serialize(stream, read, sized);
    int32_t count = static_cast<int32_t>(m_layersById.size());
    inout(stream, count, "size", read);
    if (read) {
        m_layersById.clear();
        m_idByName.clear();
        for (int32_t i = 0; i < count && stream->good(); ++i) {
            KelLayer layer;
            layer.startChild(*this, "layer", false);
            layer.serialize(stream, true, sized);
            layer.endChild();
            if (!stream->good())
                break;
            m_idByName[layer.m_layerName] = layer.m_layerId;
            m_layersById[layer.m_layerId] = layer;
        }
        m_layerCursor = m_layersById.end();
    } else {
        for (auto& [id, layer] : m_layersById) {
            layer.startChild(*this, "layer", false);
            layer.serialize(stream, false, sized);
            layer.endChild();
        }
    }
    XmlFooter(stream, "KelLayers", read);
    serializeEnd(stream, read, sized, start, size);
}

void KelLayers::createTable(SqlDatabase* db)
{
    try {
        SqlQuery query(db);
        query("CREATE TABLE IF NOT EXISTS TAB_LAYERS(LayerID TEXT PRIMARY KEY, LayerName TEXT UNIQUE NOT NULL, "
              "Active INTEGER );");
    } catch (const std::exception&) {
    }
}

void KelLayers::saveToDB(SqlDatabase* db)
{
    createTable(db);
    SqlQuery query(db);
    query("BEGIN;");
    try {
        query("DELETE FROM TAB_LAYERS");
        for (const auto& [id, layer] : m_layersById)
            query("INSERT INTO TAB_LAYERS(LayerID,LayerName,Active) VALUES(" + KelSqlDriver::quoteText(id) + ","
                  + KelSqlDriver::quoteText(layer.m_layerName) + "," + (layer.m_layerActive ? "1" : "0") + ");");
        query("COMMIT;");
    } catch (...) {
        try {
            SqlQuery rollback(db);
            rollback("ROLLBACK;");
        } catch (const std::exception&) {
        }
        throw;
    }
}

void KelLayers::loadFromDB(SqlDatabase* db)
{
    m_layersById.clear();
    m_idByName.clear();
    m_layerCursor = m_layersById.end();
    m_idCounter = 1;
    try {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT LayerID,LayerName,Active FROM TAB_LAYERS", &result);
        while (!result.empty()) {
            KelLayer layer;
            layer.m_layerId = result.fetchString();
            layer.m_layerName = result.fetchString();
            layer.m_layerActive = result.fetchInteger() != 0;
            m_idByName[layer.m_layerName] = layer.m_layerId;
            const std::string id = layer.m_layerId;
            m_layersById[id] = std::move(layer);
            m_idCounter = std::max(m_idCounter, static_cast<int32_t>(std::stoi(id, nullptr, 10)));
        }
    } catch (const std::exception&) {
    }
    m_layerCursor = m_layersById.end();
}

int32_t KelLayers::size() const
{
    return static_cast<int32_t>(m_layersById.size());
}

bool KelLayers::add(std::string name)
{
    if (name.empty() || m_idByName.count(name))
        return false;
    const std::string id = getUniqueID();
    if (id.empty())
        return false;
    KelLayer layer(name);
    layer.m_layerId = id;
    m_layersById[id] = std::move(layer);
    m_idByName[name] = id;
    return true;
}

bool KelLayers::rename(std::string oldName, std::string newName)
{
    const std::string id = getIDByName(oldName);
    const auto layer = m_layersById.find(id);
    if (m_idByName.count(newName) || layer == m_layersById.end())
        return false;
    m_idByName.erase(layer->second.m_layerName);
    layer->second.m_layerName = newName;
    m_idByName[newName] = id;
    return true;
}

void KelLayers::remove(std::string id)
{
    const auto layer = m_layersById.find(id);
    if (layer == m_layersById.end())
        return;
    m_idByName.erase(layer->second.m_layerName);
    if (m_layerCursor == layer)
        ++m_layerCursor;
    m_layersById.erase(layer);
}

bool KelLayers::isActive(std::string id) const
{
    const auto layer = m_layersById.find(id);
    return layer != m_layersById.end() && layer->second.m_layerActive;
}

void KelLayers::setActiveLayer(std::string id, bool active)
{
    const auto layer = m_layersById.find(id);
    if (layer != m_layersById.end())
        layer->second.m_layerActive = active;
}

bool KelLayers::isUsingLayer() const
{
    for (const auto& [id, layer] : m_layersById)
        if (layer.m_layerActive)
            return true;
    return false;
}

std::string KelLayers::getCurrentLayers() const
{
    std::string ids;
    for (const auto& [id, layer] : m_layersById) {
        if (!layer.m_layerActive)
            continue;
        if (!ids.empty())
            ids += ",";
        ids += id;
    }
    return ids;
}

std::string KelLayers::getIDByName(std::string name) const
{
    const auto entry = m_idByName.find(name);
    return entry == m_idByName.end() ? std::string() : entry->second;
}

std::string KelLayers::getStringIDFromNumber(int32_t n)
{
    const std::string digits = std::to_string(n);
    if (n < 10)
        return "000" + digits;
    if (n < 100)
        return "00" + digits;
    if (n < 1000)
        return "0" + digits;
    return digits;
}

std::string KelLayers::getUniqueID()
{
    for (int32_t a = m_idCounter; a <= 9999; ++a) {
        std::string id = getStringIDFromNumber(a);
        if (!m_layersById.count(id)) {
            m_idCounter = a;
            return id;
        }
    }
    return std::string();
}

void KelLayers::resetIterator()
{
    m_layerCursor = m_layersById.begin();
}

bool KelLayers::getNext(std::string* id, std::string* name, std::string* active)
{
    if (m_layerCursor == m_layersById.end())
        return false;
    const KelLayer& layer = m_layerCursor->second;
    if (id)
        *id = layer.m_layerId;
    if (name)
        *name = layer.m_layerName;
    if (active)
        *active = std::string(1, layer.m_layerActive ? '\1' : '\0');
    ++m_layerCursor;
    return true;
}

bool KelLayers::edit()
{
    ScriptObject sheet;
    sheet.setTitle("Layers");
    sheet.setID("Layers_19_2_2021", false);
    for (const auto& [id, layer] : m_layersById)
        sheet.addProperty(id, layer.m_layerName, layer.m_layerActive, true, -1, true);
    if (!sheet.edit())
        return false;
    for (auto& [id, layer] : m_layersById) {
        bool active = layer.m_layerActive;
        if (sheet.getProperty(id, &active))
            layer.m_layerActive = active;
    }
    return true;
}
