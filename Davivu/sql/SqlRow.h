#pragma once
#include <deque>
#include <string>

// One row of a result: the values not yet taken, as texts, front first.
class SqlRow {
public:
    explicit SqlRow(int columns = 0) : m_columns(columns) {}

    void add(const std::string& value) { m_values.push_back(value); }
    // The front value, removed; "" when none is left.
    std::string fetch();
    // Every value left, joined by the separator; empty leading values leave no separator.
    std::string getLine(const std::string& separator);
    // The column count of the statement, whatever has been taken.
    int columns() const { return m_columns; }
    bool empty() const { return m_values.empty(); }

private:
    int m_columns = 0;
    std::deque<std::string> m_values;
};
