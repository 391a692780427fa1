#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BlockSqlText.h"
#include "blockmodel/BmEstimation.h"
#include "blockmodel/BmInfos.h"
#include "blockmodel/BmPitOptimization.h"
#include "sets/GuiMessage.h"
#include "templates/KelUserFlatFile.h"

#include "sql/KelSqlDriver.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

using kel::blockmodel::blockSqlLiteral;
using kel::blockmodel::sqlNumber15;

namespace {

// FNV-1a over the bytes, 64 bits, low half kept.
uint32_t blockHashBytes(const unsigned char* bytes, size_t count)
{
    uint64_t h = 0xCBF29CE484222325ULL;
    for (size_t i = 0; i < count; ++i) {
        h ^= bytes[i];
        h *= 0x100000001B3ULL;
    }
    return static_cast<uint32_t>(h);
}

// 32-bit FNV-1a of the four bytes of a, lowest first.
uint32_t blockHashMix(uint32_t a)
{
    uint32_t h = 0x84222325U;
    for (int i = 0; i < 4; ++i) {
        h ^= (a >> (8 * i)) & 0xFFU;
        h *= 0x1B3U;
    }
    return h;
}

template <typename T>
uint32_t blockHashLittleEndian(T value)
{
    unsigned char bytes[sizeof(T)];
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFU);
    return blockHashBytes(bytes, sizeof(T));
}

bool blockHashValue(const KelValue& v, uint32_t* out)
{
    switch (v.getType()) {
    case 1: {
        unsigned char b = v.getBool() ? 1 : 0;
        *out = blockHashBytes(&b, 1);
        return true;
    }
    case 2: *out = blockHashLittleEndian<int32_t>(v.getLong()); return true;
    case 3: {
        double d = 0.0;
        v.getValue(&d);
        if (d == 0.0)
            d = 0.0;  // -0.0 hashes as +0.0
        *out = blockHashLittleEndian<double>(d);
        return true;
    }
    case 4: {
        const std::string s = v.getStringValue();
        *out = blockHashBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
        return true;
    }
    case 5: {
        long long n = 0;
        v.getValue(&n);
        *out = blockHashLittleEndian<int64_t>(n);
        return true;
    }
    default: return false;
    }
}

// True when the text holds a statement separator outside quotes followed by more SQL.
bool blockSqlHasSecondStatement(const std::string& text)
{
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '[') {
            quote = c == '[' ? ']' : c;
            continue;
        }
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-')
            return true;  // a comment could hide the rest of the statement
        if (c == ';') {
            for (size_t j = i + 1; j < text.size(); ++j)
                if (!std::isspace(static_cast<unsigned char>(text[j])))
                    return true;
        }
    }
    return false;
}

} // namespace

KelBlocksModel::KelBlocksModel(SqlDatabase* db, KelBlocksGrid& newGrid, KelSchema schema,
                               std::string* tableName, bool create)
{
    type = TYPE;
    version = 7.0;
    exportKuff = std::make_unique<KelUserFlatFile>();
    m_schema = schema;
    estimation = new BmEstimation(this, db);
    infos = new BmInfos(this, db);
    KelBlocksModel::setDb(db);
    rebuildColumns();
    grid = newGrid;
    newGrid.getTransformation(&transformation);
    KelTransformation identity(false);
    grid.setTransformation(identity);
    if (create)
        m_tableName = createBmTable(TABLE_STEM, true, false);
    else if (tableName)
        m_tableName = *tableName;
    if (tableName)
        *tableName = m_tableName;
    estimation->setGrid(grid);
    ramCursor = ramBlocks.end();
    createStringTable();
}

KelBlocksModel::~KelBlocksModel()
{
    releaseFastInsert();
    delete estimation;
    delete infos;
}

KelSchema KelBlocksModel::basicSchema()
{
    KelSchema schema;
    KelSchema::field key;
    key.name = "SuperIndex";
    key.caption = "SuperIndex (ix,iy,iz)";
    key.description = "The unique index of the block";
    key.defaultValue = KelValue(static_cast<long long>(-1));
    key.isEstimable = false;
    schema.addField(key);
    KelSchema::field density;
    density.name = "FixedDensity";
    density.description = "The density of the block";
    density.defaultValue = KelValue(0.0);
    density.isEstimable = false;
    schema.addField(density);
    KelSchema::field classification;
    classification.name = "Classification";
    classification.description = "The classification of the block";
    classification.defaultValue = KelValue(int32_t{0});
    classification.isEstimable = false;
    schema.addField(classification);
    KelSchema::field type;
    type.name = "Type";
    type.description = "The envelope of the block";
    type.defaultValue = KelValue(int32_t{-1});
    type.missingValue = -1.0;
    type.isEstimable = false;
    schema.addField(type);
    return schema;
}

void KelBlocksModel::rebuildColumns()
{
    columnNames.clear();
    defaultValues.clear();
    missingValues.clear();
    for (const KelSchema::field& f : m_schema.getFields()) {
        if (f.isCalculated)
            continue;
        columnNames.push_back(f.name);
        defaultValues.push_back(f.defaultValue);
        missingValues.push_back(KelValue(f.missingValue));
    }
}

void KelBlocksModel::setDb(SqlDatabase* db)
{
    releaseFastInsert();
    m_db = db;
    if (infos)
        infos->setDb(db);
    if (estimation)
        estimation->setDb(db);
    if (db)
        createSqlDriver();
}

void KelBlocksModel::runStatement(const std::string& sql)
{
    SqlQuery query(m_db);
    query(sql);
}

std::string KelBlocksModel::createBmTableStatement(const std::string& name, bool primaryKey) const
{
    std::string columns;
    for (size_t i = 0; i < columnNames.size(); ++i) {
        columns += "[" + columnNames[i] + "] ";
        switch (defaultValues[i].getType()) {
        case 2: columns += "INTEGER"; break;
        case 3: columns += "Real"; break;
        case 4: columns += "TEXT"; break;
        default: break;
        }
        if (i == 0)
            columns += primaryKey ? " PRIMARY KEY , " : ",";
        else if (i + 1 < columnNames.size())
            columns += " , ";
    }
    return "CREATE table " + name + "(" + columns + ");";
}

std::string KelBlocksModel::createBmTable(const std::string& stem, bool primaryKey, bool keepName)
{
    std::string name = stem;
    try {
        if (!keepName)
            name = getUniqueName(stem);
        runStatement(createBmTableStatement(name, primaryKey));
    } catch (const std::exception&) {
        GuiMessage::error("Error", "Could not create Table. File may be corrupted.");
    }
    return name;
}

void KelBlocksModel::createStringTable()
{
    try {
        runStatement(std::string("CREATE TABLE ") + STRING_TABLE +
                     "(Type INTEGER PRIMARY KEY, Key TEXT, Name TEXT);");
    } catch (const std::exception&) {
    }
    try {
        runStatement(std::string("INSERT INTO ") + STRING_TABLE +
                     "(Type,Key,Name) VALUES (-1,'Unknown','Unknown');");
    } catch (const std::exception&) {
    }
}

int32_t KelBlocksModel::addToStringTable(const std::string& key, const std::string& name)
{
    std::string keyText, nameText;
    blockSqlLiteral(KelValue(key), &keyText);
    blockSqlLiteral(KelValue(name), &nameText);
    SqlQuery query(m_db);
    {
        SqlResult result;
        query(std::string("SELECT Type from ") + STRING_TABLE + " Where Key = " + keyText +
                  " AND Name = " + nameText + ";",
              &result);
        if (!result.empty())
            return result.fetchInteger();
    }
    int32_t code = 0;
    {
        SqlResult result;
        query(std::string("SELECT MAX(Type) from ") + STRING_TABLE, &result);
        code = (result.empty() ? 0 : result.fetchInteger()) + 1;
    }
    runStatement(std::string("INSERT INTO ") + STRING_TABLE + "(Type, Key, Name) VALUES(" +
                 std::to_string(code) + "," + keyText + "," + nameText + ");");
    return code;
}

void KelBlocksModel::getElementFromStringTable(int32_t code, std::string* key, std::string* name)
{
    *key = "Unknown";
    *name = "Unknown";
    SqlQuery query(m_db);
    SqlResult result;
    query(std::string("SELECT Key, Name FROM ") + STRING_TABLE + " WHERE type = " + std::to_string(code),
          &result);
    if (!result.empty()) {
        *key = result.fetchString();
        *name = result.fetchString();
    }
}

int32_t KelBlocksModel::getTypeByName(const std::string& name)
{
    std::string nameText;
    blockSqlLiteral(KelValue(name), &nameText);
    SqlQuery query(m_db);
    SqlResult result;
    query(std::string("SELECT Type from ") + STRING_TABLE + " WHERE Name =" + nameText, &result);
    if (!result.empty())
        return result.fetchInteger();
    return -1;
}

void KelBlocksModel::getGrid(KelBlocksGrid* out) const
{
    *out = grid;
    KelTransformation t = transformation;
    out->setTransformation(t);
}

void KelBlocksModel::setGrid(KelBlocksGrid& newGrid, bool clearBlocks)
{
    grid = newGrid;
    if (clearBlocks)
        clear();
    estimation->setDb(m_db);
    estimation->setGrid(grid);
}

long long KelBlocksModel::getKeyIndex(const int32_t& ix, const int32_t& iy, const int32_t& iz) const
{
    return grid.getKeyIndex(ix, iy, iz);
}

void KelBlocksModel::convertKeyIndex(long long s, int32_t* ix, int32_t* iy, int32_t* iz) const
{
    const long long sx = static_cast<long long>(grid.getXNumberOfBlocks()) + 1;
    const long long sxy = sx * (static_cast<long long>(grid.getYNumberOfBlocks()) + 1);
    *ix = static_cast<int32_t>((s % sxy) % sx + grid.getXMinGridIndex() - 1);
    *iy = static_cast<int32_t>((s % sxy) / sx + grid.getYMinGridIndex() - 1);
    *iz = static_cast<int32_t>(s / sxy + grid.getZMinGridIndex() - 1);
}

void KelBlocksModel::getUsedGrid(KelBlocksGrid* out, bool untransformed)
{
    if (untransformed)
        *out = grid;
    else
        getGrid(out);
    int32_t lo[3] = {0, 0, 0};
    int32_t hi[3] = {0, 0, 0};
    SqlQuery query(m_db);
    {
        SqlResult result;
        query(getQueryMinConvertSuperIndex() + ";", &result);
        for (int i = 2; i >= 0; --i)
            lo[i] = result.fetchInteger();
    }
    {
        SqlResult result;
        query(getQueryMaxConvertSuperIndex() + ";", &result);
        for (int i = 2; i >= 0; --i)
            hi[i] = result.fetchInteger();
    }
    out->setGridA(out->getXBlockSize(), out->getYBlockSize(), out->getZBlockSize(),
                  out->getXGridOrigin(), out->getYGridOrigin(), out->getZGridOrigin(), lo[0], lo[1],
                  lo[2], hi[0], hi[1], hi[2]);
}

bool KelBlocksModel::isEmpty()
{
    SqlQuery query(m_db);
    SqlResult result;
    query("SELECT count(SuperIndex) as NbBlock from " + m_tableName, &result);
    return result.fetchInteger() == 0;
}

int32_t KelBlocksModel::size()
{
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query("SELECT count(SuperIndex) as NbBlock from " + m_tableName, &result);
        return result.fetchInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t KelBlocksModel::getHashCode()
{
    uint32_t h = 0;
    resetIterator();
    long long s = 0;
    while (getNext(&s)) {
        KelValue v;
        while (popValue(&v)) {
            uint32_t hv = 0;
            if (blockHashValue(v, &hv))
                h = blockHashMix(h + hv);
        }
    }
    return static_cast<int32_t>(h);
}

std::string KelBlocksModel::sqlSelectAll(std::string lead)
{
    if (!isSimulated())
        return KelTable::sqlSelectAll(std::move(lead));
    std::string sql = "SELECT ";
    if (!lead.empty())
        sql += lead + ",";
    bool first = true;
    for (int32_t i = 0; i < m_schema.size(); ++i) {
        const std::string field = getSqlField(i);
        if (field.empty())
            continue;
        sql += (first ? "" : ",") + field;
        first = false;
    }
    return sql + " FROM " + m_tableName;
}

void KelBlocksModel::resetIterator()
{
    SqlQuery query(m_db);
    SqlResult result;
    query("SELECT MIN(" + columnNames[0] + " ) FROM " + m_tableName, &result);
    const std::string first = result.empty() ? std::string("<NULL>") : result.fetch();
    currentSuperIndex = first == "<NULL>" || first.empty() ? -999 : std::stoll(first) - 1;
    rowBufferPos = 0;
    rowBuffer.clear();
}

void KelBlocksModel::readRow(SqlResult& result, std::vector<KelValue>* row)
{
    row->clear();
    currentSuperIndex = result.fetchLongLong();
    row->push_back(KelValue(currentSuperIndex));
    for (size_t j = 1; j < defaultValues.size(); ++j) {
        switch (defaultValues[j].getType()) {
        case 1: row->push_back(KelValue(result.fetchLongLong() != 0)); break;
        case 2: row->push_back(KelValue(static_cast<int32_t>(result.fetchLongLong()))); break;
        case 3: row->push_back(KelValue(result.fetchDouble())); break;
        case 4: row->push_back(KelValue(result.fetchString())); break;
        case 5: row->push_back(KelValue(result.fetchLongLong())); break;
        default:
            // A column without type keeps its place as a value of no type.
            result.skip(1);
            row->push_back(KelValue());
            break;
        }
    }
}

bool KelBlocksModel::refillRows()
{
    rowBuffer.clear();
    rowBufferPos = 0;
    ++pageQueries;
    const long long start = currentSuperIndex;
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query(sqlSelectAll("") + " WHERE " + columnNames[0] + ">" +
                  std::to_string(currentSuperIndex) + " ORDER BY " + columnNames[0] + ";",
              &result);
        // On SQLite the cells are taken in their own types, without a text detour.
        sqlite3_stmt* statement = dynamic_cast<Sqlite3Context*>(m_db)
                                      ? static_cast<sqlite3_stmt*>(result.getInfo())
                                      : nullptr;
        if (statement) {
            while (rowBuffer.size() < static_cast<size_t>(ROWS_PER_PAGE)) {
                const int rc = sqlite3_step(statement);
                if (rc == SQLITE_DONE)
                    break;
                if (rc != SQLITE_ROW)
                    throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
                std::vector<KelValue> row;
                readSqliteRow(statement, &row);
                rowBuffer.push_back(std::move(row));
            }
        } else {
            while (rowBuffer.size() < static_cast<size_t>(ROWS_PER_PAGE) && !result.empty()) {
                std::vector<KelValue> row;
                readRow(result, &row);
                rowBuffer.push_back(std::move(row));
            }
        }
    } catch (const std::exception&) {
        rowBuffer.clear();
    }
    currentSuperIndex = start;
    return !rowBuffer.empty();
}

void KelBlocksModel::readSqliteRow(sqlite3_stmt* statement, std::vector<KelValue>* row) const
{
    row->clear();
    row->reserve(defaultValues.size());
    row->push_back(KelValue(static_cast<long long>(sqlite3_column_int64(statement, 0))));
    for (size_t j = 1; j < defaultValues.size(); ++j) {
        const int c = static_cast<int>(j);
        switch (defaultValues[j].getType()) {
        case 1: row->push_back(KelValue(sqlite3_column_int64(statement, c) != 0)); break;
        case 2: row->push_back(KelValue(static_cast<int32_t>(sqlite3_column_int64(statement, c)))); break;
        case 3: row->push_back(KelValue(sqlite3_column_double(statement, c))); break;
        case 4: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row->push_back(KelValue(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)))
                                         : std::string("<NULL>")));
            break;
        }
        case 5: row->push_back(KelValue(static_cast<long long>(sqlite3_column_int64(statement, c)))); break;
        default: row->push_back(KelValue()); break;
        }
    }
}

bool KelBlocksModel::getNext(long long* superIndex)
{
    if (inRam)
        return getNextBlockRam(superIndex);
    if (rowBuffer.empty() || rowBufferPos >= static_cast<int32_t>(rowBuffer.size()) ||
        currentSuperIndex == 0) {
        if (!refillRows()) {
            if (superIndex)
                *superIndex = currentSuperIndex;
            return false;
        }
    }
    rowValues = std::move(rowBuffer[static_cast<size_t>(rowBufferPos)]);
    singleValues.clear();
    rowValuesFront = 0;
    long long s = 0;
    rowValues[0].getValue(&s);
    currentSuperIndex = s;
    ++rowBufferPos;
    if (superIndex)
        *superIndex = currentSuperIndex;
    return true;
}

bool KelBlocksModel::getNext(int32_t* ix, int32_t* iy, int32_t* iz, long long* superIndex)
{
    long long s = 0;
    if (!getNext(&s))
        return false;
    convertKeyIndex(s, ix, iy, iz);
    if (superIndex)
        *superIndex = s;
    return true;
}

bool KelBlocksModel::getBlock(const long long& superIndex)
{
    if (inRam)
        return getBlockRam(superIndex);
    // An SQL error passes to the caller as it stands: no compaction and no retry,
    // which would fail inside a transaction and rewrite the file.
    SqlQuery query(m_db);
    SqlResult result;
    query(sqlSelectAll("") + " WHERE " + columnNames[0] + "=" + std::to_string(superIndex), &result);
    try {
        if (result.empty())
            return false;
        std::vector<KelValue> row;
        readRow(result, &row);
        rowValues = std::move(row);
        rowValuesFront = 0;
        singleValues.clear();
        // The walk continues after this block: the next page starts behind it.
        rowBuffer.clear();
        rowBufferPos = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool KelBlocksModel::getBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz)
{
    return getBlock(grid.getKeyIndex(ix, iy, iz));
}

bool KelBlocksModel::blockExist(const int32_t& ix, const int32_t& iy, const int32_t& iz)
{
    if (inRam)
        return ramBlocks.count(grid.getKeyIndex(ix, iy, iz)) > 0;
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query("SELECT " + columnNames[0] + " FROM " + m_tableName + " WHERE " + columnNames[0] +
                  " = " + std::to_string(grid.getKeyIndex(ix, iy, iz)),
              &result);
        return !result.empty();
    } catch (const std::exception&) {
        return false;
    }
}

double KelBlocksModel::getValue(const long long& superIndex, const int32_t& field)
{
    if (inRam)
        return getValueRam(superIndex, field);
    if (!getBlock(superIndex))
        return -1.0;
    return getValue(field, true).getNumber();
}

bool KelBlocksModel::popValue(KelValue* out)
{
    if (rowValuesFront >= rowValues.size())
        return false;
    *out = rowValues[rowValuesFront++];
    return true;
}

std::string KelBlocksModel::columnLiteral(const KelValue& value, size_t column) const
{
    std::string text;
    if (blockSqlLiteral(value, &text))
        return text;
    blockSqlLiteral(missingValues[column], &text);
    return text;
}

bool KelBlocksModel::putBlock(const long long& superIndex, const bool& useMissing)
{
    bool exists = false;
    {
        SqlQuery query(m_db);
        SqlResult result;
        query(sqlSelectAll("") + " WHERE " + columnNames[0] + "=" + std::to_string(superIndex),
              &result);
        exists = !result.empty();
    }
    if (exists) {
        if (!pushedValues.empty()) {
            std::string sql = "UPDATE " + m_tableName + " SET ";
            for (size_t i = 0; i < pushedValues.size() && i + 1 < columnNames.size(); ++i) {
                if (i > 0)
                    sql += ",";
                sql += "[" + columnNames[i + 1] + "] =" + columnLiteral(pushedValues[i], i + 1);
            }
            sql += " WHERE " + columnNames[0] + "=" + std::to_string(superIndex) + ";";
            runStatement(sql);
        }
    } else {
        std::string sql = sqlInsertInto(nullptr, "", true) + std::to_string(superIndex);
        for (size_t j = 1; j < columnNames.size(); ++j) {
            const KelValue& v = j - 1 < pushedValues.size()
                                    ? pushedValues[j - 1]
                                    : (!useMissing || j == 1 ? defaultValues[j] : missingValues[j]);
            sql += "," + columnLiteral(v, j);
        }
        runStatement(sql + ");");
    }
    currentSuperIndex = superIndex;
    pushedValues.clear();
    singleValues.clear();
    return exists;
}

bool KelBlocksModel::putBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz,
                              const bool& useMissing)
{
    return putBlock(grid.getKeyIndex(ix, iy, iz), useMissing);
}

bool KelBlocksModel::putBlockFast(long long superIndex, const std::vector<KelValue>* row,
                                  bool useMissing)
{
    currentSuperIndex = superIndex;
    if (sqlite3_stmt* insert = fastInsertStatement())
        return !bindAndInsert(insert, superIndex, row, useMissing);
    std::string sql = sqlInsertInto(nullptr, "", true) + std::to_string(superIndex);
    for (size_t j = 1; j < columnNames.size(); ++j) {
        const KelValue& v = row && j < row->size()
                                ? (*row)[j]
                                : (!useMissing || j == 1 ? defaultValues[j] : missingValues[j]);
        sql += "," + columnLiteral(v, j);
    }
    sql += ");";
    try {
        runStatement(sql);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

sqlite3_stmt* KelBlocksModel::fastInsertStatement()
{
    if (fastInsert && fastInsertTable == m_tableName)
        return fastInsert;
    releaseFastInsert();
    if (!dynamic_cast<Sqlite3Context*>(m_db))
        return nullptr;
    try {
        // The connection behind the lent database, reached through a compiled statement.
        SqlQuery query(m_db);
        SqlResult probe;
        query("SELECT 1", &probe);
        auto* compiled = static_cast<sqlite3_stmt*>(probe.getInfo());
        if (!compiled)
            return nullptr;
        sqlite3* connection = sqlite3_db_handle(compiled);
        std::string sql = sqlInsertInto(nullptr, "", true);
        for (size_t j = 0; j < columnNames.size(); ++j)
            sql += j ? ",?" : "?";
        sql += ")";
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &fastInsert, nullptr) != SQLITE_OK) {
            sqlite3_finalize(fastInsert);
            fastInsert = nullptr;
            return nullptr;
        }
        fastInsertTable = m_tableName;
    } catch (const std::exception&) {
        return nullptr;
    }
    return fastInsert;
}

void KelBlocksModel::releaseFastInsert()
{
    if (fastInsert)
        sqlite3_finalize(fastInsert);
    fastInsert = nullptr;
    fastInsertTable.clear();
}

bool KelBlocksModel::bindAndInsert(sqlite3_stmt* insert, long long superIndex,
                                   const std::vector<KelValue>* row, bool useMissing)
{
    sqlite3_bind_int64(insert, 1, superIndex);
    for (size_t j = 1; j < columnNames.size(); ++j) {
        const KelValue* v = row && j < row->size()
                                ? &(*row)[j]
                                : (!useMissing || j == 1 ? &defaultValues[j] : &missingValues[j]);
        if (v->getType() == 0)
            v = &missingValues[j];
        const int c = static_cast<int>(j) + 1;
        switch (v->getType()) {
        case 1: sqlite3_bind_int(insert, c, v->getBool() ? 1 : 0); break;
        case 2: sqlite3_bind_int(insert, c, v->getLong()); break;
        case 3: {
            double d = 0.0;
            v->getValue(&d);
            sqlite3_bind_double(insert, c, std::isnan(d) ? -1.0 : d);
            break;
        }
        case 4: {
            const std::string text = v->getStringValue();
            sqlite3_bind_text(insert, c, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            long long n = 0;
            v->getValue(&n);
            sqlite3_bind_int64(insert, c, n);
            break;
        }
        }
    }
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    return rc == SQLITE_DONE;
}

bool KelBlocksModel::putBlockFast(int32_t ix, int32_t iy, int32_t iz,
                                  const std::vector<KelValue>* row, bool useMissing)
{
    return putBlockFast(grid.getKeyIndex(ix, iy, iz), row, useMissing);
}

bool KelBlocksModel::putBlockFromAnotherTable(std::string otherTable, std::vector<long long> keys)
{
    const std::string prefix = sqlInsertInto(nullptr, "", false);
    const std::string own = m_tableName;
    m_tableName = otherTable;
    const std::string select = sqlSelectAll("");
    m_tableName = own;
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i)
        list += (i ? "," : "") + std::to_string(keys[i]);
    try {
        m_sqlDriver->execute(prefix + select + " WHERE SuperIndex IN (" + list + ")");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void KelBlocksModel::deleteBlock(long long superIndex)
{
    if (inRam) {
        if (ramCursor != ramBlocks.end() && ramCursor->first == superIndex)
            ramCursor = ramBlocks.end();
        ramBlocks.erase(superIndex);
    }
    runStatement("DELETE from " + m_tableName + " WHERE " + columnNames[0] + "=" +
                 std::to_string(superIndex));
}

void KelBlocksModel::deleteBlock(int32_t ix, int32_t iy, int32_t iz)
{
    deleteBlock(grid.getKeyIndex(ix, iy, iz));
}

void KelBlocksModel::deleteBlocks(std::vector<long long> keys)
{
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i)
        list += (i ? "," : "") + std::to_string(keys[i]);
    runStatement("DELETE from " + m_tableName + " WHERE " + columnNames[0] + " IN (" + list + ");");
}

void KelBlocksModel::clear()
{
    try {
        runStatement("delete from " + m_tableName);
    } catch (const std::exception&) {
    }
}

void KelBlocksModel::dropTable()
{
    releaseFastInsert();
    runStatement("drop table " + m_tableName);
}

std::vector<long long> KelBlocksModel::findBlocks(std::string condition)
{
    if (blockSqlHasSecondStatement(condition))
        throw std::invalid_argument("The condition must be one SQL statement.");
    SqlQuery query(m_db);
    SqlResult result;
    query(getQueryConvertSuperIndex(false, true, columnNames[0]) + " WHERE " + condition, &result);
    std::vector<long long> keys;
    while (!result.empty()) {
        keys.push_back(result.fetchLongLong());
        result.skipRow();
    }
    return keys;
}

void KelBlocksModel::addToLog(std::string text, bool clear)
{
    if (clear)
        infos->clearLog();
    infos->addToLog(text);
}

void KelBlocksModel::setLog(std::string text)
{
    infos->clearLog();
    infos->addToLog(text);
}

std::string KelBlocksModel::getLog() const
{
    return infos->getLog();
}
