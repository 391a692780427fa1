#pragma once
#include "objects/KelValue.h"

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

namespace kel::blockmodel {

// A double in general notation with 15 significant digits, "C" locale.
inline std::string sqlNumber15(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(15);
    out << value;
    return out.str();
}

// The SQL literal of a block value: doubles with 15 significant digits (NaN as
// nanText), integers in decimal, bools 1 or 0, texts quoted with inner quotes
// doubled. False for a value of no type, which has no literal.
inline bool blockSqlLiteral(const KelValue& value, std::string* text, double nanText = -1.0)
{
    switch (value.getType()) {
    case 1: *text = value.getBool() ? "1" : "0"; return true;
    case 2: *text = std::to_string(value.getLong()); return true;
    case 3: {
        double number = 0.0;
        value.getValue(&number);
        *text = sqlNumber15(std::isnan(number) ? nanText : number);
        return true;
    }
    case 4: {
        const std::string raw = value.getStringValue();
        std::string out = "'";
        for (char c : raw) {
            out += c;
            if (c == '\'')
                out += '\'';
        }
        *text = out + "'";
        return true;
    }
    case 5: {
        long long number = 0;
        value.getValue(&number);
        *text = std::to_string(number);
        return true;
    }
    default: return false;
    }
}

} // namespace kel::blockmodel
