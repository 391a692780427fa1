#pragma once
#include <memory>
#include <string>

// One regular expression (Perl syntax) tested against texts as a whole (match) or
// anywhere inside (search), with or without case.
class RegexParser {
public:
    RegexParser();
    RegexParser(const RegexParser&);
    RegexParser& operator=(const RegexParser&);
    ~RegexParser();

    // Stores the case flag, then the expression when it compiles; false (and no
    // expression defined) when it does not.
    bool setExpression(const std::string& expression, bool caseSensitive);
    // True only when the expression matches the whole text.
    bool match(std::string text) const;
    // True when the expression matches somewhere inside the text.
    bool search(std::string text) const;
    bool isDefined() const { return defined; }

private:
    struct Compiled;

    bool caseSensitive = false;
    bool defined = false;
    std::string expression;
    std::shared_ptr<const Compiled> compiled;
};
