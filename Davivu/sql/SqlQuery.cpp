#include "sql/SqlQuery.h"

#include "sql/SqlDatabase.h"

bool SqlQuery::operator()(const std::string& sql, SqlResult* result)
{
    if (!m_db)
        throw SqlDatabaseOpenException("No database open.");
    statement(sql);
    const std::string text = sql;
    return result ? m_db->query(text, result) : m_db->query(text);
}

bool SqlQuery::operator()(std::ostringstream& sql, SqlResult* result)
{
    return (*this)(sql.str(), result);
}
