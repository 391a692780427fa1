#pragma once
// The HTML engine of the system's HTML dialogs. A view belongs to one window and
// holds one document; the document model here is the whole truth on the program's
// side (parsed with libxml2's HTML parser), so every operation is synchronous. A
// screen back end (installed by kelui_wx) shows the document in a web view, mirrors
// each change into it and reports the user's input back; without one the view is
// headless and tests play the page through the operations under "The page's side".
#include "kelui/WinDefs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CWnd;

namespace kel::ui {

class HtmlView;
struct HtmlNode;

// A value passed between the program and a page: the engine's tagged value.
class HtmlValue {
public:
    enum Type : int {
        Undefined = 0, Null = 1, Bool = 2, Int = 3, Float = 4, String = 5, Date = 6,
    };
    // Units of a string: 0 plain, 1 an error text; of a date: 1 date only.
    HtmlValue() = default;
    static HtmlValue fromBool(bool value);
    static HtmlValue fromInt(int32_t value);
    static HtmlValue fromFloat(double value);
    static HtmlValue fromString(std::string utf8, int units = 0);
    // A file time (100 ns since 1601-01-01).
    static HtmlValue fromDate(int64_t fileTime, int units = 1);

    Type type() const { return m_type; }
    int units() const { return m_units; }
    bool isUndefined() const { return m_type == Undefined; }
    bool isString() const { return m_type == String; }
    bool isErrorString() const { return m_type == String && m_units == 1; }
    bool boolValue() const { return m_int != 0; }
    int32_t intValue() const { return static_cast<int32_t>(m_int); }
    int64_t int64Value() const { return m_int; }
    double floatValue() const { return m_float; }
    // The text of a string value; empty for other types.
    const std::string& stringData() const { return m_text; }
    // The engine's simple text conversion: a string as it is, true/false, integers in
    // decimal, floats in the shortest form that reads back, a date as YYYY-MM-DD,
    // undefined and null as the empty text.
    std::string toString() const;

    bool operator==(const HtmlValue& other) const;

private:
    Type m_type = Undefined;
    int m_units = 0;
    int64_t m_int = 0;
    double m_float = 0.0;
    std::string m_text;
};

// Element state bits.
enum : unsigned { HTML_STATE_CHECKED = 0x40, HTML_STATE_DISABLED = 0x80 };
// Insertion modes of setHtml.
enum : int {
    HTML_REPLACE_CONTENT = 0, HTML_INSERT_AT_START = 1, HTML_APPEND_AFTER_LAST = 2,
    HTML_REPLACE_ELEMENT = 3, HTML_INSERT_BEFORE = 4, HTML_INSERT_AFTER = 5,
};
// Behaviour event codes used by the dialogs.
enum : int {
    HTML_BUTTON_CLICK = 0, HTML_BUTTON_STATE_CHANGED = 1, HTML_EDIT_VALUE_CHANGED = 4,
    HTML_SELECT_SELECTION_CHANGED = 5, HTML_CONTEXT_MENU_REQUEST = 16,
};

// A held element of a document, or nothing. Copies hold the same element; an element
// removed from its document stays valid (detached) while it is held. Every operation
// on an empty element changes nothing and answers empty.
class HtmlElement {
public:
    HtmlElement() = default;
    explicit operator bool() const { return static_cast<bool>(m_node); }
    bool isValid() const { return static_cast<bool>(m_node); }
    bool operator==(const HtmlElement& other) const { return m_node == other.m_node; }

    // Tag name in lower case ("input", "div", ...).
    std::string tag() const;
    // The whole text of the element and its descendants, UTF-8.
    std::string text() const;
    // Inner and outer markup, UTF-8.
    std::string html() const;
    std::string outerHtml() const;
    // Replaces the content by one text node; the empty text clears it.
    void setText(const std::string& text);
    // Parses html and places it as the mode says (HTML_REPLACE_CONTENT, ...).
    void setHtml(const std::string& html, int mode = HTML_REPLACE_CONTENT);
    // Redraw request; the screen back end shows pending changes of the element
    // (reported to it as a change with no bits).
    void update(bool now = false);

    std::optional<std::string> attribute(const std::string& name) const;
    // std::nullopt removes the attribute.
    void setAttribute(const std::string& name, const std::optional<std::string>& value);
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // State bits (HTML_STATE_CHECKED, HTML_STATE_DISABLED, ...); a checked or disabled
    // attribute in the markup gives the initial state.
    unsigned state() const;
    void setState(unsigned bitsToSet, unsigned bitsToClear, bool update = true);

    void scrollToView();
    // Removes the element from its document; the handle keeps it.
    void detach();

    // The control's value: text inputs, textareas and hidden inputs a string;
    // check boxes, radios and toggles a bool (their checked state); a select the
    // text (or value attribute) of its chosen option; integer and number inputs and
    // sliders their number (Int or Float), or a string while the text is no number;
    // any other element its text as a string.
    // Details: a number input gives its number only while its text is that number's
    // own written form ("12", "2.5"), so "5 ", "1e3" or "12abc" come back as typed; the
    // edit-lookup reactor keeps its text like an input; a select chooses its last
    // option marked selected, else its first; setting a text that no option has
    // keeps it in an editable select and leaves any other select with no choice ("").
    HtmlValue value() const;
    // Sets the control's value; other elements get the value's text as content.
    void setValue(const HtmlValue& value);

    // First descendant (not the element itself) matching the selector, or nothing.
    // Selectors: comma-separated lists of compound selectors made of a tag name or
    // "*", "#id", ".class", "[attr]", "[attr=value]", "[attr='value']" and
    // "[attr=\"value\"]", joined by descendant blanks or ">".
    HtmlElement select(const std::string& selector) const;
    // "[id='ID']" with the quote and backslash escaped, so that any id selects itself.
    static std::string idSelector(const std::string& id);
    // The element with that id among the descendants: select(idSelector(id)).
    HtmlElement selectById(const std::string& id) const;
    std::vector<HtmlElement> selectAll(const std::string& selector) const;
    int childrenCount() const;          // child elements, not text
    HtmlElement child(int index) const; // in document order
    HtmlElement parent() const;
    HtmlView* view() const;
    // A number that names the element for the life of its document (0 when empty).
    uint64_t uid() const;

private:
    friend class HtmlView;
    friend struct HtmlNode;
    explicit HtmlElement(std::shared_ptr<HtmlNode> node) : m_node(std::move(node)) {}
    std::shared_ptr<HtmlNode> m_node;
};

// What a page tells the program. The defaults report nothing as handled.
class HtmlEventHandler {
public:
    struct BehaviorEvent {
        int cmd = 0;                 // HTML_BUTTON_CLICK, HTML_CONTEXT_MENU_REQUEST, ...
        HtmlElement target;          // the element the event happened on
        HtmlElement source;          // the element that sent it (usually the target)
        intptr_t reason = 0;
        HtmlValue data;
    };

    virtual ~HtmlEventHandler() = default;
    // Behaviour events; the default calls on_event.
    virtual bool handle_event(HtmlElement element, BehaviorEvent& params);
    virtual bool on_event(HtmlElement element, HtmlElement target, int type, intptr_t reason);
    // Calls of native functions from the page's script; the default calls
    // on_script_call.
    virtual bool handle_scripting_call(HtmlElement element, const std::string& name,
                                       const std::vector<HtmlValue>& args, HtmlValue& result);
    virtual bool on_script_call(HtmlElement element, const std::string& name,
                                const std::vector<HtmlValue>& args, HtmlValue& result);
};

class HtmlScreen;

// The document of one window.
class HtmlView {
public:
    using PageFunction = std::function<HtmlValue(HtmlView& view, const std::vector<HtmlValue>& args)>;

    // The view of a window, made on first use and destroyed with the window.
    static HtmlView& of(CWnd& window);
    static HtmlView* find(const CWnd* window);
    // The engine's share of a window's messages: makes the view at WM_CREATE (not
    // consumed), sizes it at WM_SIZE, drops it at WM_DESTROY and hands keys and
    // the rest to the screen back end. True when the engine consumed the message.
    static bool procND(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    explicit HtmlView(CWnd* window = nullptr);
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    CWnd* window() const { return m_window; }
    // Loads a page file (UTF-8 path); relative references in it resolve from its
    // folder. False, and an empty document, when it cannot be read.
    bool loadFile(const std::string& path);
    bool loadHtml(const std::string& html, const std::string& baseFolder = {});
    const std::string& baseFolder() const { return m_baseFolder; }
    HtmlElement root() const;

    // One handler receives everything until detached.
    void attachEventHandler(HtmlEventHandler* handler);
    void detachEventHandler(HtmlEventHandler* handler);
    HtmlEventHandler* eventHandler() const { return m_handler; }

    // Calls a function of the page's script. Headless, the page's functions are those
    // given with setPageFunction; an unknown name gives an error string (units 1).
    HtmlValue callFunction(const std::string& name, const std::vector<HtmlValue>& args = {});
    void setPageFunction(const std::string& name, PageFunction function);
    // Every page function called, in order (name only), for tests.
    const std::vector<std::string>& calledFunctions() const { return m_called; }

    // ---- The page's side: what the page's script does, headless or on screen ----------
    // A native call from the page ("sendMessage", ...); false when nobody handled it.
    bool callNative(const std::string& name, const std::vector<HtmlValue>& args, HtmlValue* result = nullptr,
                    HtmlElement element = {});
    // A behaviour event on an element.
    bool sendEvent(HtmlElement target, int cmd, intptr_t reason = 0);
    // The contract of the system's pages: a click on an element whose onClick
    // attribute holds a text calls "sendMessage" with that text (a button click
    // event first); a double click does the same with ondblclick; changing a
    // control's value (or checked state) sets it and calls "sendMessage" with its
    // onChange text. Disabled elements take no input.
    // As in a browser, handler texts of enclosing elements follow the element's own
    // (events bubble), and a click on a check box, radio or toggle first changes its
    // checked state and then reports the click, the state change and its onChange.
    // change() on such a control sets the checked state from the value's truth (an
    // undefined value toggles it); a checked state that stays as it was sends nothing.
    void click(HtmlElement element);
    void doubleClick(HtmlElement element);
    void change(HtmlElement element, const HtmlValue& value);
    void setChecked(HtmlElement element, bool checked);
    // A context-menu request (right click) on an element.
    void contextMenu(HtmlElement element);

    // ---- For the screen back end ----------------------------------------------------------
    // The document as standard HTML (the engine-only tag forms rewritten), each element
    // carrying its uid in the attribute "data-kel-uid"; of one element when given.
    std::string screenMarkup() const;
    std::string screenMarkup(const HtmlElement& element) const;
    HtmlElement elementByUid(uint64_t uid) const;
    // What the user did on screen: stored in the document without echo to the screen
    // and without calling handlers (the page's script sends its own messages).
    void userValue(HtmlElement element, const HtmlValue& value);
    void userChecked(HtmlElement element, bool checked);

    // Internal: the nodes report their changes through this (HtmlScreen::Change bits).
    void changed(const HtmlElement& element, int what);
    HtmlScreen* screen() const { return m_screen.get(); }

private:
    friend class HtmlElement;
    CWnd* m_window = nullptr;
    std::shared_ptr<HtmlNode> m_document;
    std::string m_baseFolder;
    HtmlEventHandler* m_handler = nullptr;
    std::vector<std::pair<std::string, PageFunction>> m_functions;
    std::vector<std::string> m_called;
    std::unique_ptr<HtmlScreen> m_screen;
};

// How the screen back end shows views. Installed by the wx back end; null (the
// default) keeps views headless.
class HtmlScreen {
public:
    enum Change : int { Content = 1, Attributes = 2, State = 4, Value = 8, Removed = 16, Document = 32 };
    virtual ~HtmlScreen() = default;
    // The document was (re)loaded or an element changed (Change bits).
    virtual void changed(HtmlView& view, const HtmlElement& element, int what) = 0;
    virtual void scrollToView(HtmlView& view, const HtmlElement& element) = 0;
    // Runs a function of the page's script; the result when the page answers.
    virtual std::optional<HtmlValue> callFunction(HtmlView& view, const std::string& name,
                                                  const std::vector<HtmlValue>& args) = 0;
    // Window messages (WM_SIZE, keys, ...); true when consumed.
    virtual bool message(HtmlView& view, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

// Makes the screen of each new view; null restores headless views.
using HtmlScreenFactory = std::function<std::unique_ptr<HtmlScreen>(HtmlView& view)>;
void setHtmlScreenFactory(HtmlScreenFactory factory);

} // namespace kel::ui
