#include "readers/FlatFileReader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

bool FlatFileReader::openForReading()
{
    return false;
}

KelValue FlatFileReader::getKelValue(double missing)
{
    return KelValue(getDouble(missing));
}

bool FlatFileReader::close()
{
    return false;
}

uint32_t FlatFileReader::getRecordCount()
{
    return 0;
}

bool FlatFileReader::getBoolValue()
{
    std::string text = getStringValue();
    if (strIsLong(text)) {
        // A text without leading digits (a lone sign, e5) or out of range is no.
        const char* begin = text.c_str();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(begin, &end, 10);
        if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return false;
        return value != 0;
    }
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text == "y" || text == "o" || text == "true" || text == "vrai";
}

bool FlatFileReader::strIsDouble(const std::string& text)
{
    int points = 0;
    int lowerE = 0;
    int upperE = 0;
    for (char c : text) {
        switch (c) {
        case '.':
            ++points;
            break;
        case 'e':
            ++lowerE;
            break;
        case 'E':
            ++upperE;
            break;
        case '-':
            break;
        default:
            if (c < '0' || c > '9')
                return false;
        }
    }
    return points <= 1 && lowerE <= 1 && upperE <= 1;
}

bool FlatFileReader::strIsLong(const std::string& text)
{
    return !text.empty() && text.find('.') == std::string::npos && strIsDouble(text);
}
