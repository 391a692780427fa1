#include "objects/DialogParametersTable.h"

#include "objects/ScriptParameters.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Statement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool bindText(sqlite3_stmt* statement, int position, const std::string& text)
{
    return sqlite3_bind_text(statement, position, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT)
           == SQLITE_OK;
}

bool insertRow(sqlite3_stmt* insert, const std::string& id, const std::string& setName,
               const std::string& text)
{
    sqlite3_reset(insert);
    return bindText(insert, 1, id) && bindText(insert, 2, setName) && bindText(insert, 3, text)
           && sqlite3_step(insert) == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db), m_open(run(db, "BEGIN IMMEDIATE;")) {}
    ~Transaction()
    {
        if (m_open)
            run(m_db, "ROLLBACK;");
    }
    bool open() const { return m_open; }
    bool commit()
    {
        m_open = !run(m_db, "COMMIT;");
        return !m_open;
    }

private:
    sqlite3* m_db;
    bool m_open;
};

} // namespace

bool DialogParametersTable::save(sqlite3* db)
{
    if (!db)
        return false;
    Transaction transaction(db);
    if (!transaction.open()
        || !run(db, "CREATE TABLE IF NOT EXISTS DIALOG_PARAMETERS"
                    " (dialogName TEXT, setName TEXT, parameters TEXT);")
        || !run(db, "DELETE FROM DIALOG_PARAMETERS;"))
        return false;
    Statement insert = prepare(db, "INSERT INTO DIALOG_PARAMETERS (dialogName, setName, parameters)"
                                   " VALUES (?, ?, ?);");
    if (!insert)
        return false;
    for (const std::string& id : ScriptParameters::getAllScripts())
        for (const auto& [setName, text] : ScriptParameters::getAllParams(id, true))
            if (!insertRow(insert.get(), id, setName, text))
                return false;
    for (const auto& [id, name] : ScriptParameters::getAllLasts(true))
        if (!insertRow(insert.get(), id, "LAST", name))
            return false;
    insert.reset();
    return transaction.commit();
}

bool DialogParametersTable::load(sqlite3* db)
{
    if (!db)
        return false;
    ScriptParameters::clear();
    Statement exists = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table'"
                                   " AND name = 'DIALOG_PARAMETERS';");
    if (!exists)
        return false;
    const int found = sqlite3_step(exists.get());
    if (found == SQLITE_DONE)
        return true;
    if (found != SQLITE_ROW)
        return false;
    Statement rows = prepare(db, "SELECT dialogName, setName, parameters FROM DIALOG_PARAMETERS;");
    if (!rows)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string id = columnText(rows.get(), 0);
        const std::string setName = columnText(rows.get(), 1);
        const std::string text = columnText(rows.get(), 2);
        if (setName == "LAST")
            ScriptParameters::setLast(id, text, true);
        else
            ScriptParameters::setParam(id, setName, text, true);
    }
    return step == SQLITE_DONE;
}
