#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BlockSqlText.h"

#include "sql/KelSqlDriver.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include <sqlite3.h>

#include <exception>
#include <stdexcept>

namespace {

std::string renumberReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// A cell as an SQL literal of its stored type.
std::string renumberCellLiteral(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return kel::blockmodel::sqlNumber15(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return "NULL";
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        std::string out;
        kel::blockmodel::blockSqlLiteral(
            KelValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)))),
            &out);
        return out;
    }
    }
}

} // namespace

int32_t KelBlocksModel::correctSuperIndex(double storedVersion)
{
    if (storedVersion >= 3.0)
        return 0;
    if (!dynamic_cast<Sqlite3Context*>(m_db))
        throw std::runtime_error("Block renumbering needs an SQLite project database.");
    const std::string t = m_tableName;
    const std::string copy = "temp_" + t;
    const int32_t nx = grid.getXNumberOfBlocks();
    const int32_t nxy = nx * grid.getYNumberOfBlocks();
    const int32_t x0 = grid.getXMinGridIndex() - 1;
    const int32_t y0 = grid.getYMinGridIndex() - 1;
    const int32_t z0 = grid.getZMinGridIndex() - 1;
    int32_t dropped = 0;
    begin();
    try {
        std::string create;
        {
            SqlQuery query(m_db);
            SqlResult result;
            query("SELECT sql FROM sqlite_master  WHERE tbl_name = '" + t + "'", &result);
            create = result.fetchString();
        }
        create = renumberReplaceAll(renumberReplaceAll(create, t, copy), "PRIMARY KEY", "");
        runStatement("DROP TABLE IF EXISTS " + copy);
        runStatement(create);
        std::vector<std::string> inserts;
        {
            SqlQuery query(m_db);
            SqlResult result;
            query("SELECT * FROM " + t, &result);
            auto* statement = static_cast<sqlite3_stmt*>(result.getInfo());
            // The table's own column order, which differs from the schema's once a
            // column was added to an older table.
            std::string prefix = "INSERT INTO " + copy + "(";
            for (int c = 0; statement && c < sqlite3_column_count(statement); ++c) {
                std::string column = sqlite3_column_name(statement, c);
                std::string quoted;
                for (char ch : column)
                    quoted += ch == ']' ? std::string("]]") : std::string(1, ch);
                prefix += (c ? ",[" : "[") + quoted + "]";
            }
            prefix += ") VALUES(";
            int rc = 0;
            while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
                const int32_t s = static_cast<int32_t>(sqlite3_column_int64(statement, 0));
                const int32_t kz = nxy ? s / nxy : 0;
                const int32_t r = s - kz * nxy;
                const int32_t ky = nx ? r / nx : 0;
                const int32_t kx = r - ky * nx;
                const int32_t ix = x0 + kx, iy = y0 + ky, iz = z0 + kz;
                if (ix < 1 || iy < 1 || iz < 1) {
                    ++dropped;
                    continue;
                }
                std::string sql = prefix + std::to_string(grid.getKeyIndex(ix, iy, iz));
                for (int c = 1; c < sqlite3_column_count(statement); ++c)
                    sql += "," + renumberCellLiteral(statement, c);
                inserts.push_back(sql + ");");
            }
            if (statement && rc != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
        }
        for (const std::string& sql : inserts)
            runStatement(sql);
        runStatement("DELETE FROM " + t);
        runStatement("INSERT into " + t + " SELECT * from " + copy);
        runStatement("DROP TABLE " + copy);
        commit();
    } catch (const std::exception&) {
        // Nothing of a failed renumbering stays: the table keeps its old keys.
        try {
            m_sqlDriver->execute("ROLLBACK;");
        } catch (const std::exception&) {
        }
        throw;
    }
    if (dropped > 0)
        addToLog(std::to_string(dropped) + " blocks could not be placed on the grid when renumbered.", false);
    return dropped;
}
