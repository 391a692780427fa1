#include "ColumnMatcher.h"

#include "TextFunctions.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace {

const std::vector<std::string> kEastingSynonyms{"x", "coordx", "xutm", "utmx", "utm_x", "x_utm", "xcollar", "xc"};
const std::vector<std::string> kNorthingSynonyms{"y", "coordy", "yutm", "utmy", "utm_y", "y_utm", "ycollar", "yc"};
const std::vector<std::string> kElevationSynonyms{"z", "coordz", "zutm", "utmz", "utm_z", "zcollar", "zc"};

const std::map<std::string, std::vector<std::string>>& synonymTable()
{
    static const std::map<std::string, std::vector<std::string>> table{
        {"holename", {"id", "holeid", "bhid"}},
        {"easting", kEastingSynonyms},
        {"x", kEastingSynonyms},
        {"northing", kNorthingSynonyms},
        {"y", kNorthingSynonyms},
        {"elevation", kElevationSynonyms},
        {"z", kElevationSynonyms},
        {"azimuth", {"bearing", "az", "brg"}},
        {"dip", {"plongee"}},
        {"length", {"profondeur"}},
        {"depth", {"at", "length"}},
        {"xsize", {"xinc"}},
        {"ysize", {"yinc"}},
        {"zsize", {"zinc"}},
        {"fromdepth", {"from"}},
        {"todepth", {"to"}},
        {"duplicate", {"logduplicates"}},
        {"blank", {"logexperimentalblank"}},
        {"standard", {"logexperimentalstandard"}},
        {"standardnominal", {"lognominalstandard"}},
        {"blanknominal", {"lognominalblank"}},
        {"standarderror", {"lognominalstandarderror"}},
    };
    return table;
}

bool listedUnder(const std::string& key, const std::string& name)
{
    const auto& table = synonymTable();
    auto it = table.find(key);
    if (it == table.end())
        return false;
    for (const auto& synonym : it->second)
        if (synonym == name)
            return true;
    return false;
}

// Characters of a that find an unused equal character in b, with multiplicity.
int commonCharacters(const std::string& a, const std::string& b)
{
    std::array<int, 256> available{};
    for (unsigned char c : b)
        ++available[c];
    int count = 0;
    for (unsigned char c : a)
        if (available[c] > 0) {
            --available[c];
            ++count;
        }
    return count;
}

} // namespace

std::string normalizeColumnName(const std::string& name)
{
    std::string text = name;
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    text = replaceAll(text, " %", "_pct");
    text = replaceAll(text, "_%", "_pct");
    text = replaceAll(text, "%", "_pct");
    text = replaceAll(text, "g/t", "gt");
    for (auto& c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            c = '_';
    return text;
}

bool areSynonyms(const std::string& a, const std::string& b)
{
    return listedUnder(a, b) || listedUnder(b, a);
}

int longestCommonSubstring(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return 0;
    // One row of the run-length table: run[j + 1] is the common run ending at a[i], b[j].
    std::vector<int> previous(b.size() + 1, 0), run(b.size() + 1, 0);
    int best = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            run[j + 1] = a[i] == b[j] ? previous[j] + 1 : 0;
            if (run[j + 1] > best)
                best = run[j + 1];
        }
        std::swap(previous, run);
    }
    return best;
}

double columnSimilarity(const std::string& a, const std::string& b)
{
    if (a == b)
        return 1.0;
    if (areSynonyms(a, b))
        return 0.99;
    if (a.size() < 3 || b.size() < 3)
        return 0.0;
    const int common = commonCharacters(a, b);
    if (common == 0)
        return 0.0;
    const double shared = common + longestCommonSubstring(a, b) - 1;
    return 0.25 * (shared / static_cast<double>(a.size()) + shared / static_cast<double>(b.size()));
}

std::vector<int> matchColumns(std::vector<std::string> applicationFields, std::vector<std::string> fileColumns)
{
    for (auto& field : applicationFields)
        field = normalizeColumnName(field);
    for (auto& column : fileColumns)
        column = normalizeColumnName(column);

    // Per field: the best score seen and the column that gave it.
    std::vector<std::optional<std::pair<double, int>>> records(applicationFields.size());
    for (size_t j = 0; j < fileColumns.size(); ++j) {
        int candidate = -1;
        double bestScore = 0.0;
        for (size_t i = 0; i < applicationFields.size(); ++i) {
            const double score = columnSimilarity(applicationFields[i], fileColumns[j]);
            if (score > bestScore) {
                bestScore = score;
                candidate = static_cast<int>(i);
            }
        }
        if (candidate < 0)
            continue;
        auto& record = records[static_cast<size_t>(candidate)];
        if (!record || bestScore > record->first)
            record = std::make_pair(bestScore, static_cast<int>(j));
    }

    std::vector<int> result;
    result.reserve(records.size());
    for (const auto& record : records)
        result.push_back(record && record->first > 0.4 ? record->second : -1);
    return result;
}
