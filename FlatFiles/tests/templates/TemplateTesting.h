#pragma once
// Helpers of the template tests.
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"

#include <cstdint>
#include <utility>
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

// The first element of that name in an XML-like stream: the position of its opening
// tag and the position just after its closing tag; npos when there is none.
inline std::pair<size_t, size_t> elementSpan(const std::string& xml, const std::string& name, size_t from = 0)
{
    const size_t open = xml.find("<" + name + ">", from);
    if (open == std::string::npos)
        return {std::string::npos, std::string::npos};
    const std::string closing = "</" + name + ">";
    const size_t close = xml.find(closing, open);
    if (close == std::string::npos)
        return {std::string::npos, std::string::npos};
    return {open, close + closing.size()};
}

// The text of the first element of that name, without its surrounding blanks; "" when none.
inline std::string elementText(const std::string& xml, const std::string& name)
{
    const auto [open, end] = elementSpan(xml, name);
    if (open == std::string::npos)
        return {};
    const size_t first = open + name.size() + 2;
    const std::string inner = xml.substr(first, end - (name.size() + 3) - first);
    const size_t begin = inner.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return inner.substr(begin, inner.find_last_not_of(" \t\r\n") - begin + 1);
}

// The stream without the elements of that name (and the line ends after them).
inline std::string withoutElement(std::string xml, const std::string& name)
{
    for (auto span = elementSpan(xml, name); span.first != std::string::npos; span = elementSpan(xml, name)) {
        size_t end = span.second;
        while (end < xml.size() && (xml[end] == '\r' || xml[end] == '\n' || xml[end] == ' '))
            ++end;
        xml.erase(span.first, end - span.first);
    }
    return xml;
}

// The stream with the value of the first element of that name replaced.
inline std::string withElement(std::string xml, const std::string& name, const std::string& value)
{
    const auto [open, end] = elementSpan(xml, name);
    if (open != std::string::npos)
        xml.replace(open, end - open, "<" + name + ">\n" + value + "\n</" + name + ">");
    return xml;
}

} // namespace templates::test
