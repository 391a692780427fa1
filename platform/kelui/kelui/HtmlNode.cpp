#include "kelui/HtmlNode.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <climits>
#include <cstring>

namespace kel::ui {

namespace {

std::atomic<uint64_t> s_nextUid{1};

bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || c == ':';
}

bool isShortValueChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || u >= 0x80;
}

void appendEscaped(std::string& out, const std::string& text, bool attribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        default: out += c;
        }
    }
}

// Position just past the end of a start tag whose attributes begin at pos; quotes
// are respected.
size_t endOfTag(const std::string& html, size_t pos)
{
    char quote = 0;
    for (; pos < html.size(); ++pos) {
        const char c = html[pos];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return pos + 1;
        }
    }
    return html.size();
}

// Takes the class attribute out of a start tag's attribute text (up to its ">") and
// adds its classes to classes, so that "<td.a class='b'>" has the one class list "a b".
std::string takeClassAttribute(const std::string& rest, std::string& classes)
{
    size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && (std::isspace(static_cast<unsigned char>(rest[pos])) || rest[pos] == '/'))
            ++pos;
        if (pos >= rest.size() || rest[pos] == '>')
            break;
        const size_t start = pos;
        while (pos < rest.size() && !std::isspace(static_cast<unsigned char>(rest[pos])) && rest[pos] != '='
               && rest[pos] != '>')
            ++pos;
        const std::string name = toLowerAscii(rest.substr(start, pos - start));
        size_t after = pos;
        while (after < rest.size() && std::isspace(static_cast<unsigned char>(rest[after])))
            ++after;
        std::string value;
        if (after < rest.size() && rest[after] == '=') {
            ++after;
            while (after < rest.size() && std::isspace(static_cast<unsigned char>(rest[after])))
                ++after;
            if (after < rest.size() && (rest[after] == '"' || rest[after] == '\'')) {
                const size_t close = rest.find(rest[after], after + 1);
                const size_t end = close == std::string::npos ? rest.size() : close;
                value = rest.substr(after + 1, end - after - 1);
                after = close == std::string::npos ? rest.size() : close + 1;
            } else {
                const size_t begin = after;
                while (after < rest.size() && !std::isspace(static_cast<unsigned char>(rest[after])) && rest[after] != '>')
                    ++after;
                value = rest.substr(begin, after - begin);
            }
            pos = after;
        }
        if (name == "class") {
            if (!value.empty())
                classes += " " + value;
            return rest.substr(0, start) + rest.substr(pos);
        }
    }
    return rest;
}

size_t findNoCase(const std::string& text, const std::string& lowerNeedle, size_t from)
{
    for (size_t i = from; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < lowerNeedle.size()
               && std::tolower(static_cast<unsigned char>(text[i + k])) == lowerNeedle[k])
            ++k;
        if (k == lowerNeedle.size())
            return i;
    }
    return std::string::npos;
}

std::string xmlText(const xmlChar* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::shared_ptr<HtmlNode> convert(xmlNode* source)
{
    switch (source->type) {
    case XML_ELEMENT_NODE: {
        auto element = std::make_shared<HtmlNode>(HtmlNode::Element);
        element->name = toLowerAscii(xmlText(source->name));
        for (xmlAttr* attr = source->properties; attr; attr = attr->next) {
            std::string value;
            for (xmlNode* part = attr->children; part; part = part->next)
                value += xmlText(part->content);
            const std::string name = toLowerAscii(xmlText(attr->name));
            if (!element->attribute(name))
                element->attributes.emplace_back(name, std::move(value));
        }
        for (xmlNode* child = source->children; child; child = child->next)
            if (auto node = convert(child))
                element->append(node);
        return element;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
        auto text = std::make_shared<HtmlNode>(HtmlNode::Text);
        text->data = xmlText(source->content);
        return text;
    }
    case XML_COMMENT_NODE: {
        auto comment = std::make_shared<HtmlNode>(HtmlNode::Comment);
        comment->data = xmlText(source->content);
        return comment;
    }
    default:
        return nullptr;
    }
}

struct XmlDocument {
    explicit XmlDocument(const std::string& html)
    {
        if (html.empty())
            return;
        const int size = static_cast<int>(std::min<size_t>(html.size(), INT_MAX));
        doc = htmlReadMemory(html.data(), size, nullptr, "UTF-8",
                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    }
    ~XmlDocument()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    htmlDocPtr doc = nullptr;
};

xmlNode* findElement(xmlNode* first, const char* name)
{
    for (xmlNode* node = first; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return node;
        if (xmlNode* inner = findElement(node->children, name))
            return inner;
    }
    return nullptr;
}

void write(const HtmlNode& node, std::string& out, bool withUids, bool rawText);

void writeChildren(const HtmlNode& node, std::string& out, bool withUids)
{
    const bool raw = node.kind == HtmlNode::Element && (node.name == "script" || node.name == "style");
    for (const auto& child : node.children)
        write(*child, out, withUids, raw);
}

void write(const HtmlNode& node, std::string& out, bool withUids, bool rawText)
{
    switch (node.kind) {
    case HtmlNode::Document:
        out += "<!DOCTYPE html>\n";
        writeChildren(node, out, withUids);
        break;
    case HtmlNode::Text:
        if (rawText)
            out += node.data;
        else
            appendEscaped(out, node.data, false);
        break;
    case HtmlNode::Comment:
        out += "<!--";
        out += node.data;
        out += "-->";
        break;
    case HtmlNode::Element:
        out += '<';
        out += node.name;
        for (const auto& [name, value] : node.attributes) {
            out += ' ';
            out += name;
            out += "=\"";
            appendEscaped(out, value, true);
            out += '"';
        }
        if (withUids) {
            out += " data-kel-uid=\"";
            out += std::to_string(node.uid);
            out += '"';
        }
        out += '>';
        if (isVoidElement(node.name))
            break;
        writeChildren(node, out, withUids);
        out += "</";
        out += node.name;
        out += '>';
        break;
    }
}

} // namespace

HtmlNode::HtmlNode(Kind k) : kind(k), uid(s_nextUid++) {}

const std::string* HtmlNode::attribute(const std::string& lowerName) const
{
    for (const auto& [name, value] : attributes)
        if (name == lowerName)
            return &value;
    return nullptr;
}

bool HtmlNode::setAttribute(const std::string& lowerName, const std::optional<std::string>& value)
{
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const auto& attr) { return attr.first == lowerName; });
    if (!value) {
        if (it == attributes.end())
            return false;
        attributes.erase(it);
        return true;
    }
    if (it == attributes.end()) {
        attributes.emplace_back(lowerName, *value);
        return true;
    }
    if (it->second == *value)
        return false;
    it->second = *value;
    return true;
}

bool HtmlNode::hasClass(const std::string& cls) const
{
    const std::string* classes = attribute("class");
    if (!classes || cls.empty())
        return false;
    size_t pos = 0;
    const std::string& text = *classes;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > pos && text.compare(pos, end - pos, cls) == 0)
            return true;
        pos = end;
    }
    return false;
}

std::shared_ptr<HtmlNode> HtmlNode::top()
{
    std::shared_ptr<HtmlNode> node = shared_from_this();
    while (auto up = node->parentNode())
        node = up;
    return node;
}

HtmlView* HtmlNode::owningView()
{
    const auto root = top();
    return root->kind == Document ? root->view : nullptr;
}

void HtmlNode::append(const std::shared_ptr<HtmlNode>& child)
{
    insert(children.size(), child);
}

void HtmlNode::insert(size_t position, const std::shared_ptr<HtmlNode>& child)
{
    if (auto old = child->parentNode())
        old->remove(child.get());
    child->parent = weak_from_this();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(position, children.size())), child);
}

bool HtmlNode::remove(const HtmlNode* child)
{
    const size_t index = indexOf(child);
    if (index == children.size())
        return false;
    children[index]->parent.reset();
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

size_t HtmlNode::indexOf(const HtmlNode* child) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return i;
    return children.size();
}

void HtmlNode::clearChildren()
{
    for (auto& child : children)
        child->parent.reset();
    children.clear();
}

std::string HtmlNode::textContent() const
{
    if (kind == Text)
        return data;
    std::string text;
    for (const auto& child : children)
        if (child->kind != Comment)
            text += child->textContent();
    return text;
}

std::string toLowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isVoidElement(const std::string& tag)
{
    static const char* const voids[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                        "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(voids), std::end(voids), [&](const char* v) { return tag == v; });
}

std::string rewriteShortTagForms(const std::string& html)
{
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    size_t i = 0;
    while (i < html.size()) {
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            const size_t stop = end == std::string::npos ? html.size() : end + 3;
            out.append(html, i, stop - i);
            i = stop;
            continue;
        }
        if (html[i] != '<' || i + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i + 1]))) {
            out += html[i++];
            continue;
        }
        size_t pos = i + 1;
        while (pos < html.size() && isNameChar(html[pos]))
            ++pos;
        const std::string tag = html.substr(i + 1, pos - i - 1);
        std::string type, classes, id, name;
        while (pos < html.size()) {
            const char marker = html[pos];
            if (marker == '(') {
                const size_t close = html.find(')', pos);
                const size_t tagEnd = html.find('>', pos);
                if (close == std::string::npos || (tagEnd != std::string::npos && tagEnd < close))
                    break;
                name = html.substr(pos + 1, close - pos - 1);
                pos = close + 1;
                continue;
            }
            if (marker != '|' && marker != '.' && marker != '#')
                break;
            size_t end = pos + 1;
            while (end < html.size() && isShortValueChar(html[end]))
                ++end;
            if (end == pos + 1)
                break;
            const std::string value = html.substr(pos + 1, end - pos - 1);
            if (marker == '|')
                type = value;
            else if (marker == '#')
                id = value;
            else
                classes += (classes.empty() ? "" : " ") + value;
            pos = end;
        }
        const size_t tagEnd = endOfTag(html, pos);
        std::string rest = html.substr(pos, tagEnd - pos);
        if (!classes.empty())
            rest = takeClassAttribute(rest, classes);
        out += '<';
        out += tag;
        const auto put = [&](const char* attr, const std::string& value) {
            out += ' ';
            out += attr;
            out += "=\"";
            appendEscaped(out, value, true);
            out += '"';
        };
        if (!type.empty())
            put("type", type);
        if (!classes.empty())
            put("class", classes);
        if (!id.empty())
            put("id", id);
        if (!name.empty())
            put("name", name);
        out += rest;
        i = tagEnd;
        const std::string lower = toLowerAscii(tag);
        if (lower == "script" || lower == "style") {
            const size_t close = findNoCase(html, "</" + lower, i);
            const size_t stop = close == std::string::npos ? html.size() : close;
            out.append(html, i, stop - i);
            i = stop;
        }
    }
    return out;
}

std::shared_ptr<HtmlNode> parseHtmlDocument(const std::string& html, bool* ok)
{
    auto document = std::make_shared<HtmlNode>(HtmlNode::Document);
    const XmlDocument parsed(rewriteShortTagForms(html));
    if (ok)
        *ok = parsed.doc || html.empty();
    if (parsed.doc) {
        for (xmlNode* child = parsed.doc->children; child; child = child->next) {
            if (auto node = convert(child)) {
                if (node->kind == HtmlNode::Text)
                    continue;
                document->append(node);
            }
        }
    }
    const bool hasRoot = std::any_of(document->children.begin(), document->children.end(),
                                     [](const auto& node) { return node->isElement(); });
    if (!hasRoot) {
        auto root = std::make_shared<HtmlNode>(HtmlNode::Element);
        root->name = "html";
        for (const char* part : {"head", "body"}) {
            auto element = std::make_shared<HtmlNode>(HtmlNode::Element);
            element->name = part;
            root->append(element);
        }
        document->append(root);
    }
    return document;
}

std::vector<std::shared_ptr<HtmlNode>> parseHtmlFragment(const std::string& html)
{
    std::vector<std::shared_ptr<HtmlNode>> nodes;
    if (html.empty())
        return nodes;
    const XmlDocument parsed("<html><body>" + rewriteShortTagForms(html) + "</body></html>");
    if (!parsed.doc)
        return nodes;
    xmlNode* body = findElement(parsed.doc->children, "body");
    if (!body)
        return nodes;
    for (xmlNode* child = body->children; child; child = child->next)
        if (auto node = convert(child))
            nodes.push_back(node);
    return nodes;
}

std::string outerHtml(const HtmlNode& node, bool withUids)
{
    std::string out;
    write(node, out, withUids, false);
    return out;
}

std::string innerHtml(const HtmlNode& node, bool withUids)
{
    std::string out;
    writeChildren(node, out, withUids);
    return out;
}

} // namespace kel::ui
