#include "drillholes/KelLoggerTableSet.h"

#include "constants/DomainConstants.h"
#include "drillholes/KelLoggerDictionary.h"
#include "drillholes/LoggingSchemas.h"
#include "gisdata/KelGISData.h"
#include "objects/KelElement.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "sql/SqlDriverGenerator.h"
#include "util/Util.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

KelLoggerTableSet* loggerMaster = nullptr;

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string holeLiteral(const std::string& name)
{
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string bracketed(const std::string& name)
{
    std::string out = "[";
    for (char c : name)
        out += c == ']' ? std::string("]]") : std::string(1, c);
    return out + "]";
}

// Rolls the driver's transaction back unless it was committed.
class DriverTransaction {
public:
    explicit DriverTransaction(KelSqlDriver& driver) : m_driver(driver) { m_driver.begin(); }
    ~DriverTransaction()
    {
        if (!m_done) {
            try {
                m_driver.execute("ROLLBACK;");
            } catch (const std::exception&) {
            }
        }
    }
    void commit()
    {
        m_driver.commit();
        m_done = true;
    }

private:
    KelSqlDriver& m_driver;
    bool m_done = false;
};

} // namespace

// ---- Rows --------------------------------------------------------------------------------------

KelLoggerSetInfo::KelLoggerSetInfo()
{
    createSchema();
}

KelStream* KelLoggerSetInfo::createInstance() const
{
    return new KelLoggerSetInfo();
}

void KelLoggerSetInfo::getValues(std::vector<KelValue>* values)
{
    KelGISDataSetInfo::getValues(values);
    values->emplace_back(isQuickAccess);
}

void KelLoggerSetInfo::setValues(std::vector<KelValue> values)
{
    KelGISDataSetInfo::setValues(values);
    if (!values.empty() && values.back().isBool())
        isQuickAccess = values.back().getNumber() != 0;
}

void KelLoggerSetInfo::createSchema()
{
    KelGISDataSetInfo::createSchema();
    addField("isQuickAccess", false, true, true, false, "", -1.0, 2, 6);
}

// ---- Instance and connection ----------------------------------------------------------------

KelLoggerTableSet::KelLoggerTableSet()
{
    type = 123;
    m_tableName = ZRM_SET_LOGGER;
    if (!loggerMaster)
        loggerMaster = this;
    resetSqlDriver();
}

KelLoggerTableSet::~KelLoggerTableSet()
{
    if (loggerMaster == this)
        loggerMaster = nullptr;
}

KelLoggerTableSet* KelLoggerTableSet::getMaster(KelLoggerTableSet* set)
{
    if (set)
        loggerMaster = set;
    return loggerMaster;
}

KelSchema KelLoggerTableSet::getSchema()
{
    return KelLoggerSetInfo();
}

KelGISDataSetInfo* KelLoggerTableSet::createInfo()
{
    return new KelLoggerSetInfo();
}

void KelLoggerTableSet::setSqlDriverProperties(ScriptObject properties)
{
    driverProperties = properties;
    createSqlDriver();
}

bool KelLoggerTableSet::isSqlDriverPropertiesChanged(ScriptObject& properties)
{
    return properties.getHashCode(0) != driverProperties.getHashCode(0);
}

void KelLoggerTableSet::resetSqlDriver()
{
    SqlDriverGenerator generator;
    driverProperties = generator.getDefaultProperties(true, true);
    driverProperties.setTitle("Logger Database Connection");
    createSqlDriver();
}

void KelLoggerTableSet::createSqlDriver()
{
    ScriptObject resolved = driverProperties;
    std::string file;
    if (resolved.getProperty("File", &file) && !file.empty())
        resolved.setProperty("File", getRealPathFromRelativePath(file));
    SqlDriverGenerator generator;
    sqlDriver = generator.createShared(resolved, getDb());
}

void KelLoggerTableSet::setSqlDriver(KelGISData* table)
{
    if (table)
        table->setSqlDriver(sqlDriver);
}

bool KelLoggerTableSet::isConnected(bool* isAccess, std::string* driverName)
{
    if (!sqlDriver)
        return false;
    if (isAccess)
        *isAccess = sqlDriver->isAccessDriver(driverName);
    return sqlDriver->isConnected();
}

std::string KelLoggerTableSet::getRealPathFromRelativePath(const std::string& path) const
{
    std::string generic = path;
    for (char& c : generic)
        if (c == '\\')
            c = '/';
    const std::filesystem::path given(generic);
    if (given.is_absolute())
        return path;
    const std::filesystem::path folder = std::filesystem::path(getFileName()).parent_path();
    if (folder.empty())
        return generic;
    return (folder / given).lexically_normal().generic_string();
}

// ---- Tables ----------------------------------------------------------------------------------

KelGISData* KelLoggerTableSet::tableAt(int32_t index)
{
    return dynamic_cast<KelGISData*>(getElement(index));
}

KelLoggerSetInfo* KelLoggerTableSet::loggerRow(const std::string& name)
{
    const int32_t index = getIndexByName(name);
    return index >= 0 ? dynamic_cast<KelLoggerSetInfo*>(getInfoPtr(index)) : nullptr;
}

long KelLoggerTableSet::getTableTypeAndFolderFromName(std::string* name)
{
    const std::string lower = lowerCase(*name);
    const std::string base = lower.rfind("log_", 0) == 0 ? name->substr(4) : *name;
    struct Rule {
        const char* word;
        int32_t dataType;
        bool qaqc;
    };
    const Rule rules[] = {
        {"assays", DATA_ASSAYS, false},
        {"collars", DATA_COLLARS, false},
        {"deviations", DATA_DEVIATIONS, false},
        {"lithology", DATA_LITHOLOGY, false},
        {"image", DATA_PICTURE, false},
        {"alteration", DATA_ALTERATIONS, false},
        {"mineralization", DATA_MINERALIZATIONS, false},
        {"rqds", DATA_RQDS, false},
        {"structure", DATA_STRUCTURE, false},
        {"wedge", DATA_WEDGE, false},
        {"duplicate", DATA_QAQC_DUPLICATE, true},
        {"certificatedetectionlimit", DATA_CERTIFICATE_DETECTION_LIMIT, true},
        {"nominal_blank", DATA_QAQC_BLANK_NOMINAL, true},
        {"experimental_blank", DATA_QAQC_BLANK, true},
        {"standard_error", DATA_QAQC_STANDARD_ERROR, true},
        {"nominal_standard", DATA_QAQC_STANDARD_NOMINAL, true},
        {"standard", DATA_QAQC_STANDARD, true},
        {"certificate", DATA_CERTIFICATE, true},
    };
    for (const Rule& rule : rules) {
        if (lower.find(rule.word) != std::string::npos && findIndexFromDataType(rule.dataType) == -1) {
            *name = rule.qaqc ? "QAQC/" + base : base;
            return rule.dataType;
        }
    }
    *name = base;
    return DATA_CUSTOM;
}

void KelLoggerTableSet::connectToTables(const std::vector<std::string>& names)
{
    for (const std::string& tableName : names) {
        auto* table = new KelGISData(getDb(), tableName, sqlDriver);
        std::string setName = tableName;
        const long dataType = getTableTypeAndFolderFromName(&setName);
        std::string name = tableName;
        const int32_t before = sizeInfo();
        add(table, &name, &setName, "", nullptr, nullptr, static_cast<int32_t>(dataType));
        if (sizeInfo() == before)
            delete table;
    }
}

void KelLoggerTableSet::add(KelGISData* table, std::string* tableName, std::string* name, std::string key,
                            int32_t* kind, int32_t* display, int32_t dataType)
{
    table->setSqlDriver(sqlDriver);
    table->setRepaintState(true);
    KelGISDataSet::add(table, tableName, name, std::move(key), kind, display, dataType);
    int32_t hidden = 1;
    setDisplay(*name, nullptr, &hidden, nullptr, nullptr, nullptr);
}

bool KelLoggerTableSet::addInfo(KelSetInfo* row, KelElement* element)
{
    if (auto* table = dynamic_cast<KelGISData*>(element)) {
        table->setSqlDriver(sqlDriver);
        row->m_elementSize = table->size("");
    }
    return KelSet::addInfo(row, element);
}

void KelLoggerTableSet::loadFromDB(SqlDatabase* db)
{
    setDb(db);
    createSqlDriver();
    KelGISDataSet::loadFromDB(db);
    // The rows come back as GIS rows: bind their tables to the logging database and read
    // back the quick-access flags.
    for (int32_t i = 0; i < sizeInfo(); ++i) {
        if (KelGISData* table = dynamic_cast<KelGISData*>(getUnserializedElement(i))) {
            table->setSqlDriver(sqlDriver);
            getInfoPtr(i)->m_elementSize = table->size("");
        }
    }
}

void KelLoggerTableSet::updateSchema(KelGISData* table, KelSchema& schema)
{
    KelSchema current = table->getSchema(false, false);
    for (int32_t i = 0; i < schema.size(); ++i)
        if (current.getIndex(schema.getName(i), true) < 0)
            current.forceAddField(schema.getField(i));
    table->updateSchema(current);
}

void KelLoggerTableSet::createUpdateTable(KelSchema& schema, std::string tableName, std::string setName, int kind,
                                          int dataType)
{
    if (findName(setName) >= 0) {
        if (KelGISData* existing = dynamic_cast<KelGISData*>(getElementByName(setName)))
            updateSchema(existing, schema);
        return;
    }
    auto* table = new KelGISData(getDb(), schema, nullptr, false);
    table->setSqlDriver(sqlDriver);
    if (table->tableExist(tableName)) {
        table->setTableName(tableName, true);
        updateSchema(table, schema);
    } else {
        table->setSchema(schema);
        const std::string created = table->createTable(tableName, true);
        if (!created.empty())
            tableName = created;
    }
    table->setTableName(tableName, false);
    if (dataType == DATA_LITHOLOGY) {
        table->setDictionaryVariable("Summary");
        table->useIntervalColor(false);
    }
    int32_t givenKind = kind;
    const int32_t before = sizeInfo();
    add(table, &tableName, &setName, "", &givenKind, nullptr, dataType);
    if (sizeInfo() == before)
        delete table;
}

void KelLoggerTableSet::createBaseTables()
{
    struct Base {
        const char* label;
        const char* table;
        const char* setName;
        KelSchema (*builder)();
        int32_t kind;
        int32_t dataType;
    };
    const int32_t interval = KelGISData::TYPE_INTERVAL;
    const int32_t depth = KelGISData::TYPE_DEPTH;
    const int32_t other = KelGISData::TYPE_OTHER;
    const Base bases[] = {
        {"Collars", "Log_Collars", "Collars", createCollarsSchema, KelGISData::TYPE_POINT, DATA_COLLARS},
        {"Assays", "Log_Assays", "Assays", createAssaysSchema, interval, DATA_ASSAYS},
        {"Deviations", "Log_Deviations", "Deviations", createDeviationsSchema, depth, DATA_DEVIATIONS},
        {"Lithology", "Log_Lithology", "Lithology", createLithologySchema, interval, DATA_LITHOLOGY},
        {"Pictures", "Log_Pictures", "Pictures", createPicturesSchema, interval, DATA_PICTURE},
        {"Alterations", "Log_Alterations", "Alterations", createAlterationsSchema, interval, DATA_ALTERATIONS},
        {"Mineralizations", "Log_Mineralizations", "Mineralizations", createMineralizationsSchema, interval,
         DATA_MINERALIZATIONS},
        {"RQDS", "Log_Rqds", "RQDS", createRqdsSchema, interval, DATA_RQDS},
        {"Structures", "Log_Structures", "Structures", createStructuresSchema, depth, DATA_STRUCTURE},
        {"CoreBox", "Log_CoreBox", "CoreBox", createCoreBoxSchema, interval, DATA_COREBOX},
        {"Wedge", "Log_Wedge", "Wedge", createWedgeSchema, depth, DATA_WEDGE},
        {"Certificate", "Log_Certificate", "QAQC/Certificate", createCertificateSchema, other, DATA_CERTIFICATE},
        {"Certificate Detection Limit", "Log_CertificateDetectionLimit", "QAQC/Certificate_DetectionLimit",
         createCertificateDetectionLimitSchema, other, DATA_CERTIFICATE_DETECTION_LIMIT},
        {"Duplicate", "Log_Duplicates", "QAQC/Duplicates", createDuplicatesSchema, other, DATA_QAQC_DUPLICATE},
        {"Nominal Blank", "Log_Nominal_Blank", "QAQC/Nominal_Blank", createNominalBlankSchema, other,
         DATA_QAQC_BLANK_NOMINAL},
        {"Blank", "Log_Experimental_Blank", "QAQC/Experimental_Blank", createExperimentalBlankSchema, other,
         DATA_QAQC_BLANK},
        {"Nominal_Standard", "Log_Nominal_Standard", "QAQC/Nominal_Standard", createNominalStandardSchema, other,
         DATA_QAQC_STANDARD_NOMINAL},
        {"Standard Error", "Log_Nominal_Standard_Error", "QAQC/Nominal_Standard_Error",
         createNominalStandardErrorSchema, other, DATA_QAQC_STANDARD_ERROR},
        {"Standard", "Log_Experimental_Standard", "QAQC/Experimental_Standard", createExperimentalStandardSchema,
         other, DATA_QAQC_STANDARD},
    };
    setProgressTitle("Creating tables");
    setProgressValue(0);
    const int32_t count = static_cast<int32_t>(std::size(bases));
    for (int32_t k = 0; k < count; ++k) {
        const Base& base = bases[k];
        setProgressText(base.label);
        KelSchema schema = base.builder();
        createUpdateTable(schema, base.table, base.setName, base.kind, base.dataType);
        if (k + 1 < count)
            setProgressValue(1000 * (k + 1) / 18);
    }
    updateDB("");
}

bool KelLoggerTableSet::isCollarTable(KelGISData* table)
{
    return table && getDataType(getNameByTableName(table->getTableName())) == DATA_COLLARS;
}

void KelLoggerTableSet::setDefaultTableQuickAccess()
{
    for (const char* name : {"Collars", "Assays", "Deviations", "Lithology", "Alterations", "RQDS"})
        setTableQuickAccess(name, true);
}

void KelLoggerTableSet::setTableQuickAccess(std::string name, bool flag)
{
    if (KelLoggerSetInfo* row = loggerRow(name))
        row->isQuickAccess = flag;
}

bool KelLoggerTableSet::isQuickAccessTable(std::string name)
{
    const KelLoggerSetInfo* row = loggerRow(name);
    return row && row->isQuickAccess;
}

std::shared_ptr<KelLoggerDictionary> KelLoggerTableSet::getDictionary()
{
    if (!dictionary || dictionary->getSqlDriver() != sqlDriver)
        dictionary = std::make_shared<KelLoggerDictionary>(sqlDriver);
    return dictionary;
}

KelSchema KelLoggerTableSet::getMainSchema()
{
    KelSchema variables;
    KelGISData* assays = dynamic_cast<KelGISData*>(getElementByName(findNameFromDataType(DATA_ASSAYS)));
    if (!assays)
        return variables;
    const KelSchema schema = assays->getSchema(false, false);
    for (int32_t i = 0; i < schema.size(); ++i)
        if (!schema.getIsCalculated(i) && schema.getIsRemovable(i))
            variables.forceAddField(schema.getField(i));
    return variables;
}

void KelLoggerTableSet::updateMainSchema(KelSchema schema)
{
    for (int32_t dataType :
         {DATA_ASSAYS, DATA_QAQC_BLANK, DATA_QAQC_BLANK_NOMINAL, DATA_QAQC_STANDARD, DATA_QAQC_DUPLICATE,
          DATA_QAQC_STANDARD_NOMINAL, DATA_QAQC_STANDARD_ERROR, DATA_CERTIFICATE, DATA_CERTIFICATE_DETECTION_LIMIT}) {
        const std::string name = findNameFromDataType(dataType);
        if (KelGISData* table = name.empty() ? nullptr : dynamic_cast<KelGISData*>(getElementByName(name)))
            updateMainSchema(table, schema, dataType == DATA_CERTIFICATE);
    }
    updateDB("");
}

void KelLoggerTableSet::updateMainSchema(KelGISData* table, KelSchema& schema, bool asText)
{
    const KelSchema current = table->getSchema(false, false);
    KelSchema kept;
    for (int32_t i = 0; i < current.size(); ++i)
        if (!current.getIsRemovable(i) || current.getIsCalculated(i))
            kept.forceAddField(current.getField(i));
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (kept.getIndex(schema.getName(i), true) >= 0)
            continue;
        KelSchema::field copy = schema.getField(i);
        if (asText)
            copy.defaultValue = KelValue(std::string());
        kept.forceAddField(copy);
    }
    table->updateSchema(kept);
}

bool KelLoggerTableSet::rename(std::string name, std::string* newName, std::string* message)
{
    if (getDataType(name) != DATA_CUSTOM) {
        if (message)
            *message = "cannot rename fixed table";
        return false;
    }
    bool unchanged = false;
    int32_t index = -1;
    if (!validName(name, newName, &unchanged, message, &index))
        return false;
    if (unchanged)
        return true;
    const std::string tableName = "Log_" + *newName;
    if (sqlDriver->tableExist(tableName))
        return false;
    KelGISData* table = dynamic_cast<KelGISData*>(getElementByName(name));
    if (!table)
        return false;
    sqlDriver->renameTable(table->getTableName(), tableName);
    setTableName(name, tableName);
    table->setTableName(tableName, false);
    table->setModification(true);
    KelSet::rename(name, newName, message);
    updateDB("");
    return true;
}

// ---- Edits of one hole across the tables ----------------------------------------------------

bool KelLoggerTableSet::renameHole(std::string oldName, std::string newName)
{
    if (!sqlDriver)
        return false;
    try {
        DriverTransaction transaction(*sqlDriver);
        for (int32_t i = 0; i < size(); ++i) {
            KelGISData* table = tableAt(i);
            if (!table || table->getSchema(false, false).getIndex("HoleName", true) < 0)
                continue;
            sqlDriver->execute("UPDATE " + bracketed(table->getTableName()) + " SET HoleName = " +
                               holeLiteral(newName) + " WHERE HoleName = " + holeLiteral(oldName));
        }
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KelLoggerTableSet::removeCollar(std::string holeName)
{
    for (int32_t i = 0; i < size(); ++i) {
        KelGISData* table = tableAt(i);
        if (!table || table->getSchema(false, false).getIndex("HoleName", true) < 0)
            continue;
        try {
            sqlDriver->execute("DELETE FROM " + bracketed(table->getTableName()) +
                               " WHERE HoleName = " + holeLiteral(holeName));
        } catch (const std::exception&) {
        }
    }
}

bool KelLoggerTableSet::isHoleCompleted(std::string holeName)
{
    const std::string name = findNameFromDataType(DATA_COLLARS);
    KelGISData* collars = name.empty() ? nullptr : dynamic_cast<KelGISData*>(getElementByName(name));
    if (!collars || collars->getSchema(false, false).getIndex("Completed", true) < 0)
        return false;
    auto rows = sqlDriver->query("SELECT Completed FROM " + bracketed(collars->getTableName()) +
                                 " WHERE HoleName = " + holeLiteral(holeName));
    return rows && rows->getNext() && rows->fetchLong() != 0;
}

std::string KelLoggerTableSet::findLastSampleNumber()
{
    std::string kept;
    for (int32_t i = 0; i < size(); ++i) {
        KelGISData* table = tableAt(i);
        if (!table || table->getSchema(false, false).getIndex("SampleNumber", true) < 0)
            continue;
        const std::string last = table->getLastSampleNumber();
        if (Util::isSampleGreater(last, kept))
            kept = last;
    }
    return kept;
}

bool KelLoggerTableSet::duplicateData(std::string holeName, KelGISData* table, std::vector<KelValue>& values)
{
    const KelSchema schema = table->getSchema(false, false);
    const int32_t from = schema.getIndex("FromDepth", true);
    const int32_t to = schema.getIndex("ToDepth", true);
    const int32_t depth = schema.getIndex("Depth", true);
    const double deepest = table->getMaxDepth(holeName);
    if (from >= 0 && to >= 0) {
        if (static_cast<size_t>(std::max(from, to)) < values.size()) {
            values[static_cast<size_t>(from)] = KelValue(deepest);
            values[static_cast<size_t>(to)] = KelValue(deepest + 1.0);
        }
    } else if (depth >= 0 && static_cast<size_t>(depth) < values.size()) {
        values[static_cast<size_t>(depth)] = KelValue(deepest + 1.0);
    }
    return table->addLine(values, schema);
}

bool KelLoggerTableSet::splitData(long rowKey, KelGISData* table, double from, double to, double splitFrom,
                                  double splitTo, const std::vector<KelValue>& values)
{
    const KelSchema schema = table->getSchema(false, false);
    const int32_t fromIndex = schema.getIndex("FromDepth", true);
    const int32_t toIndex = schema.getIndex("ToDepth", true);
    std::shared_ptr<KelSqlDriver> driver = table->getSqlDriver();
    if (fromIndex < 0 || toIndex < 0 || !driver || static_cast<size_t>(std::max(fromIndex, toIndex)) >= values.size())
        return false;
    auto piece = [&](double a, double b) {
        std::vector<KelValue> row = values;
        row[static_cast<size_t>(fromIndex)] = KelValue(a);
        row[static_cast<size_t>(toIndex)] = KelValue(b);
        return table->addLine(row, table->getSchema(false, false));
    };
    try {
        DriverTransaction transaction(*driver);
        // The row goes first so that a piece over the same interval does not meet it.
        table->removeElement(static_cast<int32_t>(rowKey));
        if (from < splitFrom && !piece(from, splitFrom))
            return false;
        if (!piece(splitFrom, splitTo))
            return false;
        if (to > splitTo && !piece(splitTo, to))
            return false;
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
