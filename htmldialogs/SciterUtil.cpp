#include "SciterUtil.h"

#include "WideText.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <sstream>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;

namespace {

// A part of a date: the whole text must read as one number (a zero only when the text
// begins with "0"), and that number must be a whole number in the int range.
bool readDatePart(const std::wstring& wide, int* value)
{
    const std::string text = narrowToUtf8(wide);
    std::istringstream stream(text);
    double number = 0.0;
    stream >> number;
    if (stream.fail() || !stream.eof() || (number == 0.0 && text.rfind('0', 0) != 0))
        return false;
    // "1e1", ".5" and "2.0" pass the number test but are no plain integers.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long whole = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || whole < INT_MIN || whole > INT_MAX)
        return false;
    *value = static_cast<int>(whole);
    return true;
}

} // namespace

SciterUtil::SciterUtil(const HtmlElement& root) : m_element(root) {}

SciterUtil::SciterUtil(const SciterUtil& other) = default;

SciterUtil& SciterUtil::operator=(const SciterUtil& other) = default;

SciterUtil::~SciterUtil() = default;

HtmlElement SciterUtil::getRoot() const
{
    return m_element;
}

HtmlElement SciterUtil::find(const std::string& id) const
{
    return m_element.selectById(id);
}

void SciterUtil::setElementClass(const std::string& id, const std::string& cls, bool scroll)
{
    setElementClass(widenUtf8(id), cls, scroll);
}

void SciterUtil::setElementClass(const std::wstring& id, const std::string& cls, bool scroll)
{
    HtmlElement element = find(narrowToUtf8(id));
    if (!element)
        return;
    element.setAttribute("class", cls);
    if (scroll)
        element.scrollToView();
}

void SciterUtil::removeClass(const std::string& id)
{
    removeAttribute(id, "class");
}

void SciterUtil::setElementTooltip(const std::string& id, const std::string& tooltipId)
{
    setAttribute(id, "titleid", tooltipId);
}

void SciterUtil::removeTooltip(const std::string& id)
{
    removeAttribute(id, "titleid");
}

void SciterUtil::setElementEnabled(const std::string& id, bool enabled)
{
    HtmlElement element = find(id);
    if (!element)
        return;
    if (enabled)
        element.setState(0, kel::ui::HTML_STATE_DISABLED, true);
    else
        element.setState(kel::ui::HTML_STATE_DISABLED, 0, true);
}

void SciterUtil::setAttribute(const std::string& id, const std::string& name, const std::string& value)
{
    HtmlElement element = find(id);
    if (element)
        element.setAttribute(name, value);
}

void SciterUtil::removeAttribute(const std::string& id, const std::string& name)
{
    HtmlElement element = find(id);
    if (element)
        element.setAttribute(name, std::nullopt);
}

bool SciterUtil::getValidDate(const std::wstring& date, HtmlValue* out)
{
    if (date.size() <= 9)
        return false;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!readDatePart(date.substr(8), &day) || !readDatePart(date.substr(5, 2), &month)
        || !readDatePart(date.substr(0, 4), &year))
        return false;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year == 0)
        return false;
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // A day that its month does not have (2024-02-30) is no date.
    if (!ymd.ok())
        return false;
    // 100-nanosecond intervals since 1601-01-01, at 12:10:10.010 of the day.
    constexpr int64_t kDaysFrom1601To1970 = 134774;
    constexpr int64_t kTicksPerSecond = 10'000'000;
    const int64_t days = sys_days(ymd).time_since_epoch().count() + kDaysFrom1601To1970;
    const int64_t seconds = days * 86400 + 12 * 3600 + 10 * 60 + 10;
    const int64_t ticks = seconds * kTicksPerSecond + 10 * 10'000;
    *out = HtmlValue::fromDate(ticks, 1);
    return true;
}
