#include "sql/KelTextMatcher.h"

#include "sql/RegexParser.h"
#include "util/StringUtil.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Replaces every occurrence, left to right, resuming behind the inserted text.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

void KelTextMatcher::clear()
{
    caseSensitiveCache.clear();
    caseInsensitiveCache.clear();
    expression.clear();
    compiledExpression.clear();
    error.clear();
    delimiters.clear();
    caseSensitive = false;
}

std::string KelTextMatcher::fullTrim(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) > 32)
            out += c;
    return out;
}

std::string KelTextMatcher::compile(std::string e) const
{
    if (startsWith(e, "not ") || startsWith(e, "not(") || startsWith(e, "not["))
        e.replace(0, 3, "~");
    e = replaceAll(e, " not ", " ~ ");
    e = replaceAll(e, " not(", " ~(");
    e = replaceAll(e, " not[", " ~[");
    e = replaceAll(e, "&&", "&");
    e = replaceAll(e, "||", "|");
    e = replaceAll(e, " and ", "&");
    e = replaceAll(e, " or ", "|");
    return fullTrim(e);
}

bool KelTextMatcher::setExpression(std::string expression_, std::string delimiters_,
                                   bool caseSensitive_)
{
    if (expression_ == expression && delimiters_ == delimiters && caseSensitive_ == caseSensitive)
        return error.empty();
    clear();
    expression = std::move(expression_);
    delimiters = std::move(delimiters_);
    caseSensitive = caseSensitive_;
    compiledExpression = compile(expression);
    eval(compiledExpression, {}, 0, static_cast<long>(compiledExpression.size()) - 1,
         caseSensitive, &error);
    if (error.empty() && delimiters.empty())
        error = "No delimiter specified";
    return error.empty();
}

std::set<std::string> KelTextMatcher::tokensOf(const std::string& text) const
{
    const char main = delimiters.empty() ? '\0' : delimiters.front();
    std::string rest = text;
    for (char& c : rest)
        if (delimiters.size() > 1 && delimiters.find(c, 1) != std::string::npos)
            c = main;
    rest = trim(rest, kBlanks);
    std::set<std::string> tokens;
    if (rest.empty())
        return tokens;
    const std::string_view delimiter(&main, 1);
    while (!rest.empty() && rest.find(main) != std::string::npos)
        tokens.insert(cutAtFirst(rest, delimiter));
    tokens.insert(rest);
    return tokens;
}

bool KelTextMatcher::match(const std::string& text)
{
    if (!error.empty() || compiledExpression.empty())
        return false;
    return eval(compiledExpression, tokensOf(text), 0,
                static_cast<long>(compiledExpression.size()) - 1, caseSensitive);
}

bool KelTextMatcher::match(const std::string& text, const std::string& expression_)
{
    return eval(expression_, tokensOf(text), 0, static_cast<long>(expression_.size()) - 1, false);
}

bool KelTextMatcher::eval(const std::string& e, const std::set<std::string>& tokens, long first,
                          long last, bool caseSensitive_, std::string* errorText)
{
    bool negate = false;
    while (first <= last && unneg(e, &first))
        negate = !negate;
    const bool bracketed = first < last && e[static_cast<size_t>(first)] == '['
        && e[static_cast<size_t>(last)] == ']';
    if (!bracketed) {
        while (unpar(e, &first, &last)) {
        }
        while (first <= last && unneg(e, &first))
            negate = !negate;
        long leftEnd = 0;
        long rightStart = 0;
        for (const char* oper : {"|", "&"}) {
            if (!splitOper(e, oper, first, last, &leftEnd, &rightStart))
                continue;
            const bool a = eval(e, tokens, first, leftEnd, caseSensitive_);
            const bool b = eval(e, tokens, rightStart, last, caseSensitive_);
            const bool r = oper[0] == '|' ? (a || b) : (a && b);
            return negate ? !r : r;
        }
    }
    const std::string atom = first <= last
        ? e.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1))
        : std::string();
    if (errorText)
        return inErrorAtom(atom, errorText);
    const bool r = evalAtom(atom, tokens, caseSensitive_);
    return negate ? !r : r;
}

bool KelTextMatcher::isBalancedParentheses(const std::string& text, long first, long last) const
{
    if (last < first)
        return true;
    long depth = 0;
    for (long i = first; i <= last && i < static_cast<long>(text.size()); ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool KelTextMatcher::splitOper(const std::string& e, std::string oper, long first, long last,
                               long* leftEnd, long* rightStart) const
{
    if (oper.empty() || last < 0)
        return false;
    const long length = static_cast<long>(oper.size());
    size_t found = e.rfind(oper, static_cast<size_t>(last));
    while (found != std::string::npos) {
        const long at = static_cast<long>(found);
        if (at <= first || at == last)
            return false;
        if (isBalancedParentheses(e, first, at - 1) && isBalancedParentheses(e, at + length, last)) {
            *leftEnd = at - 1;
            *rightStart = at + length;
            return true;
        }
        if (found == 0)
            break;
        found = e.rfind(oper, found - 1);
    }
    return false;
}

bool KelTextMatcher::unneg(const std::string& e, long* position) const
{
    const auto at = static_cast<size_t>(*position);
    if (*position < 0 || at >= e.size() || (e[at] != '~' && e[at] != '!'))
        return false;
    ++*position;
    return true;
}

bool KelTextMatcher::unpar(const std::string& e, long* first, long* last) const
{
    if (*first < 0 || *first >= *last || static_cast<size_t>(*last) >= e.size())
        return false;
    if (e[static_cast<size_t>(*first)] != '(' || e[static_cast<size_t>(*last)] != ')')
        return false;
    long depth = 0;
    for (long i = *first; i <= *last; ++i) {
        const char c = e[static_cast<size_t>(i)];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth == 0 && i < *last)
            return false;
    }
    ++*first;
    --*last;
    return true;
}

bool KelTextMatcher::evalAtom(const std::string& atom, const std::set<std::string>& tokens,
                              bool caseSensitive_)
{
    if (tokens.count(atom))
        return true;
    for (const std::string& token : tokens)
        if (evalAtom(atom, token, caseSensitive_))
            return true;
    return false;
}

bool KelTextMatcher::evalAtom(const std::string& atom, std::string token, bool caseSensitive_)
{
    if (atom.empty())
        return false;
    std::set<std::string>& cache = caseSensitive_ ? caseSensitiveCache : caseInsensitiveCache;
    const std::string key = atom + "==>" + token;
    if (cache.count(key))
        return true;
    std::string pattern = replaceAll(atom, "?", ".");
    pattern = replaceAll(pattern, "*", ".*");
    if (pattern.size() >= 2 && pattern.front() == '[' && pattern.back() == ']')
        pattern = pattern.substr(1, pattern.size() - 2);
    RegexParser regex;
    regex.setExpression(pattern, caseSensitive_);
    const bool matched = regex.match(token);
    if (matched)
        cache.insert(key);
    return matched;
}

bool KelTextMatcher::isValidPERE(const std::string& pattern) const
{
    RegexParser regex;
    return regex.setExpression(pattern, false);
}

bool KelTextMatcher::inErrorAtom(std::string atom, std::string* errorText) const
{
    if (atom.empty())
        return false;
    const bool opens = atom.front() == '[';
    const bool closes = atom.back() == ']';
    std::string message;
    if (opens && closes && atom.size() >= 2) {
        if (isValidPERE(atom.substr(1, atom.size() - 2)))
            return false;
        message = "Syntax Error In PERE Expression: \"";
    } else if (opens || closes) {
        message = "Unbalanced Brackets [...] In: \"";
    } else if (atom.find_first_of("()") != std::string::npos) {
        message = "Unbalanced Parenthesis (...) In: \"";
    } else if (atom.front() == '&' || atom.front() == '|') {
        message = "No Left Operand In: \"";
    } else if (atom.back() == '&' || atom.back() == '|') {
        message = "No Right Operand In: \"";
    } else {
        return false;
    }
    if (errorText)
        *errorText = message + atom + "\"";
    return true;
}
