#pragma once
// Helpers of the template tests.
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace templates::test {

// Members a (text, default 0), b (long, default -99) and c (double, default -1.5).
inline void setThree(KelUserFlatFile& kuff)
{
    const std::string names[] = {"a", "b", "c"};
    const int32_t types[] = {1, 2, 3};
    const double defaults[] = {0.0, -99.0, -1.5};
    kuff.setMembers(names, types, defaults, 3);
}

// Members a, b, c over a delimited file of these bytes, written at the path.
inline void setThreeOver(KelUserFlatFile& kuff, const std::string& path, const std::string& bytes)
{
    flatfiles::test::writeFile(path, bytes);
    setThree(kuff);
    kuff.setFullPath(path);
}

inline std::vector<int32_t> formatOf(const KelUserFlatFile& kuff)
{
    std::vector<int32_t> f(5);
    kuff.getFormat(&f[0], &f[1], &f[2], &f[3], &f[4]);
    return f;
}

// The template's stream in the XML-like mode.
inline std::string xmlOf(KelUserFlatFile& kuff)
{
    const int32_t mode = kuff.getSerialMode();
    kuff.setSerialMode(2);
    std::string text = kuff.getStream();
    kuff.setSerialMode(mode);
    return text;
}

// The text of the first element of that name in an XML-like stream; "" when none.
inline std::string elementText(const std::string& xml, const std::string& name)
{
    std::smatch match;
    if (!std::regex_search(xml, match, std::regex("<" + name + ">\\s*([^<]*?)\\s*</" + name + ">")))
        return {};
    return match[1];
}

// The stream without the elements of that name.
inline std::string withoutElement(const std::string& xml, const std::string& name)
{
    return std::regex_replace(xml, std::regex("<" + name + ">[^<]*</" + name + ">\\s*"), "");
}

// The stream with the value of the first element of that name replaced.
inline std::string withElement(const std::string& xml, const std::string& name, const std::string& value)
{
    return std::regex_replace(xml, std::regex("<" + name + ">[^<]*</" + name + ">"),
                              "<" + name + ">\n" + value + "\n</" + name + ">", std::regex_constants::format_first_only);
}

} // namespace templates::test
