#include "sql/SqlRow.h"

std::string SqlRow::fetch()
{
    if (m_values.empty())
        return {};
    std::string value = std::move(m_values.front());
    m_values.pop_front();
    return value;
}

std::string SqlRow::getLine(const std::string& separator)
{
    std::string line;
    while (!m_values.empty()) {
        if (line.empty())
            line = std::move(m_values.front());
        else
            line += separator + m_values.front();
        m_values.pop_front();
    }
    return line;
}
