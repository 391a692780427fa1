#include "SciterDialog.h"

#include "TextFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>

using kel::ui::HtmlElement;

namespace {

const char* const kBlanks = " \t\r\n";

std::string trimmed(const std::string& text)
{
    return trimRight(trimLeft(text, kBlanks), kBlanks);
}

std::string lowerTag(const HtmlElement& element)
{
    std::string tag = element.tag();
    for (char& c : tag)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag;
}

bool isBlockTag(const std::string& tag)
{
    static const std::array<std::string, 14> blocks = {
        "p", "div", "section", "article", "header", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "li", "pre",
    };
    return std::find(blocks.begin(), blocks.end(), tag) != blocks.end();
}

} // namespace

std::string SciterDialog::buildMainText(HtmlElement root, bool structured)
{
    HtmlElement main = root.selectById("main");
    if (!main)
        main = root;
    if (!structured)
        return main.text();
    std::stringstream out;
    appendElementText(main, out);
    return out.str();
}

void SciterDialog::appendElementText(HtmlElement element, std::stringstream& out)
{
    const std::string tag = lowerTag(element);
    if (tag == "script" || tag == "style")
        return;
    if (tag == "table") {
        std::vector<HtmlElement> rows;
        collectRowsRecursive(element, rows);
        for (const HtmlElement& row : rows) {
            const int cells = row.childrenCount();
            for (int i = 0; i < cells; ++i) {
                if (i > 0)
                    out << '\t';
                out << trimmed(row.child(i).text());
            }
            out << "\r\n";
        }
        out << "\r\n";
        return;
    }
    if (tag == "br") {
        out << "\r\n";
        return;
    }
    if (tag == "span")
        out << '\t';
    const bool block = isBlockTag(tag);
    const int children = element.childrenCount();
    if (children > 0) {
        if (block) {
            const std::string written = out.str();
            if (!written.empty() && written.back() != '\n')
                out << "\r\n";
        }
        for (int i = 0; i < children; ++i)
            appendElementText(element.child(i), out);
        if (block)
            out << "\r\n";
        return;
    }
    const std::string text = trimmed(element.text());
    if (!text.empty())
        out << text << (block ? "\r\n" : " ");
}

void SciterDialog::collectRowsRecursive(HtmlElement element, std::vector<HtmlElement>& rows)
{
    if (lowerTag(element) == "tr") {
        rows.push_back(element);
        return;
    }
    const int children = element.childrenCount();
    for (int i = 0; i < children; ++i)
        collectRowsRecursive(element.child(i), rows);
}

std::string SciterDialog::convertLogToHtml(const std::string& log)
{
    std::string spans;
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find('\n', start);
        const std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Log lines are text, never markup: a line holding tags shows them.
        spans += "<span>" + htmlEscape(line) + "</span><br>";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A log that carries its own divisions gets no wrapping division.
    if (log.find("<div") != std::string::npos)
        return spans;
    return "<div class='log-entrylegacy'>" + spans + "</div>";
}
