#include "sql/SqlResult.h"

#include "sql/SqlDatabase.h"
#include "sql/SqlRow.h"

#include <cstdlib>

SqlResult::~SqlResult()
{
    delete m_row;
    m_row = nullptr;
    if (m_db)
        m_db->finalize(this);
}

bool SqlResult::advance()
{
    if (!m_db)
        return false;
    if (m_row && !m_row->empty())
        return true;
    delete m_row;
    m_row = nullptr;
    m_row = m_db->getNextRow(this);
    return m_row != nullptr;
}

std::string SqlResult::fetch()
{
    return advance() ? m_row->fetch() : std::string();
}

std::string SqlResult::fetchString()
{
    return fetch();
}

int SqlResult::fetchInteger()
{
    return static_cast<int>(std::strtol(fetch().c_str(), nullptr, 10));
}

long SqlResult::fetchLong()
{
    return std::strtol(fetch().c_str(), nullptr, 10);
}

long long SqlResult::fetchLongLong()
{
    return std::strtoll(fetch().c_str(), nullptr, 10);
}

float SqlResult::fetchFloat()
{
    return static_cast<float>(std::strtod(fetch().c_str(), nullptr));
}

double SqlResult::fetchDouble()
{
    return std::strtod(fetch().c_str(), nullptr);
}

std::string SqlResult::getLine(const std::string& separator)
{
    return advance() ? m_row->getLine(separator) : std::string();
}

void SqlResult::skip(int count)
{
    if (count < 0)
        count = 1;
    for (int i = 0; i < count; ++i)
        fetch();
}

void SqlResult::skipRow()
{
    if (!m_db)
        return;
    if (!m_row)
        m_row = m_db->getNextRow(this);
    delete m_row;
    m_row = nullptr;
}

int SqlResult::columns()
{
    return m_db ? m_db->getColumnsCount(this) : 0;
}

bool SqlResult::empty()
{
    return !advance();
}
