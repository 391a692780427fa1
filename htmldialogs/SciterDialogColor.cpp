#include "SciterDialog.h"

#include "WideText.h"

#include <cwchar>
#include <cwctype>
#include <sstream>

namespace {

// Reads a hexadecimal group from its beginning (blanks and a sign accepted); false
// when it does not begin with a number.
bool readHexGroup(const std::wstring& group, long* value)
{
    const wchar_t* begin = group.c_str();
    wchar_t* end = nullptr;
    const long number = std::wcstol(begin, &end, 16);
    if (end == begin)
        return false;
    *value = number & 0xFF;
    return true;
}

// Lower-case colour name -> "#rrggbb".
const std::unordered_map<std::wstring, std::wstring>& colorNameTable()
{
    static const std::unordered_map<std::wstring, std::wstring> names = {
        {L"aliceblue", L"#f0f8ff"}, {L"antiquewhite", L"#faebd7"}, {L"aqua", L"#00ffff"},
        {L"aquamarine", L"#7fffd4"}, {L"azure", L"#f0ffff"}, {L"beige", L"#f5f5dc"},
        {L"bisque", L"#ffe4c4"}, {L"black", L"#000000"}, {L"blanchedalmond", L"#ffebcd"},
        {L"blue", L"#0000ff"}, {L"blueviolet", L"#8a2be2"}, {L"brown", L"#a52a2a"},
        {L"burlywood", L"#deb887"}, {L"cadetblue", L"#5f9ea0"}, {L"chartreuse", L"#7fff00"},
        {L"chocolate", L"#d2691e"}, {L"coral", L"#ff7f50"}, {L"cornflowerblue", L"#6495ed"},
        {L"cornsilk", L"#fff8dc"}, {L"crimson", L"#dc143c"}, {L"cyan", L"#00ffff"},
        {L"darkblue", L"#00008b"}, {L"darkcyan", L"#008b8b"}, {L"darkgoldenrod", L"#b8860b"},
        {L"darkgray", L"#a9a9a9"}, {L"darkgreen", L"#006400"}, {L"darkgrey", L"#a9a9a9"},
        {L"darkkhaki", L"#bdb76b"}, {L"darkmagenta", L"#8b008b"}, {L"darkolivegreen", L"#556b2f"},
        {L"darkorange", L"#ff8c00"}, {L"darkorchid", L"#9932cc"}, {L"darkred", L"#8b0000"},
        {L"darksalmon", L"#e9967a"}, {L"darkseagreen", L"#8fbc8f"}, {L"darkslateblue", L"#483d8b"},
        {L"darkslategray", L"#2f4f4f"}, {L"darkslategrey", L"#2f4f4f"}, {L"darkturquoise", L"#00ced1"},
        {L"darkviolet", L"#9400d3"}, {L"deeppink", L"#ff1493"}, {L"deepskyblue", L"#00bfff"},
        {L"dimgray", L"#696969"}, {L"dimgrey", L"#696969"}, {L"dodgerblue", L"#1e90ff"},
        {L"firebrick", L"#b22222"}, {L"floralwhite", L"#fffaf0"}, {L"forestgreen", L"#228b22"},
        {L"fuchsia", L"#ff00ff"}, {L"gainsboro", L"#dcdcdc"}, {L"ghostwhite", L"#f8f8ff"},
        {L"gold", L"#ffd700"}, {L"goldenrod", L"#daa520"}, {L"gray", L"#808080"},
        {L"green", L"#008000"}, {L"greenyellow", L"#adff2f"}, {L"grey", L"#808080"},
        {L"honeydew", L"#f0fff0"}, {L"hotpink", L"#ff69b4"}, {L"indianred", L"#cd5c5c"},
        {L"indigo", L"#4b0082"}, {L"ivory", L"#fffff0"}, {L"khaki", L"#f0e68c"},
        {L"lavender", L"#e6e6fa"}, {L"lavenderblush", L"#fff0f5"}, {L"lawngreen", L"#7cfc00"},
        {L"lemonchiffon", L"#fffacd"}, {L"lightblue", L"#add8e6"}, {L"lightcoral", L"#f08080"},
        {L"lightcyan", L"#e0ffff"}, {L"lightgoldenrodyellow", L"#fafad2"}, {L"lightgray", L"#d3d3d3"},
        {L"lightgreen", L"#90ee90"}, {L"lightgrey", L"#d3d3d3"}, {L"lightpink", L"#ffb6c1"},
        {L"lightsalmon", L"#ffa07a"}, {L"lightseagreen", L"#20b2aa"}, {L"lightskyblue", L"#87cefa"},
        {L"lightslategray", L"#778899"}, {L"lightslategrey", L"#778899"}, {L"lightsteelblue", L"#b0c4de"},
        {L"lightyellow", L"#ffffe0"}, {L"lime", L"#00ff00"}, {L"limegreen", L"#32cd32"},
        {L"linen", L"#faf0e6"}, {L"magenta", L"#ff00ff"}, {L"maroon", L"#800000"},
        {L"mediumaquamarine", L"#66cdaa"}, {L"mediumblue", L"#0000cd"}, {L"mediumorchid", L"#ba55d3"},
        {L"mediumpurple", L"#9370db"}, {L"mediumseagreen", L"#3cb371"}, {L"mediumslateblue", L"#7b68ee"},
        {L"mediumspringgreen", L"#00fa9a"}, {L"mediumturquoise", L"#48d1cc"}, {L"mediumvioletred", L"#c71585"},
        {L"midnightblue", L"#191970"}, {L"mintcream", L"#f5fffa"}, {L"mistyrose", L"#ffe4e1"},
        {L"moccasin", L"#ffe4b5"}, {L"navajowhite", L"#ffdead"}, {L"navy", L"#000080"},
        {L"oldlace", L"#fdf5e6"}, {L"olive", L"#808000"}, {L"olivedrab", L"#6b8e23"},
        {L"orange", L"#ffa500"}, {L"orangered", L"#ff4500"}, {L"orchid", L"#da70d6"},
        {L"palegoldenrod", L"#eee8aa"}, {L"palegreen", L"#98fb98"}, {L"paleturquoise", L"#afeeee"},
        {L"palevioletred", L"#db7093"}, {L"papayawhip", L"#ffefd5"}, {L"peachpuff", L"#ffdab9"},
        {L"peru", L"#cd853f"}, {L"pink", L"#ffc0cb"}, {L"plum", L"#dda0dd"},
        {L"powderblue", L"#b0e0e6"}, {L"purple", L"#800080"}, {L"rebeccapurple", L"#663399"},
        {L"red", L"#ff0000"}, {L"rosybrown", L"#bc8f8f"}, {L"royalblue", L"#4169e1"},
        {L"saddlebrown", L"#8b4513"}, {L"salmon", L"#fa8072"}, {L"sandybrown", L"#f4a460"},
        {L"seagreen", L"#2e8b57"}, {L"seashell", L"#fff5ee"}, {L"sienna", L"#a0522d"},
        {L"silver", L"#c0c0c0"}, {L"skyblue", L"#87ceeb"}, {L"slateblue", L"#6a5acd"},
        {L"slategray", L"#708090"}, {L"slategrey", L"#708090"}, {L"snow", L"#fffafa"},
        {L"springgreen", L"#00ff7f"}, {L"steelblue", L"#4682b4"}, {L"tan", L"#d2b48c"},
        {L"teal", L"#008080"}, {L"thistle", L"#d8bfd8"}, {L"tomato", L"#ff6347"},
        {L"turquoise", L"#40e0d0"}, {L"violet", L"#ee82ee"}, {L"wheat", L"#f5deb3"},
        {L"white", L"#ffffff"}, {L"whitesmoke", L"#f5f5f5"}, {L"yellow", L"#ffff00"},
        {L"yellowgreen", L"#9acd32"},
    };
    return names;
}

// Filled while the library loads, before any dialog runs; read-only afterwards.
[[maybe_unused]] const auto& s_colorNamesAtLoad = colorNameTable();

} // namespace

const std::unordered_map<std::wstring, std::wstring>& SciterDialog::colorNames()
{
    return colorNameTable();
}

long SciterDialog::parseColor(std::wstring& text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (text.empty())
        return 0;

    long red = 0;
    long green = 0;
    long blue = 0;
    if (text[0] == L'#') {
        if (text.size() == 7) {
            if (!readHexGroup(text.substr(1, 2), &red) || !readHexGroup(text.substr(3, 2), &green)
                || !readHexGroup(text.substr(5, 2), &blue))
                return 0;
        } else if (text.size() == 4) {
            if (!readHexGroup(text.substr(1, 1), &red) || !readHexGroup(text.substr(2, 1), &green)
                || !readHexGroup(text.substr(3, 1), &blue))
                return 0;
            red = (red * 17) & 0xFF;
            green = (green * 17) & 0xFF;
            blue = (blue * 17) & 0xFF;
        } else {
            return 0;
        }
    } else if (text.size() >= 3 && text.compare(0, 3, L"rgb") == 0) {
        const size_t open = text.find(L'(');
        const size_t close = text.find(L')');
        if (open == std::wstring::npos || close == std::wstring::npos)
            return 0;
        const std::wstring inner = close > open ? text.substr(open + 1, close - open - 1) : std::wstring();
        std::wistringstream in(inner);
        unsigned int r = 0;
        unsigned int g = 0;
        unsigned int b = 0;
        wchar_t separator = 0;
        // A component that cannot be read, and every one after it, stays 0.
        if (in >> r) {
            red = r & 0xFF;
            if (in >> separator >> g) {
                green = g & 0xFF;
                if (in >> separator >> b)
                    blue = b & 0xFF;
            }
        }
    } else {
        const auto found = colorNames().find(text);
        if (found == colorNames().end())
            return 0;
        std::wstring value = found->second;
        return parseColor(value);
    }
    return red + green * 256 + blue * 65536;
}

long SciterDialog::getColorElementValue(std::string id)
{
    std::wstring text = getValueFromElement(widenUtf8(id));
    return parseColor(text);
}

void SciterDialog::setColorElementValue(std::string id, long colour)
{
    const long red = colour & 0xFF;
    const long green = (colour >> 8) & 0xFF;
    const long blue = (colour >> 16) & 0xFF;
    setElementValue(std::move(id), "rgb(" + std::to_string(red) + "," + std::to_string(green) + ","
                                       + std::to_string(blue) + ")");
}
