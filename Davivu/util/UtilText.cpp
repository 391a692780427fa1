#include "util/Util.h"

#include "kelplat/Clipboard.h"
#include "kelplat/Paths.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <vector>

namespace {

constexpr int32_t kFieldBuffer = 255;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The text of a fixed-width field: at most width characters from the 1-based column,
// stopping at the end of the record. False for a bad column or width.
bool fieldText(const char* record, int32_t column, int32_t width, char (&buffer)[kFieldBuffer])
{
    if (column <= 0 || width < 1)
        return false;
    const size_t count = static_cast<size_t>(std::min(width, kFieldBuffer - 1));
    const size_t length = record ? std::strlen(record) : 0;
    const size_t start = static_cast<size_t>(column - 1);
    size_t n = 0;
    for (; n < count && start + n < length; ++n)
        buffer[n] = record[start + n];
    buffer[n] = '\0';
    return true;
}

// atoi and atol without their undefined overflow: out-of-range values are clamped.
int32_t integerOf(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int32_t readInteger(const char* record, int32_t column, int32_t width, int32_t& error)
{
    char buffer[kFieldBuffer];
    if (!fieldText(record, column, width, buffer)) {
        error = 1;
        return 0;
    }
    return integerOf(buffer);
}

double readReal(const char* record, int32_t column, int32_t width, int32_t& error)
{
    char buffer[kFieldBuffer];
    if (!fieldText(record, column, width, buffer)) {
        error = 1;
        return 0.0;
    }
    return std::strtod(buffer, nullptr);
}

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

// ---- Natural tokens --------------------------------------------------------------------

struct NaturalToken {
    double value = 0.0;
    std::string text;
    bool isNumber = false;
};

std::vector<NaturalToken> naturalTokens(const std::string& s)
{
    std::vector<NaturalToken> tokens;
    std::string current;
    bool number = true;
    auto emit = [&](bool asNumber) {
        NaturalToken token;
        token.text = current;
        token.isNumber = asNumber;
        token.value = asNumber ? std::strtod(current.c_str(), nullptr) : 0.0;
        tokens.push_back(std::move(token));
        current.clear();
    };
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        const bool last = i + 1 == n;
        if (isDigit(c)) {
            if (number) {
                current += c;
            } else {
                if (!current.empty())
                    emit(false);
                current = c;
                number = true;
            }
        } else if ((c == '+' || c == '-') && !last && isDigit(s[i + 1])) {
            if (!current.empty())
                emit(false);
            current = c;
            number = true;
        } else if (c == '.' && number && !current.empty() && current.find('.') == std::string::npos && !last) {
            if (isDigit(s[i + 1])) {
                current += c;
            } else {
                emit(true);
                current = c;
                number = false;
            }
        } else {
            if (number && !current.empty())
                emit(true);
            number = false;
            current += c;
        }
    }
    if (!current.empty())
        emit(number);
    return tokens;
}

int32_t byteCompare(const std::string& a, const std::string& b)
{
    const int c = a.compare(b);  // char_traits<char> compares as unsigned bytes
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// ---- Process-wide state ----------------------------------------------------------------

int32_t keyCounter = 0;

using Clock = std::chrono::steady_clock;
std::map<std::string, Clock::time_point> timerStarts;
std::map<std::string, Clock::time_point> timerStops;
std::map<std::string, double> timerTotals;

std::string testLogBuffer;

} // namespace

// ---- Fixed-width records ---------------------------------------------------------------

int32_t Util::ReadInt(const char* record, int32_t column, int32_t width, int32_t& error)
{
    return readInteger(record, column, width, error);
}

int32_t Util::ReadLong(const char* record, int32_t column, int32_t width, int32_t& error)
{
    return readInteger(record, column, width, error);
}

float Util::ReadFloat(const char* record, int32_t column, int32_t width, int32_t& error)
{
    return static_cast<float>(readReal(record, column, width, error));
}

double Util::ReadDouble(const char* record, int32_t column, int32_t width, int32_t& error)
{
    return readReal(record, column, width, error);
}

char Util::ReadChar(const char* record, int32_t column, int32_t& error)
{
    if (column < 1) {
        error = 1;
        return '\0';
    }
    const size_t length = record ? std::strlen(record) : 0;
    return static_cast<size_t>(column - 1) < length ? record[column - 1] : '\0';
}

void Util::ReadString(const char* record, int32_t column, int32_t width, char* destination, int32_t& error)
{
    if (column <= 0 || width <= 0) {
        error = 1;
        if (destination)
            destination[0] = '\0';
        return;
    }
    const size_t length = record ? std::strlen(record) : 0;
    const size_t start = static_cast<size_t>(column - 1);
    for (size_t k = 0; k < static_cast<size_t>(width); ++k)
        destination[k] = start + k < length ? record[start + k] : '\0';
    destination[width] = '\0';
}

int32_t Util::ReadLine(char* buffer, int32_t width, std::FILE* file)
{
    if (width < 1)
        return 0;
    const size_t recordLength = static_cast<size_t>(width - 1);
    size_t taken = 0;
    bool lineEnded = false;
    int c = EOF;
    while (taken < static_cast<size_t>(width)) {
        c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n') {
                lineEnded = true;
                break;
            }
            if (next != EOF)
                std::ungetc(next, file);
        }
        if (c == '\n') {
            lineEnded = true;
            break;
        }
        if (taken < recordLength)
            buffer[taken] = static_cast<char>(c);
        ++taken;
    }
    if (taken == static_cast<size_t>(width) && !lineEnded) {
        // The line is longer than the record: skip the rest of it.
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
        taken = recordLength;
    }
    for (size_t k = taken; k < recordLength; ++k)
        buffer[k] = ' ';
    buffer[recordLength] = '\0';
    return std::feof(file) || std::ferror(file) ? 0 : 1;
}

// ---- Texts and numbers -----------------------------------------------------------------

std::string Util::tolower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Util::toupper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

double Util::round(double x, int32_t decimals)
{
    if (!std::isfinite(x))
        return x;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(std::max(decimals, 0)) << x;
    return std::strtod(text.str().c_str(), nullptr);
}

std::string Util::unnumberedString(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && (isDigit(text[end - 1]) || text[end - 1] == '_'))
        --end;
    return text.substr(0, end);
}

std::string Util::normString(const std::string& text, bool keepSlash)
{
    std::string out(text);
    for (char& c : out)
        if (!(isLetter(c) || isDigit(c) || (keepSlash && c == '/')))
            c = '_';
    return out;
}

int32_t Util::greatherThan(const std::string& a, const std::string& b)
{
    std::vector<NaturalToken> shorter = naturalTokens(a);
    std::vector<NaturalToken> longer = naturalTokens(b);
    int32_t sign = 1;
    if (longer.size() < shorter.size()) {
        std::swap(shorter, longer);
        sign = -1;
    }
    for (size_t i = 0; i < shorter.size(); ++i) {
        const NaturalToken& x = shorter[i];
        const NaturalToken& y = longer[i];
        int32_t result = 0;
        if (x.isNumber && y.isNumber)
            result = x.value > y.value ? 1 : (x.value < y.value ? -1 : 0);
        else
            result = byteCompare(x.text, y.text);
        if (result != 0)
            return sign * result;
    }
    return byteCompare(a, b);
}

// ---- Program, user, clock --------------------------------------------------------------

std::string Util::getCurrentPath()
{
    return kel::programFolder().string();
}

std::string Util::getCurrentDate()
{
    const std::tm now = localNow();
    return twoDigits(now.tm_mday) + "-" + twoDigits(now.tm_mon + 1) + "-" + std::to_string(now.tm_year + 1900)
           + " " + twoDigits(now.tm_hour) + ":" + twoDigits(now.tm_min);
}

void Util::copyTextToClipboard(const std::string& text)
{
    if (const auto clipboard = kel::clipboard())
        clipboard->setText(text);
}

std::string Util::makeKey(const std::string& prefix, int32_t number)
{
    const std::tm now = localNow();
    const std::string text = normString(prefix, false) + "_" + std::to_string(number) + "_"
                             + twoDigits(now.tm_mday) + "_" + twoDigits(now.tm_mon + 1) + "_"
                             + std::to_string(now.tm_year + 1900) + " " + twoDigits(now.tm_hour) + "_"
                             + twoDigits(now.tm_min) + "_" + twoDigits(now.tm_sec) + "_"
                             + std::to_string(keyCounter);
    ++keyCounter;
    return normString(text, true);
}

void Util::timerLog(const std::string& name, bool start, const std::string& path)
{
    if (!name.empty()) {
        timerTotals.try_emplace(name, 0.0);
        const Clock::time_point reading = Clock::now();
        if (start) {
            timerStarts[name] = reading;
        } else {
            timerStops[name] = reading;
            const auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(reading - timerStarts[name]);
            timerTotals[name] += static_cast<double>(span.count()) / 1e9;
        }
    }
    if (!path.empty()) {
        std::ofstream file(path, std::ios::trunc);
        for (const auto& [timer, seconds] : timerTotals) {
            if (seconds > 120.0)
                file << timer << " : " << seconds / 60.0 << " minutes\n";
            else
                file << timer << " : " << seconds << " seconds\n";
        }
        file.close();
        timerStarts.clear();
        timerStops.clear();
        timerTotals.clear();
    }
}

void Util::logTest(const std::string& text, const std::string& path)
{
    testLogBuffer += text;
    testLogBuffer += '\n';
    if (!path.empty()) {
        std::ofstream file(path, std::ios::trunc);
        file << testLogBuffer;
        testLogBuffer.clear();
    }
}

std::string Util::getWindowsUsername()
{
    return kel::userName();
}

// ---- Sample numbers --------------------------------------------------------------------

namespace {

// The length of the sample's trailing run of decimal digits.
size_t digitRun(const std::string& sample)
{
    size_t run = 0;
    while (run < sample.size() && isDigit(sample[sample.size() - 1 - run]))
        ++run;
    return run;
}

} // namespace

void Util::parseSampleNumber(const std::string& sample, std::string& prefix, int32_t& number)
{
    const size_t run = digitRun(sample);
    prefix = sample.substr(0, sample.size() - run);
    number = 0;
    long long value = 0;
    for (size_t i = sample.size() - run; i < sample.size(); ++i) {
        value = value * 10 + (sample[i] - '0');
        if (value > INT32_MAX)
            return;
    }
    number = static_cast<int32_t>(value);
}

std::string Util::incrementSampleNumber(const std::string& sample)
{
    std::string prefix;
    int32_t number = 0;
    parseSampleNumber(sample, prefix, number);
    const size_t run = digitRun(sample);
    if (number == 0 && run == 0)
        return sample + "1";
    std::string digits = std::to_string(static_cast<long long>(number) + 1);
    if (digits.size() < run)
        digits.insert(0, run - digits.size(), '0');
    return prefix + digits;
}

bool Util::isSampleGreater(const std::string& a, const std::string& b)
{
    if (b.empty())
        return true;
    if (a.empty())
        return false;
    std::string prefixA, prefixB;
    int32_t numberA = 0, numberB = 0;
    parseSampleNumber(a, prefixA, numberA);
    parseSampleNumber(b, prefixB, numberB);
    const int order = prefixA.compare(prefixB);
    if (order != 0)
        return order > 0;
    return numberA > numberB;
}
