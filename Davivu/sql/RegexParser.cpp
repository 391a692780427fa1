#include "sql/RegexParser.h"

#include <boost/regex.hpp>

struct RegexParser::Compiled {
    boost::regex regex;
};

RegexParser::RegexParser() = default;
RegexParser::RegexParser(const RegexParser&) = default;
RegexParser& RegexParser::operator=(const RegexParser&) = default;
RegexParser::~RegexParser() = default;

bool RegexParser::setExpression(const std::string& expression_, bool caseSensitive_)
{
    caseSensitive = caseSensitive_;
    // Case is ignored by the engine rather than by lower-casing the expression, so that
    // escapes such as \D, \S and \W keep their meaning.
    boost::regex::flag_type flags = boost::regex::perl;
    if (!caseSensitive)
        flags |= boost::regex::icase;
    try {
        auto next = std::make_shared<Compiled>();
        next->regex.assign(expression_, flags);
        compiled = std::move(next);
        expression = expression_;
        defined = true;
    } catch (const std::exception&) {
        defined = false;
    }
    return defined;
}

bool RegexParser::match(std::string text) const
{
    if (!defined || !compiled)
        return false;
    try {
        return boost::regex_match(text, compiled->regex);
    } catch (const std::exception&) {
        return false; // the engine gave up (too complex a match)
    }
}

bool RegexParser::search(std::string text) const
{
    if (!defined || !compiled)
        return false;
    try {
        return boost::regex_search(text, compiled->regex);
    } catch (const std::exception&) {
        return false;
    }
}
