#include "cad/CadSearchDict.h"

#include "constants/TextHelpers.h"
#include "sets/SetSqlText.h"
#include "sql/RegexParser.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cctype>
#include <exception>

namespace {

std::string dictLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void dictRun(SqlDatabase* db, const std::string& sql)
{
    SqlQuery query(db);
    query(sql);
}

std::string dictCell(SqlResult& result)
{
    std::string text = result.fetch();
    return text == "<NULL>" ? std::string() : text;
}

} // namespace

CadSearchDict::CadSearchDict() = default;

KelStream* CadSearchDict::createInstance() const
{
    return new CadSearchDict();
}

void CadSearchDict::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    XmlHeader(stream, "CadSearchDict", read);
    inout(stream, m_title, "title", read);
    int32_t count = size();
    inout(stream, count, "size", read);
    if (read)
        m_entries.assign(static_cast<size_t>(count > 0 ? count : 0), DictionaryEntry());
    for (DictionaryEntry& entry : m_entries) {
        inout(stream, entry.m_caption, "caption", read);
        inout(stream, entry.m_expression, "expression", read);
        inout(stream, entry.m_caseSensitive, "caseSensitive", read);
        inout(stream, entry.m_color, "color", read);
        inout(stream, entry.m_pattern, "pattern", read);
        inout(stream, entry.m_visible, "visible", read);
    }
    XmlFooter(stream, "CadSearchDict", read);
    serializeEnd(stream, read, sized, start, blockSize);
}

void CadSearchDict::addExpression(std::string caption, std::string expression, bool caseSensitive, int32_t color,
                                  int32_t pattern, bool visible)
{
    DictionaryEntry entry;
    entry.m_caption = std::move(caption);
    entry.m_expression = std::move(expression);
    entry.m_caseSensitive = caseSensitive;
    entry.m_color = color;
    entry.m_pattern = pattern;
    entry.m_visible = visible;
    m_entries.push_back(std::move(entry));
}

bool CadSearchDict::getExpression(int32_t index, std::string* caption, std::string* expression, bool* caseSensitive,
                                  int32_t* color, int32_t* pattern, bool* visible) const
{
    if (index < 0 || index >= size())
        return false;
    const DictionaryEntry& entry = m_entries[static_cast<size_t>(index)];
    if (caption)
        *caption = entry.m_caption;
    if (expression)
        *expression = entry.m_expression;
    if (caseSensitive)
        *caseSensitive = entry.m_caseSensitive;
    if (color)
        *color = entry.m_color;
    if (pattern)
        *pattern = entry.m_pattern < 0 ? 0 : entry.m_pattern;
    if (visible)
        *visible = entry.m_visible;
    return true;
}

bool CadSearchDict::compile()
{
    for (DictionaryEntry& entry : m_entries)
        entry.m_compiled = KelTextMatcher::compile(entry.m_expression);
    return true;
}

std::set<std::string> CadSearchDict::splitToTokenSet(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    splitByDelimiter(text, &pieces, delimiter, true);
    return std::set<std::string>(pieces.begin(), pieces.end());
}

int32_t CadSearchDict::search(std::string value)
{
    std::set<std::string> tokens = splitToTokenSet(value, ",");
    if (tokens.size() == 1)
        tokens = splitToTokenSet(value, ";");
    const std::string lower = dictLower(value);
    std::set<std::string> lowerTokens = splitToTokenSet(lower, ",");
    if (lowerTokens.size() == 1)
        lowerTokens = splitToTokenSet(lower, ";");
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const DictionaryEntry& entry = m_entries[i];
        const std::string& compiled = entry.m_compiled;
        bool matched = false;
        if (compiled.empty()) {
            matched = value.empty();
        } else if (compiled.back() == '@') {
            RegexParser regex;
            if (regex.setExpression(dictLower(compiled.substr(0, compiled.size() - 1)), false))
                matched = regex.search(lower);
        } else if (entry.m_caseSensitive) {
            matched = eval(compiled, tokens, 0, static_cast<long>(compiled.size()) - 1, true);
        } else {
            const std::string folded = dictLower(compiled);
            matched = eval(folded, lowerTokens, 0, static_cast<long>(folded.size()) - 1, false);
        }
        if (matched)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool CadSearchDict::searchColour(std::string value, int32_t* color, int32_t* pattern)
{
    const int32_t found = search(std::move(value));
    if (found < 0) {
        if (color)
            *color = 0;
        return false;
    }
    const DictionaryEntry& entry = m_entries[static_cast<size_t>(found)];
    if (!entry.m_visible) {
        if (color)
            *color = -1;
        return false;
    }
    if (color)
        *color = entry.m_color == 0xFFFFFF ? -1 : entry.m_color;
    if (pattern)
        *pattern = entry.m_pattern;
    return true;
}

bool CadSearchDict::save(SqlDatabase* db, int32_t group, std::string variable) const
{
    long idx = 0;
    try {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT MAX (idx) FROM TAB_DICTIONARY_COLORS", &result);
        idx = (result.empty() ? 0 : result.fetchLong()) + 1;
        dictRun(db, "SAVEPOINT dictionary_save");
    } catch (const std::exception&) {
        return false;
    }
    try {
        dictRun(db, "INSERT INTO TAB_DICTIONARY_COLORS (idx,Name,GroupID,Variable) VALUES (" + std::to_string(idx) +
                        "," + kel::sets::sqlText(m_title.empty() ? std::string("Lithology") : m_title) + "," +
                        std::to_string(group) + "," + kel::sets::sqlText(variable) + ")");
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const DictionaryEntry& e = m_entries[i];
            dictRun(db, "INSERT INTO TAB_DICTIONARY_ENTRIES (ptrTable,idx,Expression,Color,Pattern,Caption,"
                        "CaseSensitive,Visible) VALUES (" +
                            std::to_string(idx) + "," + std::to_string(i) + "," + kel::sets::sqlText(e.m_expression) + "," +
                            std::to_string(e.m_color) + "," + std::to_string(e.m_pattern < 0 ? 0 : e.m_pattern) +
                            "," + kel::sets::sqlText(e.m_caption) + "," + (e.m_caseSensitive ? "1" : "0") + "," +
                            (e.m_visible ? "1" : "0") + ");");
        }
        dictRun(db, "RELEASE dictionary_save");
        return true;
    } catch (const std::exception&) {
        try {
            dictRun(db, "ROLLBACK TO dictionary_save");
            dictRun(db, "RELEASE dictionary_save");
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool CadSearchDict::load(SqlDatabase* db, int32_t idx)
{
    m_entries.clear();
    try {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT Expression,Color,Pattern,Caption,CaseSensitive,Visible FROM TAB_DICTIONARY_ENTRIES WHERE "
              "ptrTable = " + std::to_string(idx) + " ORDER BY idx",
              &result);
        while (!result.empty()) {
            DictionaryEntry entry;
            entry.m_expression = dictCell(result);
            entry.m_color = static_cast<int32_t>(result.fetchLong());
            entry.m_pattern = static_cast<int32_t>(result.fetchLong());
            entry.m_caption = dictCell(result);
            entry.m_caseSensitive = result.fetchLong() != 0;
            entry.m_visible = result.fetchLong() != 0;
            m_entries.push_back(std::move(entry));
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string CadSearchDict::getDictionaryVariable(SqlDatabase* db, int32_t idx)
{
    try {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT variable FROM TAB_DICTIONARY_COLORS WHERE idx = " + std::to_string(idx), &result);
        return result.empty() ? std::string() : dictCell(result);
    } catch (const std::exception&) {
        return std::string();
    }
}
