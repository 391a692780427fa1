#include "gisdata/KelGISData.h"

#include "gisdata/KelGISDataSet.h"
#include "readers/DatabaseFileReader.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "sql/SqliteConnection.h"
#include "templates/KelUserFlatFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

const int32_t KelGISData::TYPE_INTERVAL = 0;
const int32_t KelGISData::TYPE_DEPTH = 1;
const int32_t KelGISData::TYPE_POINT = 2;
const int32_t KelGISData::TYPE_OTHER = 99;

namespace {

constexpr double kGisDepthTolerance = 1e-6;

std::string gisLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The kind rules shared by the schema and the database column list.
int32_t gisKindOf(bool hole, bool from, bool to, bool depth, bool x, bool y, bool z)
{
    if (hole && from && to)
        return KelGISData::TYPE_INTERVAL;
    if (hole && depth)
        return KelGISData::TYPE_DEPTH;
    if (x && y && z)
        return KelGISData::TYPE_POINT;
    return -1;
}

bool gisHasExactField(const KelSchema& schema, const std::string& name)
{
    return schema.getIndex(name, true) >= 0;
}

} // namespace

KelGISData::KelGISData(SqlDatabase* db, const KelSchema& schema, std::string* name, bool create)
{
    initialize(db);
    setSchema(schema);
    const std::string base = (name && !name->empty()) ? *name : std::string("GIS");
    if (create) {
        std::string created;
        try {
            created = createTable(base, false);
        } catch (const std::exception&) {
            created.clear();
        }
        m_tableName = created;
        if (name)
            *name = created;
    } else {
        m_tableName = name ? *name : std::string();
    }
    createIndex(false);
}

KelGISData::KelGISData(SqlDatabase* db, std::string name, std::shared_ptr<KelSqlDriver> driver)
{
    initialize(db);
    if (driver)
        m_sqlDriver = std::move(driver);
    m_tableName = std::move(name);
    updateSchema();
    createIndex(false);
}

KelGISData::KelGISData(SqlDatabase* db)
{
    initialize(db);
}

KelGISData::~KelGISData() = default;

void KelGISData::initialize(SqlDatabase* db)
{
    setDb(db);
    modified = false;
    sizeVarName.clear();
    variableSize = false;
    fixedSize = 0;
    rowCursor.reset();
    intervalTables = ColorTables();
    dictionaryTables = ColorTables();
    dictionaryTables.setGlobalDictionary(CadSearchDict());
    dictionaryTables.addTable(ColorTable(true));
    dictionaryTables.setCurrent(0);
    intervalTables.useGlobal(true);
    dictionaryTables.useGlobal(true);
    usingIntervalColor = true;
    importKuff = std::make_unique<KelUserFlatFile>();
    automaticIntervalLength = 3.0;
    useAutomaticIntervalLength = false;
}

void KelGISData::getFixValues(std::vector<KelValue>*) {}

KelStream* KelGISData::createInstance() const
{
    std::string none;
    KelGISData* made = new KelGISData(m_db, m_schema, &none, true);
    return static_cast<KelElement*>(made);
}

void KelGISData::setModification(bool changed)
{
    modified = changed;
    repaint = changed;
}

void KelGISData::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    XmlHeader(stream, "KelGISData", read);
    KelObject::serialize(stream, read, false);
    inout(stream, m_tableName, "tableName", read);
    m_schema.setSerialMode(getSerialMode());
    m_schema.serialize(stream, read, sized);
    // The colour tables live in the project database under this group id.
    int32_t groupId = intervalTables.getGroupID();
    if (!read) {
        if (groupId == -1 && (intervalTables.size() > 0 || dictionaryTables.size() > 0) && m_db)
            groupId = intervalTables.findUniqueGroupID(m_db);
        intervalTables.setGroupID(groupId);
        dictionaryTables.setGroupID(groupId);
    }
    inout(stream, groupId, "SearchColorID", read);
    if (!read && m_db && groupId != -1) {
        intervalTables.clear(m_db);
        dictionaryTables.clear(m_db);
        intervalTables.save(m_db);
        dictionaryTables.save(m_db);
    }
    if (!read && intervalTables.size() == 0 && dictionaryTables.size() == 0) {
        intervalTables.setGroupID(-1);
        dictionaryTables.setGroupID(-1);
    }
    if (read) {
        intervalTables.setGroupID(groupId);
        dictionaryTables.setGroupID(groupId);
        if (m_db && groupId != -1) {
            intervalTables.load(m_db, true);
            dictionaryTables.load(m_db, false);
        }
    }
    bool usingGlobal = intervalTables.isUsingGlobal();
    inout(stream, usingGlobal, "UsingGlobalColor", read);
    intervalTables.useGlobal(usingGlobal);
    dictionaryTables.useGlobal(usingGlobal);
    inout(stream, usingIntervalColor, "UsingInterval", read);
    int32_t currentInterval = intervalTables.getCurrent();
    inout(stream, currentInterval, "currentIntervalTable", read);
    intervalTables.setCurrent(currentInterval);
    inout(stream, sizeVarName, "SphereVariable", read);
    if (!isFinished(stream, read, sized, start, blockSize)) {
        inout(stream, variableSize, "isVariableSize", read);
        inout(stream, fixedSize, "fixedSize", read);
        if (!importKuff)
            importKuff = std::make_unique<KelUserFlatFile>();
        importKuff->setSerialMode(getSerialMode());
        importKuff->serialize(stream, read, sized);
        inout(stream, log, "m_log", read);
        int32_t currentDictionary = dictionaryTables.getCurrent();
        inout(stream, currentDictionary, "currentDictionaryTable", read);
        dictionaryTables.setCurrent(currentDictionary);
        inout(stream, automaticIntervalLength, "automaticIntervalLength", read);
        inout(stream, useAutomaticIntervalLength, "useAutomaticIntervalLength", read);
    }
    if (read)
        setSchema(m_schema);
    XmlFooter(stream, "KelGISData", read);
    serializeEnd(stream, read, sized, start, blockSize);
}

void KelGISData::setSchema(const KelSchema& schema)
{
    KelTable::setSchema(schema);
    const KelSchema colours = getSchemaForSearchColor();
    intervalTables.setSchema(colours);
    dictionaryTables.setSchema(colours);
    if (m_schema.getIndex(sizeVarName, true) >= 0)
        return;
    for (int32_t i = m_schema.size() - 1; i >= 0; --i) {
        if (m_schema.getIsRemovable(i) && m_schema.getDefaultValue(i).getType() != 4) {
            sizeVarName = m_schema.getName(i);
            return;
        }
    }
}

void KelGISData::setSqlDriver(std::shared_ptr<KelSqlDriver> driver)
{
    m_sqlDriver = std::move(driver);
}

void KelGISData::setTableName(std::string name, bool reloadSchema)
{
    m_tableName = std::move(name);
    createIndex(false);
    if (reloadSchema)
        updateSchema();
}

void KelGISData::deleteTable()
{
    try {
        m_sqlDriver->execute("DROP TABLE " + m_tableName);
    } catch (const std::exception&) {
    }
}

KelGISData* KelGISData::copyTable()
{
    auto* copy = new KelGISData(m_db, m_schema, nullptr, false);
    copy->setSqlDriver(m_sqlDriver);
    std::string created;
    try {
        created = copy->createTable(m_tableName, false);
    } catch (const std::exception&) {
        created.clear();
    }
    copy->setTableName(created, false);
    try {
        m_sqlDriver->execute("INSERT INTO " + created + " SELECT * FROM " + m_tableName + ";");
    } catch (const std::exception&) {
    }
    copy->copyDisplay(*this);
    return copy;
}

int32_t KelGISData::findType() const
{
    return gisKindOf(gisHasExactField(m_schema, "HoleName"), gisHasExactField(m_schema, "FromDepth"),
                     gisHasExactField(m_schema, "ToDepth"), gisHasExactField(m_schema, "Depth"),
                     gisHasExactField(m_schema, "x"), gisHasExactField(m_schema, "y"),
                     gisHasExactField(m_schema, "z"));
}

int32_t KelGISData::getTableType(std::string table, SqlDatabase*)
{
    bool hole = false, from = false, to = false, depth = false, x = false, y = false, z = false;
    for (const std::string& column : m_sqlDriver->getTableSchema(table, nullptr, nullptr)) {
        const std::string name = gisLower(column);
        hole = hole || name == "holename";
        from = from || name == "fromdepth";
        to = to || name == "todepth";
        depth = depth || name == "depth";
        x = x || name == "x";
        y = y || name == "y";
        z = z || name == "z";
    }
    return gisKindOf(hole, from, to, depth, x, y, z);
}

int32_t KelGISData::getTableType()
{
    return getTableType(m_tableName, m_db);
}

bool KelGISData::isOrientedStructureTable()
{
    return gisHasExactField(m_schema, "Alpha") && gisHasExactField(m_schema, "Beta") && getTableType() == 1;
}

void KelGISData::setSizeVarName(std::string name)
{
    sizeVarName = std::move(name);
    setRepaintState(true);
}

int32_t KelGISData::getFixedSize()
{
    if (fixedSize != 0)
        return fixedSize;
    int32_t dataType = -1;
    if (KelGISDataSet* set = KelGISDataSet::getMaster(nullptr)) {
        const int32_t index = set->findName(set->findNameFromTableName(m_tableName));
        if (KelGISDataSetInfo* row = set->getGISInfo(index))
            dataType = row->DataType;
    }
    if (dataType == KelGISDataSet::DATA_LITHOLOGY)
        fixedSize = 3;
    else
        fixedSize = findType() == TYPE_POINT ? 2 : 6;
    return fixedSize;
}

void KelGISData::setAutomaticIntervalLength(double length)
{
    automaticIntervalLength = length;
    modified = true;
}

void KelGISData::setUseAutomaticIntervalLength(bool use)
{
    useAutomaticIntervalLength = use;
    modified = true;
}

std::string KelGISData::sqlText(const std::string& text)
{
    return KelSqlDriver::quoteText(text);
}

std::string KelGISData::sqlNumber(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// ---- Schema from the columns and indexes ------------------------------------------------

namespace {

// The declared type as a storage class: exact words first, then the database's own
// affinity rules, so that VARCHAR, FLOAT or BIGINT columns keep a field.
std::string gisStorageClass(const std::string& declared)
{
    static const char* exact[] = {"TEXT", "INTEGER", "BOOL", "BOOLEAN", "REAL", "DOUBLE", "BLOB"};
    for (const char* word : exact)
        if (declared == word)
            return declared;
    const std::string upper = [&] {
        std::string u = declared;
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }();
    if (upper.find("INT") != std::string::npos)
        return "INTEGER";
    if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
        upper.find("TEXT") != std::string::npos)
        return "TEXT";
    if (upper.find("BLOB") != std::string::npos)
        return "BLOB";
    if (upper.find("REAL") != std::string::npos || upper.find("FLOA") != std::string::npos ||
        upper.find("DOUB") != std::string::npos || upper.find("NUM") != std::string::npos ||
        upper.find("DEC") != std::string::npos)
        return "REAL";
    return std::string();
}

bool gisUsableDefault(const std::string& declared, bool text)
{
    const std::string lower = gisLower(declared);
    if (lower.find("null") != std::string::npos)
        return false;
    return text ? lower != "''" : !declared.empty();
}

} // namespace

void KelGISData::updateSchema()
{
    KelSchema previous = m_schema;
    std::vector<std::string> types, defaults;
    std::vector<std::string> names;
    try {
        names = m_sqlDriver->getTableSchema(m_tableName, &types, &defaults);
        if (names.empty() && !m_sqlDriver->tableExist(m_tableName) &&
            m_tableName.find("temp_") != std::string::npos && m_tableName.size() > 5) {
            const std::string other = m_tableName.substr(5);
            if (m_sqlDriver->tableExist(other)) {
                m_tableName = other;
                names = m_sqlDriver->getTableSchema(m_tableName, &types, &defaults);
            }
        }
    } catch (...) {
        m_schema = previous; // a failed read leaves the schema as it was
        throw;
    }
    KelSchema rebuilt;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string kind = gisStorageClass(i < types.size() ? types[i] : std::string());
        const std::string declared = i < defaults.size() ? defaults[i] : std::string("<NULL>");
        KelSchema::field base;
        base.name = name;
        base.caption = name;
        base.defaultValue = KelValue(0.0);
        base.isModifiable = true;
        base.isRemovable = true;
        const int32_t old = previous.getIndex(name, true);
        const bool known = old >= 0;
        if (known) {
            const KelSchema::field was = previous.getField(old);
            base.defaultValue = was.defaultValue;
            base.missingValue = was.missingValue;
            base.nbDecimals = was.nbDecimals;
            base.width = was.width;
            base.useCapping = was.useCapping;
            base.cappingLevel = was.cappingLevel;
            base.caption = was.caption;
            base.isModifiable = was.isModifiable;
            base.isRemovable = was.isRemovable;
            base.show = was.show;
            base.isBlob = was.isBlob;
            base.textSize = was.textSize;
            base.isDate = was.isDate;
        }
        KelSchema::field made = base;
        made.useCapping = false;
        if (kind == "TEXT") {
            made.defaultValue = KelValue(gisUsableDefault(declared, true) ? declared
                                                                          : base.defaultValue.getString());
            if (name == "HoleName" || name == "SampleNumber") {
                const bool keepFlags = name == "SampleNumber" && known;
                made.isModifiable = keepFlags && base.isModifiable;
                made.isRemovable = keepFlags && base.isRemovable;
                made.missingValue = -1;
                made.nbDecimals = 2;
                made.width = 6;
                made.textSize = 30;
                made.isDate = false;
            } else if (!known) {
                made.missingValue = -1;
                made.nbDecimals = 2;
                made.width = 6;
                made.textSize = 30;
                made.isDate = false;
            }
        } else if (kind == "INTEGER" || kind == "BOOL" || kind == "BOOLEAN") {
            if (name == "idx")
                continue;
            if (gisUsableDefault(declared, false)) {
                const int type = base.defaultValue.getType();
                if (type == 2)
                    made.defaultValue = KelValue(static_cast<int32_t>(std::atol(declared.c_str())));
                else if (type == 1)
                    made.defaultValue = KelValue(std::atol(declared.c_str()) != 0);
                else
                    made.defaultValue = KelValue(std::atof(declared.c_str()));
            } else if (base.defaultValue.getType() == 4) {
                made.defaultValue = KelValue(0.0);
            }
            if (name == "Level") {
                made.isModifiable = false;
                made.isRemovable = false;
                made.missingValue = 0;
            }
            if (!made.isBlob) {
                made.nbDecimals = 2;
                made.width = 6;
            }
        } else if (kind == "REAL" || kind == "DOUBLE") {
            made.defaultValue = KelValue(gisUsableDefault(declared, false) ? std::atof(declared.c_str())
                                                                           : base.defaultValue.getNumber());
            made.isBlob = false;
            if (name == "FromDepth" || name == "ToDepth" || name == "Depth") {
                made.isModifiable = false;
                made.isRemovable = false;
            }
            if (known) {
                made.useCapping = base.useCapping;
                made.cappingLevel = base.cappingLevel;
            }
        } else if (kind == "BLOB") {
            made.isBlob = true;
        } else {
            continue;
        }
        rebuilt.addField(made);
    }
    for (int32_t i = 0; i < previous.size(); ++i) {
        if (!previous.getIsCalculated(i))
            continue;
        std::string message;
        const std::string formula = previous.getFormula(i);
        if (formula.empty() || rebuilt.validateFormula(formula, &message, {"length"}))
            rebuilt.addField(previous.getField(i));
    }
    rebuilt.setOrder(previous.getOrder());
    const bool changed = rebuilt.getStream() != previous.getStream();
    setSchema(rebuilt);
    if (changed)
        modified = true;
}

void KelGISData::updateSchema(const KelSchema& schema)
{
    KelSchema next = schema;
    if (next.getStream() == m_schema.getStream())
        return;
    bool added = false;
    for (int32_t i = 0; i < next.size(); ++i) {
        if (next.getIsCalculated(i))
            continue;
        const int32_t old = m_schema.getIndex(next.getName(i), true);
        if (old < 0 || m_schema.getIsCalculated(old)) {
            m_sqlDriver->alterTableAdd(m_tableName, next.getField(i));
            added = true;
        }
    }
    bool rebuild = false;
    for (int32_t i = 0; i < m_schema.size() && !rebuild; ++i) {
        const int32_t now = next.getIndex(m_schema.getName(i), true);
        rebuild = now < 0 || (!m_schema.getIsCalculated(i) && next.getIsCalculated(now));
    }
    const KelSchema previous = m_schema;
    m_schema = next;
    if (rebuild) {
        if (!removeColumn(isVariableExist("idx"))) {
            m_schema = previous; // the old table is still in place
            if (added)
                modified = true;
            return;
        }
        createIndex(false);
    }
    if (added || rebuild)
        modified = true;
}

void KelGISData::createCustomIndex(std::string column)
{
    try {
        m_sqlDriver->execute("CREATE INDEX IF NOT EXISTS 'INDEX_" + m_tableName + "_" + column + "' ON " +
                             m_tableName + "(" + column + " ASC);");
    } catch (const std::exception&) {
    }
}

void KelGISData::createIndex(bool rebuild)
{
    if (m_tableName.empty() || !m_sqlDriver)
        return;
    auto make = [&](const std::string& suffix, const std::string& column, bool unique) {
        // The driver takes plain column names; an index is ascending by default.
        m_sqlDriver->createIndex("INDEX_" + m_tableName + "_" + suffix, column, m_tableName, unique);
    };
    if (gisHasExactField(m_schema, "FromDepth"))
        make("FromDepth", "FromDepth", false);
    if (gisHasExactField(m_schema, "ToDepth"))
        make("ToDepth", "ToDepth", false);
    if (gisHasExactField(m_schema, "HoleName"))
        make("HoleName", "HoleName", rebuild);
    if (gisHasExactField(m_schema, "Depth"))
        make("Depth", "Depth", false);
    if (m_schema.getIndex("x", false) >= 0 && m_schema.getIndex("y", false) >= 0 &&
        m_schema.getIndex("z", false) >= 0) {
        make("x", "x", false);
        make("y", "y", false);
        make("z", "z", false);
    }
    if (gisHasExactField(m_schema, "SampleNumber"))
        make("SampleNumber", "SampleNumber", false);
}
