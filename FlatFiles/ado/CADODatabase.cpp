#include "ado/CADODatabase.h"

#include <cctype>
#include <fstream>
#include <strings.h>
#include <vector>

namespace {

// The key and value pairs of a connection string; a value may stand between double
// quotes and then hold ";".
std::vector<std::pair<std::string, std::string>> connectionItems(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> items;
    size_t i = 0;
    while (i < text.size()) {
        const size_t equals = text.find('=', i);
        if (equals == std::string::npos)
            break;
        std::string key = text.substr(i, equals - i);
        size_t j = equals + 1;
        std::string value;
        if (j < text.size() && text[j] == '"') {
            const size_t close = text.find('"', j + 1);
            value = text.substr(j + 1, (close == std::string::npos ? text.size() : close) - j - 1);
            j = close == std::string::npos ? text.size() : close + 1;
            const size_t end = text.find(';', j);
            j = end == std::string::npos ? text.size() : end + 1;
        } else {
            const size_t end = text.find(';', j);
            value = text.substr(j, (end == std::string::npos ? text.size() : end) - j);
            j = end == std::string::npos ? text.size() : end + 1;
        }
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front())))
            key.erase(0, 1);
        items.emplace_back(key, value);
        i = j;
    }
    return items;
}

bool containsNoCase(const std::string& text, const std::string& part)
{
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(part) != std::string::npos;
}

std::string fileHead(const std::string& path, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), static_cast<std::streamsize>(size));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

} // namespace

bool CADODatabase::open(const std::string& text, const std::string&, const std::string&)
{
    close();
    if (!text.empty())
        connectionString = text;
    std::string provider, properties;
    dataSource.clear();
    for (const auto& [key, value] : connectionItems(connectionString)) {
        if (strcasecmp(key.c_str(), "Provider") == 0)
            provider = value;
        else if (strcasecmp(key.c_str(), "Data Source") == 0)
            dataSource = value;
        else if (strcasecmp(key.c_str(), "Extended Properties") == 0)
            properties = value;
    }
    if (strcasecmp(provider.c_str(), "Microsoft.ACE.OLEDB.12.0") != 0
        && strcasecmp(provider.c_str(), "Microsoft.Jet.OLEDB.4.0") != 0) {
        lastError = "Provider cannot be found.";
        return false;
    }
    if (connectMode != connectModeRead) {
        lastError = "writing Access databases and workbooks is not available on this platform";
        return false;
    }
    const std::string head = fileHead(dataSource, 8);
    if (head.empty() && !std::ifstream(dataSource).is_open()) {
        lastError = "Could not find file '" + dataSource + "'.";
        return false;
    }
    const bool excel = containsNoCase(properties, "excel");
    header = !containsNoCase(properties, "hdr=no");
    if (kel::ado::isAccessFile(dataSource)) {
        if (excel) {
            lastError = "External table is not in the expected format.";
            return false;
        }
        kind = Kind::Access;
        opened = true;
        return true;
    }
    const bool zip = head.rfind("PK\x03\x04", 0) == 0;
    const bool compound = head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!excel || (!zip && !compound)) {
        lastError = "Unrecognized database format '" + dataSource + "'.";
        return false;
    }
    auto book = std::make_shared<kel::ado::Workbook>();
    std::string error;
    const bool read = zip ? kel::ado::readXlsxWorkbook(dataSource, *book, error)
                          : kel::ado::readXlsWorkbook(dataSource, *book, error);
    if (!read) {
        lastError = error;
        return false;
    }
    workbook = std::move(book);
    kind = Kind::Excel;
    opened = true;
    return true;
}

void CADODatabase::close()
{
    opened = false;
    workbook.reset();
}

bool CADODatabase::execute(const std::string&)
{
    lastError = "No statement runs on this provider.";
    return false;
}

bool CADODatabase::readTable(const std::string& name, kel::ado::Records& records, std::string& error) const
{
    if (!opened) {
        error = "Operation is not allowed when the object is closed.";
        return false;
    }
    if (kind == Kind::Excel)
        return kel::ado::selectRecords(*workbook, name, header, records, error);
    return kel::ado::readAccessTable(dataSource, name, records, error);
}
