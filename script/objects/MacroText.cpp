#include "objects/MacroText.h"

#include <cstdio>

namespace kel::script {

std::string scriptLiteral(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string macroText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

const char* macroBool(bool value)
{
    return value ? "true" : "false";
}

std::string macroReal(double value)
{
    const int size = std::snprintf(nullptr, 0, "%f", value);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, "%f", value);
    return out;
}

} // namespace kel::script
