#pragma once
#include <string>
#include <string_view>

namespace kel {

// A name as an SQL identifier: between double quotes, each double quote doubled, so
// that no name can change the statement it stands in. (SQLite reads [name] too, but
// has no way to write a "]" inside brackets.)
inline std::string sqlIdentifier(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

} // namespace kel
