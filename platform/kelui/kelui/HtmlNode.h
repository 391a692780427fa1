#pragma once
// The document model behind HtmlView and HtmlElement; used by kelui only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kel::ui {

class HtmlElement;
class HtmlView;

struct HtmlNode : std::enable_shared_from_this<HtmlNode> {
    enum Kind { Document, Element, Text, Comment };

    explicit HtmlNode(Kind kind);

    Kind kind;
    uint64_t uid;
    std::string name;   // lower-case tag of an element
    std::string data;   // text of a text or comment node
    std::vector<std::pair<std::string, std::string>> attributes; // lower-case names, in order
    std::vector<std::shared_ptr<HtmlNode>> children;
    std::weak_ptr<HtmlNode> parent;
    HtmlView* view = nullptr;   // set on the document node while a view shows it
    unsigned extraState = 0;    // state bits that no attribute carries
    // The text of an editable select that matches none of its options; an empty text
    // marks a select whose value was set to no option.
    std::optional<std::string> typedValue;

    bool isElement() const { return kind == Element; }
    bool is(const char* tag) const { return kind == Element && name == tag; }
    const std::string* attribute(const std::string& lowerName) const;
    // Sets or, with nullopt, removes; true when something changed.
    bool setAttribute(const std::string& lowerName, const std::optional<std::string>& value);
    bool hasClass(const std::string& cls) const;

    std::shared_ptr<HtmlNode> parentNode() const { return parent.lock(); }
    // The top of the tree holding the node (the document node while attached).
    std::shared_ptr<HtmlNode> top();
    HtmlView* owningView();

    void append(const std::shared_ptr<HtmlNode>& child);
    void insert(size_t position, const std::shared_ptr<HtmlNode>& child);
    // Removes the child; false when it is not one.
    bool remove(const HtmlNode* child);
    size_t indexOf(const HtmlNode* child) const;
    void clearChildren();

    // Handles on nodes (HtmlElement's constructor is private to its friends).
    static HtmlElement handle(const std::shared_ptr<HtmlNode>& node);
    static const std::shared_ptr<HtmlNode>& of(const HtmlElement& element);

    // The concatenated text of the node and its descendants.
    std::string textContent() const;
};

// Parsing. Both rewrite the engine's short tag forms first ("<input|hslider>",
// "<menu.popup>", "<td#id>", "<section(name)>") into attributes.
// A whole document: always a document node holding an html element with head and body;
// ok is false when non-empty text gave the parser nothing.
std::shared_ptr<HtmlNode> parseHtmlDocument(const std::string& html, bool* ok = nullptr);
// A fragment as it would stand in a body: the nodes, without parents.
std::vector<std::shared_ptr<HtmlNode>> parseHtmlFragment(const std::string& html);
std::string rewriteShortTagForms(const std::string& html);

// Serialising. withUids adds the attribute data-kel-uid to every element.
std::string outerHtml(const HtmlNode& node, bool withUids = false);
std::string innerHtml(const HtmlNode& node, bool withUids = false);
bool isVoidElement(const std::string& tag);

std::string toLowerAscii(std::string text);

} // namespace kel::ui
