// Import and reimport of a GIS table from delimited files and databases.
#include "gisdata/KelGISData.h"

#include "objects/ScriptObject.h"
#include "readers/DatabaseFileReader.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "sql/SqlDriverGenerator.h"
#include "templates/KelUserFlatFile.h"
#include "templates/UserFlatFileFunctions.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

constexpr double kImportTolerance = 1e-6;

std::string importLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string importExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : importLower(path.substr(dot + 1));
}

// A key column equal to a full double within the tolerance, in a form an index serves.
std::string importKeyMatch(const std::string& column, double value)
{
    return column + " BETWEEN " + KelGISData::sqlNumber(value - kImportTolerance) + " AND " +
           KelGISData::sqlNumber(value + kImportTolerance);
}

// The database's own words: the engine's message without the statement it was given.
std::string importRefusal(const std::string& error)
{
    const std::string marker = "Sqlite3 message: ";
    const size_t at = error.find(marker);
    std::string text = at == std::string::npos ? error : error.substr(at + marker.size());
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string importNumber(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

int32_t KelGISData::getFileType(std::string path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return -1;
    const std::string extension = importLower(path.substr(dot + 1));
    if (extension == "col" || extension == "prn" || extension == "dat")
        return 1;
    if (extension == "csv")
        return 2;
    if (extension == "mdb")
        return 3;
    if (extension == "accdb")
        return 4;
    if (extension == "xls")
        return 5;
    if (extension == "xlsx")
        return 6;
    return -1;
}

void KelGISData::initKuff(KelUserFlatFile* kuff, std::string)
{
    std::vector<std::string> names;
    std::vector<int32_t> types;
    std::vector<double> missing;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        int32_t type = 0;
        // A calculated field always gives a number, whatever its default value.
        switch (m_schema.getIsCalculated(i) ? 3 : m_schema.getDefaultValue(i).getType()) {
        case 4: type = 1; break;
        case 1:
        case 2: type = 2; break;
        case 3: type = 3; break;
        default: type = 0; break;
        }
        names.push_back(m_schema.getName(i));
        types.push_back(type);
        missing.push_back(m_schema.getMissingValue(i));
    }
    if (isOrientedStructureTable()) {
        names.insert(names.end(), {"Azimuth", "Dip"});
        types.insert(types.end(), {3, 3});
        missing.insert(missing.end(), {-1.0, -1.0});
    }
    kuff->setMembers(names.data(), types.data(), missing.data(), static_cast<int32_t>(names.size()));
}

ScriptObject KelGISData::getImportDatabaseProperties()
{
    ScriptObject sheet;
    sheet.setTitle("Table Matching Properties");
    sheet.setID(getKey() + "_ImportTableDbProperties", false);
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        if (m_schema.getIsCalculated(i))
            continue;
        const std::string name = m_schema.getName(i);
        sheet.addProperty(name, name, "", true, false, true);
    }
    sheet.addProperty("TableName", "TableName", "", true, false, true);
    sheet.setSerializable(true);
    return sheet;
}

bool KelGISData::importTablePrepare(std::string path)
{
    const std::string extension = importExtension(path);
    if (extension == "csv") {
        initKuff(importKuff.get(), path);
        KelUserFlatFile* kuff = importKuff.get();
        KelSchema schema = m_schema;
        if (!UserFlatFileImportSelect(&kuff, path, 2, "Select columns to import", &schema))
            return false; // a cancelled matching leaves the table as it was
        updateSchema(schema);
        importReader = importKuff.get();
        return true;
    }
    if (extension != "mdb" && extension != "accdb" && extension != "kqmd")
        return false;
    SqlDriverGenerator generator;
    std::shared_ptr<KelSqlDriver> driver(generator.create(path));
    if (!driver)
        return false;
    ScriptObject properties = getImportDatabaseProperties();
    importReader = nullptr;
    databaseReader = std::make_unique<DatabaseFileReader>(driver);
    std::string table;
    properties.getProperty("TableName", &table);
    table = databaseReader->askTable(table);
    databaseReader->setProperties(properties);
    bool confirmed = false;
    if (!table.empty()) {
        KelSchema schema = m_schema;
        confirmed = databaseReader->importSelect("Import", table, &schema);
        if (confirmed)
            updateSchema(schema);
        properties = databaseReader->getProperties();
        properties.setID(getKey() + "_ImportTableDbProperties", false);
        properties.addProperty("TableName", "TableName", table.c_str(), true, false, true);
    }
    properties.saveToDb(true);
    importReader = databaseReader.get();
    return confirmed;
}

std::vector<KelValue> KelGISData::getImportValues(std::string* hole, double* from, double* to, double* depth,
                                                  double* x, double* y, double* z, std::string* sample)
{
    std::vector<KelValue> values;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        const std::string name = m_schema.getName(i);
        switch (m_schema.getDefaultValue(i).getType()) {
        case 4: {
            const std::string text = importReader->getStringValue();
            if (name == "HoleName")
                *hole = text;
            else if (name == "SampleNumber")
                *sample = text;
            values.emplace_back(text);
            break;
        }
        case 1:
            values.emplace_back(importReader->getBoolValue());
            break;
        case 3: {
            const double value = importReader->getDouble(-999);
            if (name == "FromDepth")
                *from = value;
            else if (name == "ToDepth")
                *to = value;
            else if (name == "Depth")
                *depth = value;
            else if (name == "x" || name == "X")
                *x = value;
            else if (name == "y" || name == "Y")
                *y = value;
            else if (name == "z" || name == "Z")
                *z = value;
            values.emplace_back(value);
            break;
        }
        case 2:
            values.emplace_back(importReader->getLong(-999));
            break;
        default:
            importReader->getString();
            values.emplace_back(m_schema.getMissingValue(i));
            break;
        }
    }
    return values;
}

int32_t KelGISData::dataExist(std::string hole, double from, double to, double depth, double x, double y, double z,
                              std::string sample)
{
    std::string where;
    switch (getTableType()) {
    case 0:
        where = " WHERE HoleName = " + sqlText(hole) + " AND " + importKeyMatch("FromDepth", from) + " AND " +
                importKeyMatch("ToDepth", to);
        break;
    case 1:
        where = " WHERE HoleName = " + sqlText(hole) + " AND " + importKeyMatch("Depth", depth);
        break;
    case 2:
        where = " WHERE " + importKeyMatch("X", x) + " AND " + importKeyMatch("Y", y) + " AND " + importKeyMatch("Z", z);
        if (m_schema.getIndex("HoleName", true) >= 0)
            where += " AND HoleName = " + sqlText(hole);
        break;
    default:
        if (m_schema.getIndex("SampleNumber", true) < 0)
            return -1;
        where = " WHERE SampleNumber = " + sqlText(sample);
        break;
    }
    auto result = m_sqlDriver->query("SELECT idx FROM " + m_tableName + where);
    return result && !result->empty() ? result->fetchLong() : -1;
}

std::string KelGISData::importData(std::string path, bool overwrite, bool append)
{
    setProgressValue(0);
    setProgressTitle("Importing Table");
    std::string report;
    if (!importReader)
        return "Nothing to import: no source was prepared\n";
    const uint32_t count = importReader->getRecordCount();
    const bool header = importReader == importKuff.get() && importKuff->header;
    int32_t added = 0, replaced = 0;
    std::string rejected;
    int32_t refused = 0;
    if (!importReader->openForReading()) {
        const std::string why = importReader->inError() ? importReader->getError() : std::string();
        return "Could not open the source " + path + (why.empty() ? std::string() : ": " + why) + "\n";
    }
    begin();
    try {
        if (!overwrite && !append) {
            m_sqlDriver->execute("DELETE FROM " + m_tableName);
            report += "Table Cleared\n";
        }
        report += "Imported from: " + path + "\n";
        uint32_t k = 0;
        while (importReader->readLine()) {
            ++k;
            if (count > 0) {
                setProgressValue(static_cast<int32_t>(static_cast<double>(k) / count * 1000));
                setProgressText(std::to_string(static_cast<int32_t>(static_cast<double>(k) / count * 100)) + "%");
            }
            std::string hole, sample;
            double from = -1, to = -1, depth = -1, x = -1, y = -1, z = -1;
            const std::vector<KelValue> values = getImportValues(&hole, &from, &to, &depth, &x, &y, &z, &sample);
            int32_t existing = -1;
            if (overwrite || append)
                existing = dataExist(hole, from, to, depth, x, y, z, sample);
            std::string error;
            bool written = false;
            bool tried = false;
            if (existing < 0 && (append || (!overwrite && !append))) {
                tried = true;
                written = addLine(values, m_schema, &error);
                if (written)
                    ++added;
            } else if (existing >= 0 && overwrite) {
                tried = true;
                written = setValues(existing, values, &error);
                if (written)
                    ++replaced;
            }
            if (tried && !written) {
                ++refused;
                const uint32_t line = k + (header ? 1 : 0);
                rejected += "Record rejected at line " + std::to_string(line) + " (hole " + hole;
                if (from != -1 || to != -1)
                    rejected += ", from " + importNumber(from) + ", to " + importNumber(to);
                else if (depth != -1)
                    rejected += ", depth " + importNumber(depth);
                rejected += "): " + importRefusal(error) + "\n";
            }
        }
    } catch (const std::exception& failure) {
        importReader->close();
        try {
            m_sqlDriver->execute("ROLLBACK;");
        } catch (const std::exception&) {
        }
        return "Import failed, the table is unchanged: " + std::string(failure.what()) + "\n";
    }
    importReader->close();
    commit();
    modified = true;
    report += "Data Appended: " + std::to_string(added) + "\n";
    report += "Data Replaced:" + std::to_string(replaced) + "\n";
    if (refused > 0)
        report += "Data Rejected: " + std::to_string(refused) + "\n" + rejected;
    return report;
}

std::string KelGISData::reimportTable(std::string path, bool overwrite, bool append)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return "File \"" + path + "\" does not exist";
    if (importExtension(path) != "csv") {
        SqlDriverGenerator generator;
        std::shared_ptr<KelSqlDriver> driver(generator.create(path));
        importReader = nullptr;
        if (!driver)
            return "Could not open database '" + path + "'";
        databaseReader = std::make_unique<DatabaseFileReader>(driver);
        ScriptObject properties = getImportDatabaseProperties();
        databaseReader->setAppSchema(m_schema);
        databaseReader->setProperties(properties);
        std::string table;
        properties.getProperty("TableName", &table);
        if (!databaseReader->selectTable(table))
            return "Could not read table '" + table + "'";
        importReader = databaseReader.get();
    } else {
        importReader = importKuff.get();
    }
    const std::string report = importData(path, overwrite, append);
    // importData reports success with the counts; a failure has none of them.
    if (report.find("Data Appended: ") == std::string::npos)
        return report;
    return std::string();
}

bool KelGISData::prepareKuff(std::string path, int32_t fileType, std::string sheet)
{
    if (!exportKuff)
        exportKuff = std::make_unique<KelUserFlatFile>();
    initKuff(exportKuff.get(), path);
    KelUserFlatFile* kuff = exportKuff.get();
    const bool confirmed = UserFlatFileExportSelect(&kuff, path, fileType, true);
    exportKuff->openSheet(sheet);
    setModification(true);
    return confirmed;
}
