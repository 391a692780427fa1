#pragma once
#include "objects/KelLightWeightObject.h"
#include "sql/KelTextMatcher.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class SqlDatabase;

// One entry of a search dictionary: a pattern expression with its colour (0x00BBGGRR),
// fill pattern and visibility.
struct DictionaryEntry {
    std::string m_caption;
    std::string m_expression;
    std::string m_compiled;
    bool m_caseSensitive = false;
    int32_t m_color = 0;
    int32_t m_pattern = 0;
    bool m_visible = true;
};

// Colours for text values: the first entry whose expression matches a value gives its
// colour. Expressions are compiled by compile; an entry not compiled yet matches only
// the empty value.
class CadSearchDict : public KelTextMatcher, public KelLightWeightObject {
public:
    CadSearchDict();

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Title, then the entries' caption, expression, case flag, colour, pattern, visibility.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    int32_t size() const { return static_cast<int32_t>(m_entries.size()); }
    void clear() { m_entries.clear(); }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::string getTitle() const { return m_title; }
    void addExpression(std::string caption, std::string expression, bool caseSensitive, int32_t color,
                       int32_t pattern, bool visible);
    bool getExpression(int32_t index, std::string* caption, std::string* expression, bool* caseSensitive,
                       int32_t* color, int32_t* pattern, bool* visible) const;
    bool compile();
    // Index of the first matching entry, -1 when none.
    int32_t search(std::string value);
    // True for a visible match (colour 0xFFFFFF given as -1); a hidden match sets -1
    // and no match 0, both false.
    bool searchColour(std::string value, int32_t* color, int32_t* pattern);

    // A new dictionary row (largest idx + 1) with its entries, all or nothing.
    bool save(SqlDatabase* db, int32_t group, std::string variable) const;
    bool load(SqlDatabase* db, int32_t idx);
    static std::string getDictionaryVariable(SqlDatabase* db, int32_t idx);

private:
    static std::set<std::string> splitToTokenSet(const std::string& text, const std::string& delimiter);

    std::vector<DictionaryEntry> m_entries;
    std::string m_title = "Lithology";
    std::string m_currentTableName;
};
