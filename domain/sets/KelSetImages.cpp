// Pictures of set elements, kept in the project file under whole-number IDs.
#include "sets/KelSet.h"

#include "kelplat/Utf.h"
#include "sets/SetSqlText.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

const char* const kImageTable = "TAB_STORED_IMAGES";

} // namespace

bool KelSet::storeImageRow(const std::string& bytes, const std::string& extension, int32_t id)
{
    const std::string number = std::to_string(id);
    if (!kel::sets::runSetStatement(getDb(), std::string("DELETE FROM ") + kImageTable + " WHERE ID = " + number))
        return false;
    if (!kel::sets::runSetStatement(getDb(), std::string("INSERT INTO ") + kImageTable + " (ID,TableName,Extension) VALUES ("
                                        + number + "," + kel::sets::sqlText(m_tableName) + ","
                                        + kel::sets::sqlText(extension) + ")"))
        return false;
    std::istringstream stream(bytes);
    return getDb()->stdWriteBlob(stream, static_cast<long>(id), kImageTable, "ID", "Value");
}

int32_t KelSet::saveImageToDB(std::string& bytes, std::string extension, int32_t id)
{
    if (!getDb())
        return -1;
    if (id == -1)
        id = getImagesUniqueKey();
    // A savepoint makes the replacement one step, inside a caller's transaction or not.
    if (!kel::sets::runSetStatement(getDb(), "SAVEPOINT kel_set_image"))
        return -1;
    bool stored = storeImageRow(bytes, extension, id);
    if (!stored) {
        kel::sets::runSetStatement(getDb(), "ROLLBACK TO kel_set_image");
        if (!kel::sets::runSetStatement(getDb(), std::string("CREATE TABLE ") + kImageTable
                                            + "(ID INTEGER PRIMARY KEY, TableName TEXT, Extension TEXT DEFAULT 'bmp', Value BLOB);")) {
            if (kel::sets::runSetStatement(getDb(), std::string("ALTER TABLE ") + kImageTable
                                               + " ADD TableName TEXT DEFAULT 'ZRM_SET_SECTIONS'"))
                kel::sets::runSetStatement(getDb(), std::string("ALTER TABLE ") + kImageTable + " ADD Extension TEXT DEFAULT 'bmp'");
        }
        stored = storeImageRow(bytes, extension, id);
        if (!stored)
            kel::sets::runSetStatement(getDb(), "ROLLBACK TO kel_set_image");
    }
    kel::sets::runSetStatement(getDb(), "RELEASE kel_set_image");
    return stored ? id : -1;
}

int32_t KelSet::saveImagePathToDB(std::string& path, int32_t id)
{
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    std::string bytes = getImageDataFromPath(path);
    if (bytes.empty())
        return -1;
    return saveImageToDB(bytes, extension, id);
}

std::string KelSet::getImageDataFromPath(std::string path)
{
    std::ifstream file(std::filesystem::path(kel::utf8ToUtf16(path)), std::ios::binary);
    if (!file)
        return "";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string KelSet::getImageFromDB(int32_t id, std::string* bytes)
{
    std::string extension = "bmp";
    if (id < 0 || !getDb())
        return extension;
    try {
        std::ostringstream stream;
        getDb()->stdReadBlob(&stream, static_cast<long>(id), kImageTable, "ID", "Value");
        if (bytes)
            *bytes = stream.str();
        SqlQuery query(getDb());
        SqlResult result;
        query(std::string("Select Extension FROM ") + kImageTable + " WHERE ID = " + std::to_string(id), &result);
        if (!result.empty())
            extension = result.fetch();
    } catch (const std::exception&) {
    }
    return extension;
}

int32_t KelSet::getImagesUniqueKey()
{
    try {
        SqlQuery query(getDb());
        SqlResult result;
        query(std::string("SELECT MAX(ID) FROM ") + kImageTable + ";", &result);
        if (result.empty())
            return 1;
        return static_cast<int32_t>(result.fetchLong()) + 1;
    } catch (const std::exception&) {
        return 1;
    }
}

void KelSet::cleanImageTable()
{
    kel::sets::runSetStatement(getDb(), std::string("DELETE FROM ") + kImageTable + " WHERE TableName = "
                                   + kel::sets::sqlText(m_tableName) + " AND ID NOT IN (SELECT ImageKey FROM "
                                   + m_tableName + ")");
}
