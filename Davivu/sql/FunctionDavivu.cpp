#include "sql/FunctionDavivu.h"

#include "util/StringUtil.h"

#include <sqlite3.h>

namespace {

std::string& currentStatement()
{
    static std::string statement;
    return statement;
}

} // namespace

FunctionDavivu::FunctionDavivu(std::string name_, std::string usage_, std::string kinds_)
    : name(std::move(name_)), usage(std::move(usage_)), kinds(std::move(kinds_))
{
}

int FunctionDavivu::argumentCount() const
{
    if (!kinds.empty() && kinds.back() == '*')
        return -1;
    return static_cast<int>(kinds.size());
}

bool FunctionDavivu::checkArguments(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    numbers.clear();
    texts.clear();
    char kind = 'n';
    for (int i = 0; i < argc; ++i) {
        if (static_cast<size_t>(i) < kinds.size())
            kind = kinds[static_cast<size_t>(i)];
        const bool textKind = kind == 't';
        const int type = sqlite3_value_numeric_type(argv[i]);
        const std::string position = "argument #" + std::to_string(i + 1);
        if (type == SQLITE_NULL) {
            reportError(context, position + " can't be NULL");
            return false;
        }
        if (textKind && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
            reportError(context, position + " can't be numeric");
            return false;
        }
        if (!textKind && type == SQLITE_TEXT) {
            reportError(context, position + " can't be text");
            return false;
        }
        if (textKind) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
            const int size = sqlite3_value_bytes(argv[i]);
            numbers.push_back(0.0);
            texts.emplace_back(text ? std::string(text, static_cast<size_t>(size)) : std::string());
        } else {
            numbers.push_back(sqlite3_value_double(argv[i]));
            texts.emplace_back();
        }
    }
    return true;
}

void FunctionDavivu::reportError(sqlite3_context* context, const std::string& message)
{
    error = "Error in \"" + name + "\" (" + message + ")\nUsage is " + usage;
    sqlite3_result_error(context, error.c_str(), static_cast<int>(error.size()));
}

void FunctionDavivu::setCurrentStatement(const std::string& sql)
{
    currentStatement() = sql;
}

const std::string& FunctionDavivu::getCurrentStatement()
{
    return currentStatement();
}

std::vector<std::string> FunctionDavivu::argumentNames(int count) const
{
    std::vector<std::string> names;
    const std::string& statement = currentStatement();
    const size_t at = toLower(statement).find(toLower(name));
    if (at != std::string::npos) {
        std::string list = statement.substr(at + name.size());
        const size_t open = list.find('(');
        if (open != std::string::npos)
            list = list.substr(open + 1);
        const size_t close = list.find(')');
        if (close != std::string::npos)
            list = list.substr(0, close);
        split(list, names, ",");
    }
    if (static_cast<int>(names.size()) < count) {
        names.clear();
        for (int i = 0; i < count; ++i) {
            if (i < 23)
                names.emplace_back(1, static_cast<char>('a' + i));
            else
                names.push_back({static_cast<char>('a' + i / 23), static_cast<char>('a' + i % 23)});
        }
    }
    return names;
}
