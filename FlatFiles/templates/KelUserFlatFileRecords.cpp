// Record operations of the template: gets and puts routed through the member mapping.
#include "templates/KelUserFlatFile.h"

#include "readers/CsvFileReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <istream>
#include <string_view>

namespace {

constexpr std::string_view kTemplateBlanks = " \t\r\n";

void trimTemplateText(std::string& text)
{
    const size_t first = text.find_first_not_of(kTemplateBlanks);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(kTemplateBlanks);
    text = text.substr(first, last - first + 1);
}

// The exception handed to callers; the template's error text tells what failed.
struct TemplateRecordFailure : std::exception {};

} // namespace

int32_t KelUserFlatFile::takeMember()
{
    const int32_t member = currentColumn;
    ++currentColumn;
    if (member < 0 || member >= size)
        return -1;
    trimTemplateText(columnsNamesPeers[member]);
    return member;
}

bool KelUserFlatFile::memberWithoutPeer(int32_t member) const
{
    return member < 0 || columnsNamesPeers[member].empty();
}

// ---- Reading ---------------------------------------------------------------------------------

bool KelUserFlatFile::askReader(bool (FlatFileReader::*operation)(), const char* failure)
{
    try {
        if (!openReader)
            throw TemplateRecordFailure();
        const bool result = ((*openReader).*operation)();
        if (!openReader->inError())
            return result;
        showError(openReader->getError());
    } catch (const std::exception&) {
        FlatFileReader::errorText = failure;
    }
    FlatFileReader::errorFlag = true;
    return false;
}

bool KelUserFlatFile::readLine()
{
    currentColumn = 0;
    return askReader(&FlatFileReader::readLine, "Unable to read line.");
}

bool KelUserFlatFile::isDouble()
{
    const int32_t member = currentColumn;
    if (loadtype == 1 && member >= 0 && member < size && columnsNamesPeers[member].empty())
        return true;
    return askReader(&FlatFileReader::isDouble, "Unable to read double.");
}

bool KelUserFlatFile::isLong()
{
    const int32_t member = currentColumn;
    if (loadtype == 1 && member >= 0 && member < size && columnsNamesPeers[member].empty())
        return true;
    return askReader(&FlatFileReader::isLong, "Unable to read long.");
}

double KelUserFlatFile::getDouble(double missing)
{
    try {
        const int32_t probe = currentColumn;
        if (missing == -999.0 && probe >= 0 && probe < size)
            missing = defaultValues[probe];
        const int32_t member = takeMember();
        if (loadtype == 1 && memberWithoutPeer(member))
            return missing;
        if (!openReader)
            throw TemplateRecordFailure();
        const bool ok = openReader->isDouble();
        const double value = openReader->getDouble(missing);
        if (value > 1e51 || value < -1e51 || openReader->inError() || !ok)
            return missing;
        return value;
    } catch (const std::exception&) {
        FlatFileReader::errorText = "Unable to read double.";
        FlatFileReader::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

int32_t KelUserFlatFile::getLong(int32_t)
{
    try {
        const int32_t probe = currentColumn;
        const auto fallback =
            probe >= 0 && probe < size ? static_cast<int32_t>(std::trunc(defaultValues[probe])) : int32_t{-999};
        const int32_t member = takeMember();
        if (loadtype == 1 && memberWithoutPeer(member))
            return fallback;
        if (!openReader)
            throw TemplateRecordFailure();
        const bool ok = openReader->isLong();
        const int32_t value = openReader->getLong(-999);
        if (openReader->inError() || !ok || value == -999)
            return fallback;
        return value;
    } catch (const std::exception&) {
        FlatFileReader::errorText = "Unable to read long.";
        FlatFileReader::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

const char* KelUserFlatFile::getString()
{
    const int32_t member = takeMember();
    if (loadtype == 1 && memberWithoutPeer(member)) {
        m_lastString.clear();
        return m_lastString.c_str();
    }
    try {
        if (!openReader)
            throw TemplateRecordFailure();
        const char* text = openReader->getString();
        if (openReader->inError() || !text)
            throw TemplateRecordFailure();
        m_lastString = text;
        return m_lastString.c_str();
    } catch (const std::exception&) {
        FlatFileReader::errorText = "Unable to read string.";
        FlatFileReader::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

std::string KelUserFlatFile::getStringValue()
{
    return getString();
}

KelValue KelUserFlatFile::getKelValue(double missing)
{
    const std::string text = getString();
    double number = 0.0;
    bool numeric = false;
    if (!text.empty()) {
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        numeric = end == text.c_str() + text.size() && (number != 0.0 || text[0] == '0');
    }
    if (!numeric) {
        char printed[512];
        std::snprintf(printed, sizeof printed, "%f", missing);
        number = std::strtod(printed, nullptr);
    }
    return KelValue(number);
}

int32_t KelUserFlatFile::countColumns()
{
    int32_t withoutPeer = 0;
    for (int32_t i = 0; i < size; ++i)
        withoutPeer += columnsNamesPeers[i].empty() ? 1 : 0;
    try {
        return (openReader ? openReader->countColumns() : 0) + withoutPeer;
    } catch (const std::exception&) {
        FlatFileReader::errorText = "Unable to get the columns count.";
        FlatFileReader::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

uint32_t KelUserFlatFile::getRecordCount()
{
    return static_cast<uint32_t>(CsvFileReader::getLineCount(getFullPath()));
}

// ---- Writing ---------------------------------------------------------------------------------

void KelUserFlatFile::putDouble(double value)
{
    try {
        if (doubleValues.empty() && currentColumn >= 0)
            doubleValues.resize(static_cast<size_t>(std::max(size, 0)), 0.0);
        if (currentColumn >= 0 && static_cast<size_t>(currentColumn) < doubleValues.size())
            doubleValues[currentColumn] = value;
        ++currentColumn;
    } catch (const std::exception&) {
        FlatFileWriter::errorText = "Unable to write double.";
        FlatFileWriter::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

void KelUserFlatFile::putLong(int32_t value)
{
    try {
        if (longValues.empty() && currentColumn >= 0)
            longValues.resize(static_cast<size_t>(std::max(size, 0)), 0);
        if (currentColumn >= 0 && static_cast<size_t>(currentColumn) < longValues.size())
            longValues[currentColumn] = value;
        ++currentColumn;
    } catch (const std::exception&) {
        FlatFileWriter::errorText = "Unable to write long.";
        FlatFileWriter::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

void KelUserFlatFile::putString(const char* value)
{
    try {
        if (stringValues.empty() && currentColumn >= 0)
            stringValues.resize(static_cast<size_t>(std::max(size, 0)));
        if (currentColumn >= 0 && static_cast<size_t>(currentColumn) < stringValues.size())
            stringValues[currentColumn] = value ? value : "";
        ++currentColumn;
    } catch (const std::exception&) {
        FlatFileWriter::errorText = "Unable to write string.";
        FlatFileWriter::errorFlag = true;
        throw TemplateRecordFailure();
    }
}

void KelUserFlatFile::writeLine()
{
    try {
        if (!openWriter)
            throw TemplateRecordFailure();
        for (int32_t k = 0; k < nbFields && k < static_cast<int32_t>(perm.size()); ++k) {
            const int32_t member = perm[k];
            const auto slot = static_cast<size_t>(member);
            switch (fieldsTypes[k]) {
            case 1:
                openWriter->putString(member >= 0 && slot < stringValues.size() ? stringValues[slot].c_str() : "");
                break;
            case 2:
                openWriter->putLong(member >= 0 && slot < longValues.size() ? longValues[slot] : 0);
                break;
            case 3:
                openWriter->putDouble(member >= 0 && slot < doubleValues.size() ? doubleValues[slot] : 0.0);
                break;
            default:
                break;
            }
        }
        currentColumn = 0;
        // A member left out of the next line is written empty, not with this line's value.
        clearValueBuffers();
        openWriter->writeLine();
    } catch (const std::exception&) {
        FlatFileWriter::errorText = "Unable to write line.";
        FlatFileWriter::errorFlag = true;
        throw TemplateRecordFailure();
    }
}
