#include "controls/OleDate.h"

#include <cmath>
#include <cstdio>

namespace {
// Days from 1 March of year 0 of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
const long long OleEpoch = daysFromCivil(1899, 12, 30);
} // namespace

bool OleDate::toTm(std::tm* out) const
{
    if (status != Valid || !std::isfinite(value) || value < -657434.0 || value > 2958465.9999)
        return false;
    double days = std::floor(value);
    // Times before the epoch count their fraction forward, as OLE does.
    double fraction = std::fabs(value - std::trunc(value));
    if (value < 0)
        days = std::ceil(value);
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += value < 0 ? -1 : 1;
    }
    long long z = static_cast<long long>(days) + OleEpoch + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    std::tm tm{};
    tm.tm_year = static_cast<int>(y - 1900);
    tm.tm_mon = static_cast<int>(m) - 1;
    tm.tm_mday = static_cast<int>(d);
    tm.tm_hour = static_cast<int>(seconds / 3600);
    tm.tm_min = static_cast<int>((seconds / 60) % 60);
    tm.tm_sec = static_cast<int>(seconds % 60);
    tm.tm_isdst = -1;
    const long long weekday = (static_cast<long long>(days) + OleEpoch + 4) % 7;   // 1970-01-01 was a Thursday
    tm.tm_wday = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
    tm.tm_yday = static_cast<int>(daysFromCivil(y, m, d) - daysFromCivil(y, 1, 1));
    *out = tm;
    return true;
}

OleDate OleDate::fromFields(int year, int month, int day, int hour, int minute, int second)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    OleDate date;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > lengths[month - 1] + (month == 2 && leap ? 1 : 0) || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59) {
        date.status = Invalid;
        return date;
    }
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - OleEpoch;
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    date.value = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
    return date;
}

std::string OleDate::text(bool withTime) const
{
    if (status == Null)
        return {};
    std::tm tm{};
    if (!toTm(&tm))
        return "Invalid DateTime";
    char buffer[64];
    if (withTime)
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buffer;
}
