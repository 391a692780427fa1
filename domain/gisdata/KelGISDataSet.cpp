#include "gisdata/KelGISDataSet.h"

#include "constants/DomainConstants.h"
#include "gisdata/KelDrillHoleSource.h"
#include "gisdata/KelDrillHoleTrace.h"
#include "gisdata/KelGISData.h"
#include "objects/KelDeque.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "templates/KelUserFlatFile.h"

#include <ctime>
#include <exception>
#include <sstream>

const int32_t KelGISDataSet::DATA_ASSAYS = 1;
const int32_t KelGISDataSet::DATA_LITHOLOGY = 2;
const int32_t KelGISDataSet::DATA_STRUCTURE = 3;
const int32_t KelGISDataSet::DATA_PICTURE = 4;
const int32_t KelGISDataSet::DATA_ALTERATIONS = 5;
const int32_t KelGISDataSet::DATA_MINERALIZATIONS = 6;
const int32_t KelGISDataSet::DATA_RQDS = 7;
const int32_t KelGISDataSet::DATA_COLLARS = 8;
const int32_t KelGISDataSet::DATA_DEVIATIONS = 9;
const int32_t KelGISDataSet::DATA_QAQC_DUPLICATE = 10;
const int32_t KelGISDataSet::DATA_QAQC_STANDARD = 11;
const int32_t KelGISDataSet::DATA_QAQC_BLANK = 12;
const int32_t KelGISDataSet::DATA_QAQC_STANDARD_NOMINAL = 13;
const int32_t KelGISDataSet::DATA_QAQC_BLANK_NOMINAL = 14;
const int32_t KelGISDataSet::DATA_QAQC_STANDARD_ERROR = 15;
const int32_t KelGISDataSet::DATA_WEDGE = 16;
const int32_t KelGISDataSet::DATA_CERTIFICATE = 17;
const int32_t KelGISDataSet::DATA_CERTIFICATE_DETECTION_LIMIT = 18;
const int32_t KelGISDataSet::DATA_COREBOX = 19;
const int32_t KelGISDataSet::DATA_CUSTOM = 50;
const int32_t KelGISDataSet::DATA_FIXED_MIN = 1;
const int32_t KelGISDataSet::DATA_FIXED_MAX = 9;
const int32_t KelGISDataSet::DATA_QAQC_MIN = 10;
const int32_t KelGISDataSet::DATA_QAQC_MAX = 15;
const int32_t KelGISDataSet::DISPLAY_MARKER = 0;
const int32_t KelGISDataSet::DISPLAY_INTERVAL = 1;
const int32_t KelGISDataSet::DISPLAY_SPHERE = 2;
const int32_t KelGISDataSet::DISPLAY_ANGLE = 3;

namespace {

constinit KelGISDataSet* s_gisMaster = nullptr;

std::string gisSetLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

KelStream* gisAsStream(KelGISData* table)
{
    return static_cast<KelStream*>(static_cast<KelElement*>(table));
}

KelGISData* gisFromStream(KelStream* stream)
{
    return stream ? static_cast<KelGISData*>(static_cast<KelElement*>(stream)) : nullptr;
}

} // namespace

KelGISDataSet::KelGISDataSet() : importKuff(std::make_unique<KelUserFlatFile>())
{
    type = 114;
    m_tableName = ZRM_SET_GIS;
    if (!s_gisMaster)
        s_gisMaster = this;
}

KelGISDataSet::~KelGISDataSet()
{
    if (s_gisMaster == this)
        s_gisMaster = nullptr;
}

KelGISDataSet* KelGISDataSet::getMaster(KelGISDataSet* set)
{
    if (set)
        s_gisMaster = set;
    return s_gisMaster;
}

KelStream* KelGISDataSet::createInstance() const
{
    return new KelGISDataSet();
}

KelGISDataSetInfo* KelGISDataSet::createInfo()
{
    return new KelGISDataSetInfo();
}

KelSchema KelGISDataSet::getSchema()
{
    return KelGISDataSetInfo();
}

KelGISData* KelGISDataSet::makePrototype()
{
    return new KelGISData(getDb());
}

KelGISDataSetInfo* KelGISDataSet::getGISInfo(int32_t index)
{
    if (index < 0 || index >= sizeInfo())
        return nullptr;
    return static_cast<KelGISDataSetInfo*>(m_infoRows[static_cast<size_t>(index)]);
}

KelGISData* KelGISDataSet::getTable(int32_t index)
{
    return gisFromStream(static_cast<KelStream*>(getElement(index)));
}

KelGISData* KelGISDataSet::getTable(std::string name)
{
    const int32_t index = findName(std::move(name));
    return index < 0 ? nullptr : getTable(index);
}

// ---- Rows ------------------------------------------------------------------------------------

bool KelGISDataSet::getNextInfo(std::string* name, std::string* comment, int32_t* size, std::string* date,
                                int32_t* type, std::string* key, int32_t* dataType)
{
    KelGISDataSetInfo* row = getGISInfo(infoIterator);
    if (!row)
        return false;
    if (name)
        *name = row->m_name;
    if (comment)
        *comment = row->m_comment;
    if (size)
        *size = row->m_elementSize;
    if (date)
        *date = getDate(row->m_timeStamp);
    if (type)
        *type = row->m_type;
    if (key)
        *key = row->m_key;
    if (dataType)
        *dataType = row->DataType;
    ++infoIterator;
    return true;
}

bool KelGISDataSet::getStringInfo(int32_t index, std::string* name, std::string* comment, std::string* tableName)
{
    KelGISDataSetInfo* row = getGISInfo(index);
    if (!row)
        return false;
    if (name)
        *name = row->m_name;
    if (comment)
        *comment = row->m_comment;
    if (tableName)
        *tableName = row->m_tableName;
    return true;
}

// ---- Adding ----------------------------------------------------------------------------------

void KelGISDataSet::add(KelGISData* table, std::string* tableName, std::string* name, std::string key,
                        int32_t* type, int32_t* display, int32_t dataType)
{
    if (!table || !tableName)
        return;
    if (!findNameFromTableName(*tableName).empty())
        return;
    table->addToLog("Table Created", false);
    KelGISDataSetInfo* row = createInfo();
    if (!m_elements)
        m_elements = new KelDeque(gisAsStream(makePrototype()));
    m_elements->add(gisAsStream(table));

    const std::string base = normString(name ? *name : *tableName, true);
    std::string candidate = base;
    for (int32_t n = 1; findName(candidate) >= 0; ++n)
        candidate = base + "_" + std::to_string(n);

    row->m_elementSize = 0;
    row->m_timeStamp = static_cast<long long>(std::time(nullptr));
    row->m_name = candidate;
    row->m_tableName = gisSetLower(*tableName);
    if (name)
        *name = candidate;
    row->m_elementSize = table->size("");
    row->m_key = key.empty() ? makekey(*row) : key;
    row->m_type = type ? *type : table->findType();
    row->m_display = display ? *display : DISPLAY_INTERVAL;
    row->displayThickmarks = false;
    row->DataType = dataType;
    row->setLoaded(true);
    addInfo(row);
    table->setKey(row->m_key);
    setToCurrentLayer(sizeInfo() - 1);
}

// ---- Lookups ---------------------------------------------------------------------------------

std::string KelGISDataSet::findNameFromDataType(int32_t dataType)
{
    const int32_t index = findIndexFromDataType(dataType);
    return index < 0 ? std::string() : getGISInfo(index)->m_name;
}

int32_t KelGISDataSet::findIndexFromDataType(int32_t dataType)
{
    for (int32_t i = 0; i < sizeInfo(); ++i)
        if (getGISInfo(i)->DataType == dataType)
            return i;
    return -1;
}

std::string KelGISDataSet::findNameFromTableName(std::string tableName)
{
    const std::string wanted = gisSetLower(tableName);
    for (int32_t i = 0; i < sizeInfo(); ++i)
        if (gisSetLower(getGISInfo(i)->m_tableName) == wanted)
            return getGISInfo(i)->m_name;
    return std::string();
}

std::string KelGISDataSet::getNameByTableName(std::string tableName)
{
    if (!getDb())
        return std::string();
    try {
        SqlQuery query(getDb());
        SqlResult result;
        query("SELECT Name FROM " + m_tableName + " WHERE m_tableName = " +
                  KelSqlDriver::quoteText(gisSetLower(tableName)),
              &result);
        return result.empty() ? std::string() : result.fetch();
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string KelGISDataSet::getTableNameFromName(std::string name)
{
    KelGISData* table = getTable(std::move(name));
    return table ? table->getTableName() : std::string();
}

int32_t KelGISDataSet::getTableType(std::string name)
{
    const int32_t index = findName(std::move(name));
    return index < 0 ? -1 : getGISInfo(index)->m_type;
}

int32_t KelGISDataSet::getDataType(std::string name)
{
    const int32_t index = findName(name);
    if (index < 0 || !getElement(index))
        return -1;
    // Reading the stream may have removed a corrupted element and moved the rows.
    const int32_t now = findName(name);
    return now < 0 ? -1 : getGISInfo(now)->DataType;
}

int32_t KelGISDataSet::getShowFromDataType(int32_t dataType)
{
    return getShow(findIndexFromDataType(dataType));
}

bool KelGISDataSet::isInCurrentLayer(int32_t index)
{
    KelGISDataSetInfo* row = getGISInfo(index);
    if (row && row->DataType == DATA_CUSTOM)
        return KelSet::isInCurrentLayer(index);
    return true;
}

// ---- Changing rows ---------------------------------------------------------------------------

void KelGISDataSet::setDataType(std::string name, int32_t dataType)
{
    for (int32_t i = 0; i < sizeInfo(); ++i) {
        const std::string other = getGISInfo(i)->m_name;
        if (getDataType(other) == dataType) {
            const int32_t at = findName(other);
            if (at >= 0)
                getGISInfo(at)->DataType = DATA_CUSTOM;
        }
    }
    const int32_t index = findName(std::move(name));
    if (index >= 0)
        getGISInfo(index)->DataType = dataType;
}

void KelGISDataSet::setTableName(std::string name, std::string tableName)
{
    const int32_t index = findName(std::move(name));
    if (index >= 0)
        getGISInfo(index)->m_tableName = std::move(tableName);
}

bool KelGISDataSet::getDisplay(std::string name, int32_t* show, int32_t* display, bool* thickmarks,
                               int32_t* rendering, int32_t* transparency)
{
    const int32_t index = findName(std::move(name));
    if (index < 0)
        return false;
    KelGISDataSetInfo* row = getGISInfo(index);
    if (show)
        *show = row->m_show;
    if (display)
        *display = row->m_display;
    if (thickmarks)
        *thickmarks = row->displayThickmarks;
    if (rendering)
        *rendering = row->m_rendering;
    if (transparency)
        *transparency = row->m_transparency;
    return true;
}

void KelGISDataSet::setDisplay(std::string name, int32_t* display, int32_t* show, bool* thickmarks,
                               int32_t* rendering, int32_t* transparency)
{
    const int32_t index = findName(std::move(name));
    if (index < 0)
        return;
    KelGISDataSetInfo* row = getGISInfo(index);
    if (display)
        row->m_display = *display;
    if (show)
        row->m_show = *show;
    if (thickmarks)
        row->displayThickmarks = *thickmarks;
    if (rendering)
        row->m_rendering = *rendering;
    if (transparency)
        row->m_transparency = *transparency;
}

void KelGISDataSet::updateData(std::string name)
{
    const int32_t index = findName(name);
    if (index < 0)
        return;
    KelGISData* table = getTable(index);
    const int32_t now = findName(name);
    if (!table || now < 0)
        return;
    KelGISDataSetInfo* row = getGISInfo(now);
    row->m_elementSize = table->size("");
    row->m_type = table->findType();
    if (row->m_type != KelGISData::TYPE_DEPTH && row->m_display == DISPLAY_ANGLE)
        row->m_display = DISPLAY_MARKER;
}

void KelGISDataSet::updateDataSize(bool onlyMarked)
{
    for (int32_t i = 0; i < sizeInfo(); ++i) {
        KelGISDataSetInfo* row = getGISInfo(i);
        if (onlyMarked && !row->m_loaded)
            continue;
        KelGISData* table = getTable(i);
        if (table && i < sizeInfo() && getGISInfo(i) == row)
            row->m_elementSize = table->size("");
    }
}

// ---- Lists -----------------------------------------------------------------------------------

std::vector<std::string> KelGISDataSet::getAllTables()
{
    std::vector<std::string> tables;
    for (const std::string& name : KelSet::getAllNames()) {
        KelGISData* table = getTable(name);
        if (table)
            tables.push_back(table->getTableName());
    }
    return tables;
}

namespace {

template <class Keep>
std::vector<std::string> gisNamesOfTypes(KelGISDataSet& set, const std::vector<std::string>& names, Keep keep)
{
    std::vector<std::string> kept;
    for (const std::string& name : names)
        if (keep(set.getDataType(name)))
            kept.push_back(name);
    return kept;
}

} // namespace

std::vector<std::string> KelGISDataSet::getFixedTable()
{
    return gisNamesOfTypes(*this, KelSet::getAllNames(),
                           [](int32_t type) { return type >= DATA_FIXED_MIN && type <= DATA_FIXED_MAX; });
}

std::vector<std::string> KelGISDataSet::getQAQCTable()
{
    return gisNamesOfTypes(*this, KelSet::getAllNames(), [](int32_t type) {
        return (type >= DATA_QAQC_MIN && type <= DATA_QAQC_MAX) || type == DATA_CERTIFICATE ||
               type == DATA_CERTIFICATE_DETECTION_LIMIT;
    });
}

std::vector<std::string> KelGISDataSet::getCustomTable()
{
    return gisNamesOfTypes(*this, KelSet::getAllNames(), [](int32_t type) { return type == DATA_CUSTOM; });
}

// ---- Drill holes -----------------------------------------------------------------------------

bool KelGISDataSet::loadTrace(std::string holeName, KelDrillHoleTrace* trace, bool onlyVisible)
{
    if (trace)
        trace->clear();
    KelDrillHoleSource* source = KelDrillHoleSource::getCurrent();
    if (!source)
        return false;
    const bool loaded = source->load(holeName, onlyVisible, false, nullptr);
    if (trace)
        *trace = source->getTrace();
    return loaded;
}

std::vector<std::string> KelGISDataSet::loadHoleNames()
{
    std::vector<std::string> names;
    KelGISData* collars = getTable(findNameFromDataType(DATA_COLLARS));
    if (!collars)
        return names;
    try {
        auto result = collars->getSqlDriver()->query("SELECT HoleName FROM " + collars->getTableName() +
                                                     " ORDER BY HoleName");
        while (result && !result->empty())
            names.push_back(result->fetchString());
    } catch (const std::exception&) {
    }
    return names;
}

// ---- Persistence -----------------------------------------------------------------------------

void KelGISDataSet::loadFromDB(SqlDatabase* db)
{
    setDb(db);
    const bool outsider = m_tableName.find("_Outsider") != std::string::npos;
    if (!outsider) {
        clear();
        catalogueUnread = false;
        clean();
    }
    KelGISDataSetInfo prototype;
    std::vector<std::string> names;
    prototype.getNames(&names, 0);
    std::vector<KelValue> defaults;
    prototype.getValues(&defaults);
    verifyIntegrity(names, defaults, m_tableName);

    SqlResult result;
    bool present = false;
    if (!selectCatalogue(m_tableName, names, &result, &present)) {
        // A missing catalogue is an empty set; one that is there but unreadable must not
        // be replaced by an empty one at the next save.
        if (present)
            catalogueUnread = true;
        if (!outsider)
            loadFromDBOutsider(db);
        return;
    }
    try {
        while (!result.empty()) {
            KelGISDataSetInfo* row = createInfo();
            std::vector<KelValue> values;
            row->getValues(&values);
            fetchCatalogueValues(result, values);
            row->setValues(values);
            std::string bound = row->m_tableName;
            auto* table = new KelGISData(db, KelSchema(), &bound, false);
            row->m_elementSize = table->size("");
            const bool known = !findNameFromTableName(row->m_tableName).empty() || findKey(row->m_key) >= 0;
            if (m_elements && known) {
                delete table;
                delete row;
                continue;
            }
            if (!m_elements)
                m_elements = new KelDeque(gisAsStream(makePrototype()));
            addInfo(row);
            row->setLoaded(false);
            m_elements->add(gisAsStream(table));
            table->setRepaintState(true);
        }
    } catch (const std::exception&) {
        if (!outsider) {
            clear();
            catalogueUnread = true;
        }
    }
    if (!outsider)
        loadFromDBOutsider(db);
}

void KelGISDataSet::saveToDB(SqlDatabase* db)
{
    if (catalogueUnread) {
        error = "The set " + m_tableName + " could not be read from the project; it is not saved.";
        return;
    }
    KelSet::saveToDB(db);
}

bool KelGISDataSet::updateDB(std::string key)
{
    if (catalogueUnread) {
        error = "The set " + m_tableName + " could not be read from the project; it is not saved.";
        return false;
    }
    return KelSet::updateDB(std::move(key));
}

void KelGISDataSet::saveElement(std::string key)
{
    const int32_t count = m_elements ? m_elements->size() : 0;
    for (int32_t i = 0; i < count && i < sizeInfo(); ++i) {
        KelGISDataSetInfo* row = getGISInfo(i);
        if (key.empty() || key == row->m_key) {
            auto* element = static_cast<KelElement*>(m_elements->getElementAt(i));
            if (element && element->isModified() && getDb()) {
                std::stringstream stream;
                element->setSerialMode(1);
                element->serialize(&stream, false, true);
                getDb()->stdWriteBlob(stream, row->m_key, m_tableName, "Key", "Value");
            }
        }
        setProgressValue(750 + static_cast<int32_t>(250.0 * i / count));
    }
}

void KelGISDataSet::clean()
{
    if (!getDb())
        return;
    // The underscore is escaped: "gis_%" alone would also take tables such as gisx1.
    const std::string select = std::string("SELECT LOWER(tbl_name) as tbl FROM sqlite_master WHERE tbl LIKE "
                                           "'gis\\_%' ESCAPE '\\' AND type = 'table'"
                                           " AND (tbl NOT IN (SELECT LOWER(m_tableName) FROM ") +
                               ZRM_SET_GIS + "))";
    std::vector<std::string> orphans;
    try {
        SqlQuery query(getDb());
        SqlResult result;
        query(select, &result);
        while (!result.empty())
            orphans.push_back(result.fetch());
        for (const std::string& name : orphans) {
            SqlQuery drop(getDb());
            drop("DROP TABLE " + KelSqlDriver::quoteIdentifier(name));
        }
    } catch (const std::exception&) {
    }
}
