#include "intervalsets/IntervalTable.h"

#include "sets/SetSqlText.h"
#include "sql/LineParser.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

const int32_t IntervalTable::SORT_LABEL = 0;
const int32_t IntervalTable::SORT_MINIMUM = 1;
const int32_t IntervalTable::SORT_MAXIMUM = 2;
const int32_t IntervalTable::SORT_COLOR = 3;

namespace {

constexpr int32_t kHiddenWhite = 0xFFFFFF;

bool intervalContains(const IntervalTableEntry& entry, double value)
{
    return entry.minimum <= value && value < entry.maximum;
}

int32_t intervalShownColour(int32_t color)
{
    return color == kHiddenWhite ? -1 : color;
}

// A bound as an SQL literal that reads back as the same double.
std::string intervalSqlNumber(double value)
{
    if (std::isnan(value))
        return "NULL";
    if (std::isinf(value))
        return value > 0 ? "9e999" : "-9e999";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

void intervalRun(SqlDatabase* db, const std::string& sql)
{
    SqlQuery query(db);
    query(sql);
}

} // namespace

IntervalTable::IntervalTable() = default;
IntervalTable::IntervalTable(const IntervalTable& other) = default;
IntervalTable::IntervalTable(IntervalTable&& other) noexcept = default;
IntervalTable& IntervalTable::operator=(const IntervalTable& other) = default;
IntervalTable& IntervalTable::operator=(IntervalTable&& other) noexcept = default;
IntervalTable::~IntervalTable() = default;

void IntervalTable::clear()
{
    entries.clear();
}

bool IntervalTable::getInterval(int32_t index, std::string* varName, double* minimum, double* maximum,
                                int32_t* color, std::string* colorName) const
{
    if (index < 0 || index >= size())
        return false;
    const IntervalTableEntry& entry = entries[static_cast<size_t>(index)];
    if (varName)
        *varName = entry.varName;
    if (minimum)
        *minimum = entry.minimum;
    if (maximum)
        *maximum = entry.maximum;
    if (color)
        *color = entry.color;
    if (colorName)
        *colorName = entry.colorName;
    return true;
}

void IntervalTable::addInterval(std::string varName, double minimum, double maximum, int32_t color,
                                std::string colorName)
{
    IntervalTableEntry entry;
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.varName = std::move(varName);
    entry.color = color;
    entry.colorName = std::move(colorName);
    entries.push_back(std::move(entry));
}

void IntervalTable::setInterval(int32_t index, const std::string* varName, const double* minimum,
                                const double* maximum, const int32_t* color, const std::string* colorName)
{
    if (index < 0)
        return;
    if (index >= size())
        entries.resize(static_cast<size_t>(index) + 1);
    IntervalTableEntry& entry = entries[static_cast<size_t>(index)];
    if (varName)
        entry.varName = *varName;
    if (minimum) {
        entry.minimum = *minimum;
        if (entry.minimum > entry.maximum)
            entry.maximum = entry.minimum;
    }
    if (maximum) {
        entry.maximum = *maximum;
        if (entry.maximum < entry.minimum)
            entry.minimum = entry.maximum;
    }
    if (color)
        entry.color = *color;
    if (colorName)
        entry.colorName = *colorName;
}

bool IntervalTable::insertInterval(int32_t index, std::string varName, double minimum, double maximum,
                                   int32_t color, const std::string* colorName)
{
    if (index < 0 || index >= size())
        return false;
    IntervalTableEntry entry;
    entry.varName = std::move(varName);
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.color = color;
    if (colorName)
        entry.colorName = *colorName;
    entries.insert(entries.begin() + index, std::move(entry));
    return true;
}

bool IntervalTable::remove(int32_t index)
{
    if (index < 0 || index >= size())
        return false;
    entries.erase(entries.begin() + index);
    return true;
}

bool IntervalTable::expand(int32_t index, int32_t count)
{
    std::string varName;
    double m0 = 0.0, m1 = 0.0;
    int32_t color = 0;
    if (!getInterval(index, &varName, &m0, &m1, &color, nullptr))
        return false;
    if (count < 0)
        return false;
    const double step = count > 0 ? (m1 - m0) / count : 0.0;
    double h = 0.0, s = 0.0, v = 0.0;
    rgb_hsv(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, &h, &s, &v);
    for (int32_t k = count - 1; k >= 0; --k) {
        const double brightness = v + k * (-0.5 * v / count);
        double r = 0.0, g = 0.0, b = 0.0;
        hsv_rgb(h, s, brightness, &r, &g, &b);
        const int32_t packed = (static_cast<int32_t>(r) & 0xFF) | ((static_cast<int32_t>(g) & 0xFF) << 8) |
                               ((static_cast<int32_t>(b) & 0xFF) << 16);
        insertInterval(index, varName, m0 + k * step, m0 + (k + 1) * step, packed, nullptr);
    }
    remove(index + count);
    return true;
}

void IntervalTable::setVisibleFormula(std::string formula, bool use)
{
    visibleFormula = std::move(formula);
    useVisibleFormula = use;
}

void IntervalTable::getVisibleFormula(std::string* formula, bool* use) const
{
    *formula = visibleFormula;
    *use = useVisibleFormula;
}

bool IntervalTable::isMultiVariable() const
{
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].varName != entries[i - 1].varName)
            return true;
    return false;
}

std::string IntervalTable::getSearchVariable() const
{
    return entries.empty() ? std::string() : entries.front().varName;
}

bool IntervalTable::operator==(const IntervalTable& other) const
{
    if (entries.size() != other.entries.size())
        return false;
    if (entries.empty())
        return true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const IntervalTableEntry& a = entries[i];
        const IntervalTableEntry& b = other.entries[i];
        if (a.varName != b.varName || a.minimum != b.minimum || a.maximum != b.maximum ||
            a.colorName != b.colorName || a.color != b.color)
            return false;
    }
    return visibleFormula == other.visibleFormula && useVisibleFormula == other.useVisibleFormula;
}

// ---- Lookups ---------------------------------------------------------------------------------

int32_t IntervalTable::searchBin(double value) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (intervalContains(entries[i], value))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t IntervalTable::searchBin(const double* values) const
{
    std::vector<double> list(values, values + std::max<int32_t>(schema.size(), 0));
    return searchBin(list);
}

int32_t IntervalTable::searchBin(const std::vector<double>& values) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t position = schema.getIndex(entries[i].varName, true);
        if (position < 0 || static_cast<size_t>(position) >= values.size())
            continue;
        if (intervalContains(entries[i], values[static_cast<size_t>(position)]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t IntervalTable::searchColour(double value) const
{
    const int32_t found = searchBin(value);
    return found < 0 ? 0 : intervalShownColour(entries[static_cast<size_t>(found)].color);
}

int32_t IntervalTable::searchColour(const double* values) const
{
    std::vector<double> list(values, values + std::max<int32_t>(schema.size(), 0));
    return searchColour(list);
}

int32_t IntervalTable::searchColour(const std::vector<double>& values) const
{
    if (useVisibleFormula && !evaluateVisibleFormula(values))
        return -1;
    if (entries.empty())
        return 0;
    const int32_t found = searchBin(values);
    return found < 0 ? 0 : intervalShownColour(entries[static_cast<size_t>(found)].color);
}

bool IntervalTable::evaluateVisibleFormula(const std::vector<double>& values) const
{
    LineParser parser(10000);
    for (int32_t i = 0; i < schema.size(); ++i) {
        const double value = static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : -1e-100;
        parser.addVariable(schema.getName(i), value, -1e-100, false);
    }
    std::string error;
    const double result = parser.computeEx(visibleFormula, &error, -1e-100);
    return !error.empty() || result != 0.0;
}

void IntervalTable::initFastSearch()
{
    sort(SORT_MAXIMUM, false);
    fastSearchBounds.clear();
    for (const IntervalTableEntry& entry : entries)
        fastSearchBounds.push_back(entry.maximum);
}

int32_t IntervalTable::searchFastColor(double value) const
{
    const auto found = std::upper_bound(fastSearchBounds.begin(), fastSearchBounds.end(), value);
    const size_t n = static_cast<size_t>(found - fastSearchBounds.begin());
    if (n < entries.size() && intervalContains(entries[n], value))
        return entries[n].color;
    return 0;
}

void IntervalTable::sort(int32_t mode, bool flag)
{
    auto byLabel = [](const IntervalTableEntry& a, const IntervalTableEntry& b) {
        return std::strcmp(a.varName.c_str(), b.varName.c_str()) < 0;
    };
    switch (mode) {
    case 0:
        if (flag)
            std::sort(entries.begin(), entries.end(), [&](auto& a, auto& b) { return byLabel(b, a); });
        else
            std::sort(entries.begin(), entries.end(), byLabel);
        break;
    case 1:
        std::sort(entries.begin(), entries.end(),
                  [flag](auto& a, auto& b) { return flag ? a.minimum > b.minimum : a.minimum < b.minimum; });
        break;
    case 2:
        std::sort(entries.begin(), entries.end(),
                  [flag](auto& a, auto& b) { return flag ? a.maximum > b.maximum : a.maximum < b.maximum; });
        break;
    case 3:
        std::sort(entries.begin(), entries.end(),
                  [flag](auto& a, auto& b) { return flag ? a.color < b.color : a.color > b.color; });
        break;
    default:
        break;
    }
}

// ---- Colour conversions ----------------------------------------------------------------------

void IntervalTable::rgb_hsv(double red, double green, double blue, double* hue, double* saturation, double* value)
{
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    *value = max;
    *saturation = max != 0.0 ? (max - min) / max : 0.0;
    if (*saturation == 0.0) {
        *hue = -1.0;
        return;
    }
    const double d = max - min;
    const double rc = (max - red) / d;
    const double gc = (max - green) / d;
    const double bc = (max - blue) / d;
    double h = 0.0;
    if (red == max)
        h = bc - gc;
    else if (green == max)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    *hue = h;
}

void IntervalTable::hsv_rgb(double hue, double saturation, double value, double* red, double* green, double* blue)
{
    if (saturation == 0.0) {
        *red = *green = *blue = value;
        return;
    }
    if (hue == 360.0)
        hue = 0.0;
    const double h = hue / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    switch (i) {
    case 0: *red = value; *green = t; *blue = p; break;
    case 1: *red = q; *green = value; *blue = p; break;
    case 2: *red = p; *green = value; *blue = t; break;
    case 3: *red = p; *green = q; *blue = value; break;
    case 4: *red = t; *green = p; *blue = value; break;
    case 5: *red = value; *green = p; *blue = q; break;
    default: break;
    }
}

// ---- Storage ---------------------------------------------------------------------------------

bool IntervalTable::save(SqlDatabase* db, int32_t groupId) const
{
    long idx = 0;
    {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT MAX(idx) FROM TAB_INTERVAL_COLORS", &result);
        idx = (result.empty() ? 0 : result.fetchLong()) + 1;
    }
    // A savepoint nests inside the caller's transaction and undoes a partial table.
    try {
        intervalRun(db, "SAVEPOINT interval_table_save");
    } catch (const std::exception&) {
        return false;
    }
    try {
        intervalRun(db, "INSERT INTO TAB_INTERVAL_COLORS (idx,name,GroupID,VisibleFormula,UseVisibleformula) VALUES (" +
                            std::to_string(idx) + "," + kel::sets::sqlText(title) + "," + std::to_string(groupId) + "," +
                            kel::sets::sqlText(visibleFormula) + "," + (useVisibleFormula ? "1" : "0") + ")");
        for (size_t i = 0; i < entries.size(); ++i) {
            const IntervalTableEntry& e = entries[i];
            const std::string name = kel::sets::sqlText(e.varName);
            const std::string low = intervalSqlNumber(e.minimum);
            const std::string high = intervalSqlNumber(e.maximum);
            intervalRun(db, "INSERT INTO TAB_INTERVAL_ENTRIES (ptrTable,idx,varName1,Minimum1,Maximum1,varName2,"
                            "Minimum2,Maximum2,ColorName,Color) VALUES (" +
                                std::to_string(idx) + "," + std::to_string(i) + "," + name + "," + low + "," + high +
                                "," + name + "," + low + "," + high + "," + kel::sets::sqlText(e.colorName) + "," +
                                std::to_string(e.color) + ");");
        }
        intervalRun(db, "RELEASE interval_table_save");
        return true;
    } catch (const std::exception&) {
        try {
            intervalRun(db, "ROLLBACK TO interval_table_save");
            intervalRun(db, "RELEASE interval_table_save");
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool IntervalTable::load(SqlDatabase* db, int32_t idx)
{
    clear();
    try {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT idx, VarName1, Minimum1, Maximum1, ColorName, Color FROM TAB_INTERVAL_ENTRIES WHERE ptrTable = " +
                  std::to_string(idx) + " ORDER BY idx;",
              &result);
        while (!result.empty()) {
            result.fetch();
            std::string name = result.fetch();
            const double minimum = result.fetchDouble();
            const double maximum = result.fetchDouble();
            std::string label = result.fetch();
            const int32_t color = static_cast<int32_t>(result.fetchLong());
            if (name == "<NULL>")
                name.clear();
            if (label == "<NULL>")
                label.clear();
            addInterval(std::move(name), minimum, maximum, color, std::move(label));
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
