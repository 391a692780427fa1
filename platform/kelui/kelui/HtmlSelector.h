#pragma once
// CSS selectors of the HTML view: comma-separated lists of compound selectors (a tag
// or "*", "#id", ".class", "[attr]", "[attr=value]" with the value bare or quoted,
// backslash escapes inside quotes) joined by descendant blanks or ">".
#include <optional>
#include <string>
#include <vector>

namespace kel::ui {

struct HtmlNode;

class HtmlSelector {
public:
    explicit HtmlSelector(const std::string& text);

    // False for text that is no selector of the subset; such a selector matches nothing.
    bool valid() const { return m_valid; }
    bool matches(HtmlNode& element) const;

private:
    struct Attribute {
        std::string name;
        std::optional<std::string> value;
    };
    struct Compound {
        std::string tag; // empty: any
        std::vector<Attribute> attributes;
        std::vector<std::string> classes;
    };
    struct Complex {
        std::vector<Compound> parts;
        std::vector<char> combinators; // before parts[i + 1]: ' ' or '>'
    };

    static bool matchesCompound(const Compound& compound, const HtmlNode& element);
    static bool matchesFrom(const Complex& complex, size_t index, HtmlNode& element);

    std::vector<Complex> m_list;
    bool m_valid = false;
};

} // namespace kel::ui
