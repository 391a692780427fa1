#include "kelui/HtmlSelector.h"

#include "kelui/HtmlNode.h"

#include <cctype>

namespace kel::ui {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    void next() { ++m_pos; }
    bool skipBlanks()
    {
        const size_t start = m_pos;
        while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
            next();
        return m_pos > start;
    }
    static bool isIdentChar(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '-' || c == '_' || u >= 0x80;
    }
    std::string ident()
    {
        const size_t start = m_pos;
        while (!atEnd() && isIdentChar(peek()))
            next();
        return m_text.substr(start, m_pos - start);
    }
    // A quoted text with backslash escapes; nullopt when it is not closed.
    std::optional<std::string> quoted()
    {
        const char quote = peek();
        next();
        std::string value;
        while (!atEnd()) {
            char c = peek();
            next();
            if (c == quote)
                return value;
            if (c == '\\') {
                if (atEnd())
                    return std::nullopt;
                c = peek();
                next();
            }
            value += c;
        }
        return std::nullopt;
    }
    std::string bare()
    {
        const size_t start = m_pos;
        while (!atEnd() && peek() != ']' && !std::isspace(static_cast<unsigned char>(peek())))
            next();
        return m_text.substr(start, m_pos - start);
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

} // namespace

HtmlSelector::HtmlSelector(const std::string& text)
{
    Reader in(text);
    in.skipBlanks();
    Complex complex;
    while (true) {
        Compound compound;
        bool any = false;
        if (in.peek() == '*') {
            in.next();
            any = true;
        } else {
            compound.tag = toLowerAscii(in.ident());
            any = !compound.tag.empty();
        }
        while (true) {
            const char marker = in.peek();
            if (marker == '#' || marker == '.') {
                in.next();
                const std::string name = in.ident();
                if (name.empty())
                    return;
                if (marker == '#')
                    compound.attributes.push_back({"id", name});
                else
                    compound.classes.push_back(name);
            } else if (marker == '[') {
                in.next();
                in.skipBlanks();
                Attribute attribute;
                attribute.name = toLowerAscii(in.ident());
                if (attribute.name.empty())
                    return;
                in.skipBlanks();
                if (in.peek() == '=') {
                    in.next();
                    in.skipBlanks();
                    if (in.peek() == '\'' || in.peek() == '"') {
                        attribute.value = in.quoted();
                        if (!attribute.value)
                            return;
                    } else {
                        attribute.value = in.bare();
                    }
                    in.skipBlanks();
                }
                if (in.peek() != ']')
                    return;
                in.next();
                compound.attributes.push_back(std::move(attribute));
            } else {
                break;
            }
            any = true;
        }
        if (!any)
            return;
        complex.parts.push_back(std::move(compound));
        const bool blank = in.skipBlanks();
        if (in.atEnd() || in.peek() == ',') {
            m_list.push_back(std::move(complex));
            complex = Complex();
            if (in.atEnd())
                break;
            in.next();
            in.skipBlanks();
            continue;
        }
        if (in.peek() == '>') {
            in.next();
            in.skipBlanks();
            complex.combinators.push_back('>');
        } else if (blank) {
            complex.combinators.push_back(' ');
        } else {
            return;
        }
    }
    m_valid = true;
}

bool HtmlSelector::matchesCompound(const Compound& compound, const HtmlNode& element)
{
    if (!element.isElement())
        return false;
    if (!compound.tag.empty() && compound.tag != element.name)
        return false;
    for (const auto& attribute : compound.attributes) {
        const std::string* value = element.attribute(attribute.name);
        if (!value || (attribute.value && *value != *attribute.value))
            return false;
    }
    for (const auto& cls : compound.classes)
        if (!element.hasClass(cls))
            return false;
    return true;
}

bool HtmlSelector::matchesFrom(const Complex& complex, size_t index, HtmlNode& element)
{
    if (!matchesCompound(complex.parts[index], element))
        return false;
    if (index == 0)
        return true;
    const char combinator = complex.combinators[index - 1];
    auto up = element.parentNode();
    if (combinator == '>')
        return up && matchesFrom(complex, index - 1, *up);
    for (; up; up = up->parentNode())
        if (matchesFrom(complex, index - 1, *up))
            return true;
    return false;
}

bool HtmlSelector::matches(HtmlNode& element) const
{
    if (!m_valid || !element.isElement())
        return false;
    for (const auto& complex : m_list)
        if (matchesFrom(complex, complex.parts.size() - 1, element))
            return true;
    return false;
}

} // namespace kel::ui
