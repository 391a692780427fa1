#pragma once
#include <set>
#include <string>

// Decides whether a text value matches a boolean pattern over its tokens. The value is
// cut into tokens at the delimiters; an atom of the pattern is true when some token
// matches it as a whole. Atoms use ? (one character) and * (any sequence), and a
// bracketed atom [ ... ] is a regular expression. Atoms combine with ~ or ! (not),
// & (and), | (or) and parentheses; the words not, and, or are accepted too.
class KelTextMatcher {
public:
    KelTextMatcher() = default;
    KelTextMatcher(const KelTextMatcher&) = default;
    KelTextMatcher(KelTextMatcher&&) = default;
    KelTextMatcher& operator=(const KelTextMatcher&) = default;
    KelTextMatcher& operator=(KelTextMatcher&&) = default;
    ~KelTextMatcher() = default;

    // Compiles and checks the expression; false with a message in getError when it is
    // not valid or no delimiter is given.
    bool setExpression(std::string expression, std::string delimiters, bool caseSensitive);
    bool match(const std::string& text);
    // Evaluates the given expression as it stands (no compile step, no check), without
    // case, with the stored delimiters.
    bool match(const std::string& text, const std::string& expression);
    std::string getError() const { return error; }

protected:
    // The expression with its words turned into signs and its blanks removed.
    std::string compile(std::string expression) const;
    // Evaluates the range [first, last] of the expression over the tokens; with an error
    // string, checks the range instead and writes a message there.
    bool eval(const std::string& expression, const std::set<std::string>& tokens, long first,
              long last, bool caseSensitive, std::string* errorText = nullptr);
    bool isBalancedParentheses(const std::string& text, long first, long last) const;
    bool evalAtom(const std::string& atom, const std::set<std::string>& tokens, bool caseSensitive);
    bool evalAtom(const std::string& atom, std::string token, bool caseSensitive);
    bool inErrorAtom(std::string atom, std::string* errorText) const;
    bool isValidPERE(const std::string& pattern) const;
    bool splitOper(const std::string& expression, std::string oper, long first, long last,
                   long* leftEnd, long* rightStart) const;
    // Removes blanks and control characters (bytes up to 0x20); UTF-8 bytes stay.
    static std::string fullTrim(const std::string& text);
    bool unneg(const std::string& expression, long* position) const;
    bool unpar(const std::string& expression, long* first, long* last) const;

private:
    void clear();
    std::set<std::string> tokensOf(const std::string& text) const;

    std::set<std::string> caseSensitiveCache;
    std::set<std::string> caseInsensitiveCache;
    std::string expression;
    std::string compiledExpression;
    std::string error;
    std::string delimiters;
    bool caseSensitive = false;
};
