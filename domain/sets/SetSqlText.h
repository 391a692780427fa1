#pragma once
#include "objects/KelValue.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cctype>
#include <exception>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace kel::sets {

// ASCII letters folded byte by byte; every other byte, UTF-8 included, kept.
inline std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// An SQL text literal: between single quotes, each single quote inside doubled.
inline std::string sqlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
    return out;
}

// A stream for numbers in statements: "C" locale, fixed notation, six decimals.
inline std::ostringstream numberStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(6);
    return out;
}

// A value as written into set tables: doubles with six decimals, longs in decimal,
// bools 1 or 0, text as a literal. False for the types that have no SQL form here
// (none and 64-bit integer).
inline bool sqlValue(const KelValue& value, std::string* text)
{
    std::ostringstream out = numberStream();
    switch (value.getType()) {
    case 1: out << (value.getBool() ? 1 : 0); break;
    case 2: out << value.getLong(); break;
    case 3: {
        double number = 0.0;
        value.getValue(&number);
        out << number;
        break;
    }
    case 4: *text = sqlText(value.getStringValue()); return true;
    default: return false;
    }
    *text = out.str();
    return true;
}

// A number written by a plain output stream: up to six significant digits.
inline std::string plainNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// Runs one statement; false when the SQL layer refused it.
inline bool runSetStatement(SqlDatabase* db, const std::string& sql)
{
    try {
        SqlQuery query(db);
        query(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Every cell of a query, row after row; the SQL layer's exception reaches the caller.
inline std::vector<std::string> setQueryCells(SqlDatabase* db, const std::string& sql)
{
    std::vector<std::string> cells;
    SqlQuery query(db);
    SqlResult result;
    query(sql, &result);
    while (!result.empty())
        cells.push_back(result.fetch());
    return cells;
}

} // namespace kel::sets
