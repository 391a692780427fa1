#include "kelui/HtmlView.h"

#include "kelui/CWnd.h"
#include "kelui/HtmlNode.h"
#include "kelui/HtmlSelector.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kel::ui {

using NodePtr = std::shared_ptr<HtmlNode>;

// ---- HtmlValue ----------------------------------------------------------------------------

HtmlValue HtmlValue::fromBool(bool value)
{
    HtmlValue v;
    v.m_type = Bool;
    v.m_int = value ? 1 : 0;
    return v;
}

HtmlValue HtmlValue::fromInt(int32_t value)
{
    HtmlValue v;
    v.m_type = Int;
    v.m_int = value;
    return v;
}

HtmlValue HtmlValue::fromFloat(double value)
{
    HtmlValue v;
    v.m_type = Float;
    v.m_float = value;
    return v;
}

HtmlValue HtmlValue::fromString(std::string utf8, int units)
{
    HtmlValue v;
    v.m_type = String;
    v.m_units = units;
    v.m_text = std::move(utf8);
    return v;
}

HtmlValue HtmlValue::fromDate(int64_t fileTime, int units)
{
    HtmlValue v;
    v.m_type = Date;
    v.m_units = units;
    v.m_int = fileTime;
    return v;
}

namespace {

// Days since 1601-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t days1601, int64_t& year, unsigned& month, unsigned& day)
{
    const int64_t z = days1601 - 134774 + 719468; // to days since 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

std::string floatText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string HtmlValue::toString() const
{
    switch (m_type) {
    case String: return m_text;
    case Bool: return m_int ? "true" : "false";
    case Int: return std::to_string(m_int);
    case Float: return floatText(m_float);
    case Date: {
        constexpr int64_t ticksPerDay = 864000000000LL;
        int64_t days = m_int / ticksPerDay;
        if (m_int % ticksPerDay < 0)
            --days;
        int64_t year = 0;
        unsigned month = 0, day = 0;
        civilFromDays(days, year, month, day);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
        return buffer;
    }
    default: return {};
    }
}

bool HtmlValue::operator==(const HtmlValue& other) const
{
    return m_type == other.m_type && m_units == other.m_units && m_int == other.m_int
           && m_float == other.m_float && m_text == other.m_text;
}

// ---- Nodes and controls ----------------------------------------------------------------------

HtmlElement HtmlNode::handle(const NodePtr& node)
{
    return HtmlElement(node);
}

const NodePtr& HtmlNode::of(const HtmlElement& element)
{
    return element.m_node;
}

namespace {

enum class Control { None, Text, Number, Check, Select, TextArea };

std::string inputType(const HtmlNode& node)
{
    const std::string* type = node.attribute("type");
    return type ? toLowerAscii(*type) : std::string();
}

Control controlOf(const HtmlNode& node)
{
    if (!node.isElement())
        return Control::None;
    if (node.name == "input") {
        const std::string type = inputType(node);
        if (type == "checkbox" || type == "radio")
            return Control::Check;
        if (type == "number" || type == "integer" || type == "decimal" || type == "hslider" || type == "vslider"
            || type == "range")
            return Control::Number;
        return Control::Text;
    }
    if (node.name == "toggle")
        return Control::Check;
    if (node.name == "select")
        return Control::Select;
    if (node.name == "textarea")
        return Control::TextArea;
    // The edit-lookup component keeps its text like an input.
    if (node.name == "reactor")
        return Control::Text;
    return Control::None;
}

bool isRadio(const HtmlNode& node)
{
    return node.is("input") && inputType(node) == "radio";
}

bool isChecked(const HtmlNode& node)
{
    return node.attribute("checked") != nullptr;
}

// A number while the text is the number's own written form, else the text: "12" and
// "2.5" are numbers, "12abc", "5 ", "-0" and "1e3" stay texts, so that whoever reads
// the value as text gets what the user typed.
HtmlValue numberValue(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    int64_t integer = 0;
    auto parsed = std::from_chars(first, last, integer);
    if (parsed.ec == std::errc() && parsed.ptr == last && integer >= INT32_MIN && integer <= INT32_MAX
        && std::to_string(integer) == text)
        return HtmlValue::fromInt(static_cast<int32_t>(integer));
    double real = 0.0;
    auto parsedReal = std::from_chars(first, last, real);
    if (parsedReal.ec == std::errc() && parsedReal.ptr == last && std::isfinite(real) && floatText(real) == text)
        return HtmlValue::fromFloat(real);
    return HtmlValue::fromString(text);
}

bool truthOf(const HtmlValue& value)
{
    switch (value.type()) {
    case HtmlValue::Bool:
    case HtmlValue::Int: return value.int64Value() != 0;
    case HtmlValue::Float: return value.floatValue() != 0.0;
    case HtmlValue::String: return !value.stringData().empty() && value.stringData() != "0" && value.stringData() != "false";
    case HtmlValue::Date: return true;
    default: return false;
    }
}

void collect(const NodePtr& node, const HtmlSelector& selector, bool firstOnly, std::vector<NodePtr>& out)
{
    for (const auto& child : node->children) {
        if (!child->isElement())
            continue;
        if (selector.matches(*child)) {
            out.push_back(child);
            if (firstOnly)
                return;
        }
        collect(child, selector, firstOnly, out);
        if (firstOnly && !out.empty())
            return;
    }
}

void options(const NodePtr& node, std::vector<NodePtr>& out)
{
    for (const auto& child : node->children) {
        if (child->is("option"))
            out.push_back(child);
        else if (child->isElement())
            options(child, out);
    }
}

std::string collapseBlanks(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string optionValue(const HtmlNode& option)
{
    if (const std::string* value = option.attribute("value"))
        return *value;
    return collapseBlanks(option.textContent());
}

HtmlValue selectValue(const NodePtr& select)
{
    if (select->typedValue)
        return HtmlValue::fromString(*select->typedValue);
    std::vector<NodePtr> all;
    options(select, all);
    if (all.empty())
        return HtmlValue::fromString({});
    NodePtr chosen = all.front();
    for (const auto& option : all)
        if (option->attribute("selected"))
            chosen = option;
    return HtmlValue::fromString(optionValue(*chosen));
}

void setSelectValue(const NodePtr& select, const std::string& text)
{
    std::vector<NodePtr> all;
    options(select, all);
    NodePtr chosen;
    for (const auto& option : all)
        if (!chosen && optionValue(*option) == text)
            chosen = option;
    for (const auto& option : all)
        if (!chosen && collapseBlanks(option->textContent()) == text)
            chosen = option;
    for (const auto& option : all)
        option->setAttribute("selected", std::nullopt);
    if (chosen) {
        chosen->setAttribute("selected", std::string());
        select->typedValue.reset();
    } else {
        // An editable select keeps typed text; any other select then has no choice.
        select->typedValue = select->attribute("editable") ? text : std::string();
    }
}

void notify(const NodePtr& node, int what)
{
    if (HtmlView* view = node->owningView())
        view->changed(HtmlNode::handle(node), what);
}

void forEachElement(const NodePtr& node, const std::function<void(const NodePtr&)>& visit)
{
    for (const auto& child : node->children) {
        if (!child->isElement())
            continue;
        visit(child);
        forEachElement(child, visit);
    }
}

// Sets the checked state; a radio that becomes checked clears the others of its group.
bool setCheckedState(const NodePtr& node, bool checked, bool echo)
{
    if (isChecked(*node) == checked)
        return false;
    node->setAttribute("checked", checked ? std::optional<std::string>(std::string()) : std::nullopt);
    if (echo)
        notify(node, HtmlScreen::State);
    const std::string* group = node->attribute("name");
    if (checked && isRadio(*node) && group && !group->empty()) {
        const std::string name = *group;
        forEachElement(node->top(), [&](const NodePtr& other) {
            if (other != node && isRadio(*other) && isChecked(*other) && other->attribute("name")
                && *other->attribute("name") == name) {
                other->setAttribute("checked", std::nullopt);
                if (echo)
                    notify(other, HtmlScreen::State);
            }
        });
    }
    return true;
}

void replaceContent(const NodePtr& node, const std::string& text)
{
    node->clearChildren();
    if (!text.empty()) {
        auto textNode = std::make_shared<HtmlNode>(HtmlNode::Text);
        textNode->data = text;
        node->append(textNode);
    }
}

void storeValue(const NodePtr& node, const HtmlValue& value, bool echo)
{
    switch (controlOf(*node)) {
    case Control::Check:
        setCheckedState(node, truthOf(value), echo);
        break;
    case Control::Text:
    case Control::Number:
        node->setAttribute("value", value.toString());
        break;
    case Control::Select:
        setSelectValue(node, value.toString());
        break;
    case Control::TextArea:
    case Control::None:
        replaceContent(node, value.toString());
        if (echo)
            notify(node, HtmlScreen::Content);
        break;
    }
    if (echo)
        notify(node, HtmlScreen::Value);
}

bool takesNoInput(const NodePtr& node)
{
    for (NodePtr n = node; n && n->isElement(); n = n->parentNode())
        if (n->attribute("disabled"))
            return true;
    return false;
}

} // namespace

// ---- HtmlElement ------------------------------------------------------------------------------

std::string HtmlElement::tag() const
{
    return m_node ? m_node->name : std::string();
}

std::string HtmlElement::text() const
{
    return m_node ? m_node->textContent() : std::string();
}

std::string HtmlElement::html() const
{
    return m_node ? innerHtml(*m_node) : std::string();
}

std::string HtmlElement::outerHtml() const
{
    return m_node ? kel::ui::outerHtml(*m_node) : std::string();
}

void HtmlElement::setText(const std::string& text)
{
    if (!m_node)
        return;
    replaceContent(m_node, text);
    notify(m_node, HtmlScreen::Content);
}

void HtmlElement::setHtml(const std::string& html, int mode)
{
    if (!m_node)
        return;
    auto nodes = parseHtmlFragment(html);
    switch (mode) {
    case HTML_REPLACE_CONTENT:
        m_node->clearChildren();
        [[fallthrough]];
    case HTML_APPEND_AFTER_LAST:
        for (const auto& node : nodes)
            m_node->append(node);
        notify(m_node, HtmlScreen::Content);
        return;
    case HTML_INSERT_AT_START:
        for (size_t i = 0; i < nodes.size(); ++i)
            m_node->insert(i, nodes[i]);
        notify(m_node, HtmlScreen::Content);
        return;
    case HTML_REPLACE_ELEMENT:
    case HTML_INSERT_BEFORE:
    case HTML_INSERT_AFTER: {
        const NodePtr parent = m_node->parentNode();
        if (!parent || !parent->isElement())
            return;
        size_t at = parent->indexOf(m_node.get()) + (mode == HTML_INSERT_AFTER ? 1 : 0);
        for (const auto& node : nodes)
            parent->insert(at++, node);
        if (mode == HTML_REPLACE_ELEMENT)
            parent->remove(m_node.get());
        notify(parent, HtmlScreen::Content);
        return;
    }
    default:
        return;
    }
}

void HtmlElement::update(bool)
{
    if (m_node)
        notify(m_node, 0);
}

std::optional<std::string> HtmlElement::attribute(const std::string& name) const
{
    if (!m_node)
        return std::nullopt;
    const std::string* value = m_node->attribute(toLowerAscii(name));
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

void HtmlElement::setAttribute(const std::string& name, const std::optional<std::string>& value)
{
    if (!m_node || name.empty())
        return;
    const std::string lower = toLowerAscii(name);
    if (!m_node->setAttribute(lower, value))
        return;
    const bool stateful = lower == "checked" || lower == "disabled";
    notify(m_node, HtmlScreen::Attributes | (stateful ? HtmlScreen::State : 0));
}

std::vector<std::pair<std::string, std::string>> HtmlElement::attributes() const
{
    return m_node ? m_node->attributes : std::vector<std::pair<std::string, std::string>>();
}

unsigned HtmlElement::state() const
{
    if (!m_node)
        return 0;
    unsigned bits = m_node->extraState;
    if (m_node->attribute("checked"))
        bits |= HTML_STATE_CHECKED;
    if (m_node->attribute("disabled"))
        bits |= HTML_STATE_DISABLED;
    return bits;
}

void HtmlElement::setState(unsigned bitsToSet, unsigned bitsToClear, bool)
{
    if (!m_node)
        return;
    const unsigned before = state();
    const unsigned after = (before & ~bitsToClear) | bitsToSet;
    if (after == before)
        return;
    m_node->extraState = after & ~(HTML_STATE_CHECKED | HTML_STATE_DISABLED);
    if ((after ^ before) & HTML_STATE_CHECKED)
        setCheckedState(m_node, (after & HTML_STATE_CHECKED) != 0, true);
    if ((after ^ before) & HTML_STATE_DISABLED)
        m_node->setAttribute("disabled", (after & HTML_STATE_DISABLED) ? std::optional<std::string>(std::string())
                                                                        : std::nullopt);
    notify(m_node, HtmlScreen::State | HtmlScreen::Attributes);
}

void HtmlElement::scrollToView()
{
    if (!m_node)
        return;
    HtmlView* view = m_node->owningView();
    if (view && view->screen())
        view->screen()->scrollToView(*view, *this);
}

void HtmlElement::detach()
{
    if (!m_node)
        return;
    const NodePtr parent = m_node->parentNode();
    if (!parent || !parent->isElement())
        return;
    HtmlView* view = m_node->owningView();
    parent->remove(m_node.get());
    if (view)
        view->changed(*this, HtmlScreen::Removed);
}

HtmlValue HtmlElement::value() const
{
    if (!m_node)
        return {};
    const std::string* attr = m_node->attribute("value");
    switch (controlOf(*m_node)) {
    case Control::Text: return HtmlValue::fromString(attr ? *attr : std::string());
    case Control::Number: return numberValue(attr ? *attr : std::string());
    case Control::Check: return HtmlValue::fromBool(isChecked(*m_node));
    case Control::Select: return selectValue(m_node);
    case Control::TextArea:
    case Control::None: return HtmlValue::fromString(m_node->textContent());
    }
    return {};
}

void HtmlElement::setValue(const HtmlValue& value)
{
    if (m_node)
        storeValue(m_node, value, true);
}

HtmlElement HtmlElement::select(const std::string& selector) const
{
    if (!m_node)
        return {};
    const HtmlSelector parsed(selector);
    if (!parsed.valid())
        return {};
    std::vector<NodePtr> found;
    collect(m_node, parsed, true, found);
    return found.empty() ? HtmlElement() : HtmlElement(found.front());
}

std::string HtmlElement::idSelector(const std::string& id)
{
    std::string selector = "[id='";
    for (char c : id) {
        if (c == '\'' || c == '\\')
            selector += '\\';
        selector += c;
    }
    selector += "']";
    return selector;
}

HtmlElement HtmlElement::selectById(const std::string& id) const
{
    return select(idSelector(id));
}

std::vector<HtmlElement> HtmlElement::selectAll(const std::string& selector) const
{
    std::vector<HtmlElement> elements;
    if (!m_node)
        return elements;
    const HtmlSelector parsed(selector);
    if (!parsed.valid())
        return elements;
    std::vector<NodePtr> found;
    collect(m_node, parsed, false, found);
    for (const auto& node : found)
        elements.push_back(HtmlElement(node));
    return elements;
}

int HtmlElement::childrenCount() const
{
    if (!m_node)
        return 0;
    int count = 0;
    for (const auto& child : m_node->children)
        count += child->isElement() ? 1 : 0;
    return count;
}

HtmlElement HtmlElement::child(int index) const
{
    if (!m_node || index < 0)
        return {};
    for (const auto& child : m_node->children)
        if (child->isElement() && index-- == 0)
            return HtmlElement(child);
    return {};
}

HtmlElement HtmlElement::parent() const
{
    if (!m_node)
        return {};
    const NodePtr up = m_node->parentNode();
    return up && up->isElement() ? HtmlElement(up) : HtmlElement();
}

HtmlView* HtmlElement::view() const
{
    return m_node ? m_node->owningView() : nullptr;
}

uint64_t HtmlElement::uid() const
{
    return m_node ? m_node->uid : 0;
}

// ---- HtmlEventHandler -------------------------------------------------------------------------

bool HtmlEventHandler::handle_event(HtmlElement element, BehaviorEvent& params)
{
    return on_event(element, params.target, params.cmd, params.reason);
}

bool HtmlEventHandler::on_event(HtmlElement, HtmlElement, int, intptr_t)
{
    return false;
}

bool HtmlEventHandler::handle_scripting_call(HtmlElement element, const std::string& name,
                                             const std::vector<HtmlValue>& args, HtmlValue& result)
{
    return on_script_call(element, name, args, result);
}

bool HtmlEventHandler::on_script_call(HtmlElement, const std::string&, const std::vector<HtmlValue>&, HtmlValue&)
{
    return false;
}

// ---- HtmlView ---------------------------------------------------------------------------------

namespace {

std::map<const CWnd*, std::unique_ptr<HtmlView>>& views()
{
    static std::map<const CWnd*, std::unique_ptr<HtmlView>> registry;
    return registry;
}

HtmlScreenFactory& screenFactory()
{
    static HtmlScreenFactory factory;
    return factory;
}

} // namespace

void setHtmlScreenFactory(HtmlScreenFactory factory)
{
    screenFactory() = std::move(factory);
}

HtmlView& HtmlView::of(CWnd& window)
{
    auto& slot = views()[&window];
    if (!slot)
        slot = std::make_unique<HtmlView>(&window);
    return *slot;
}

HtmlView* HtmlView::find(const CWnd* window)
{
    const auto it = views().find(window);
    return it == views().end() ? nullptr : it->second.get();
}

bool HtmlView::procND(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (result)
        *result = 0;
    LRESULT answer = 0;
    if (message == WM_CREATE) {
        HtmlView& view = of(window);
        if (view.m_screen)
            view.m_screen->message(view, message, wParam, lParam, &answer);
        return false;
    }
    HtmlView* view = find(&window);
    if (!view)
        return false;
    if (message == WM_DESTROY) {
        if (view->m_screen)
            view->m_screen->message(*view, message, wParam, lParam, &answer);
        const auto it = views().find(&window);
        std::unique_ptr<HtmlView> owned = std::move(it->second);
        views().erase(it);
        owned.reset();
        return false;
    }
    if (!view->m_screen || !view->m_screen->message(*view, message, wParam, lParam, &answer))
        return false;
    if (result)
        *result = answer;
    return true;
}

HtmlView::HtmlView(CWnd* window) : m_window(window), m_document(parseHtmlDocument({}))
{
    m_document->view = this;
    if (screenFactory())
        m_screen = screenFactory()(*this);
}

HtmlView::~HtmlView()
{
    m_screen.reset();
    m_document->view = nullptr;
}

bool HtmlView::loadFile(const std::string& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    std::error_code error;
    const auto full = std::filesystem::absolute(std::filesystem::path(path), error);
    const std::string folder = error ? std::string() : full.parent_path().string();
    if (!in) {
        loadHtml({}, folder);
        return false;
    }
    return loadHtml(text.str(), folder);
}

bool HtmlView::loadHtml(const std::string& html, const std::string& baseFolder)
{
    bool ok = true;
    auto document = parseHtmlDocument(html, &ok);
    m_document->view = nullptr;
    m_document = std::move(document);
    m_document->view = this;
    m_baseFolder = baseFolder;
    changed(root(), HtmlScreen::Document);
    return ok;
}

HtmlElement HtmlView::root() const
{
    for (const auto& child : m_document->children)
        if (child->isElement())
            return HtmlElement(child);
    return {};
}

void HtmlView::attachEventHandler(HtmlEventHandler* handler)
{
    m_handler = handler;
}

void HtmlView::detachEventHandler(HtmlEventHandler* handler)
{
    if (m_handler == handler)
        m_handler = nullptr;
}

HtmlValue HtmlView::callFunction(const std::string& name, const std::vector<HtmlValue>& args)
{
    m_called.push_back(name);
    if (m_screen) {
        if (auto answer = m_screen->callFunction(*this, name, args))
            return *answer;
    }
    for (const auto& [functionName, function] : m_functions) {
        if (functionName == name) {
            const PageFunction call = function;
            return call(*this, args);
        }
    }
    return HtmlValue::fromString("no page function " + name, 1);
}

void HtmlView::setPageFunction(const std::string& name, PageFunction function)
{
    for (auto it = m_functions.begin(); it != m_functions.end(); ++it) {
        if (it->first == name) {
            if (function)
                it->second = std::move(function);
            else
                m_functions.erase(it);
            return;
        }
    }
    if (function)
        m_functions.emplace_back(name, std::move(function));
}

bool HtmlView::callNative(const std::string& name, const std::vector<HtmlValue>& args, HtmlValue* result,
                          HtmlElement element)
{
    HtmlEventHandler* handler = m_handler;
    if (!handler)
        return false;
    HtmlValue answer;
    const bool handled = handler->handle_scripting_call(element ? element : root(), name, args, answer);
    if (result)
        *result = answer;
    return handled;
}

bool HtmlView::sendEvent(HtmlElement target, int cmd, intptr_t reason)
{
    HtmlEventHandler* handler = m_handler;
    if (!handler || !target)
        return false;
    HtmlEventHandler::BehaviorEvent params;
    params.cmd = cmd;
    params.target = target;
    params.source = target;
    params.reason = reason;
    return handler->handle_event(target, params);
}

namespace {

// The page's handler texts from the element up, as events bubble in a page.
std::vector<std::pair<NodePtr, std::string>> handlerTexts(const NodePtr& node, const char* attribute)
{
    std::vector<std::pair<NodePtr, std::string>> texts;
    for (NodePtr n = node; n && n->isElement(); n = n->parentNode())
        if (const std::string* text = n->attribute(attribute))
            texts.emplace_back(n, *text);
    return texts;
}

} // namespace

// Every page action below first collects what it will send, so that a handler that
// changes the document does not change what this action does.
namespace {

struct PageAction {
    HtmlView& view;
    void send(const std::vector<std::pair<NodePtr, std::string>>& texts)
    {
        for (const auto& [node, text] : texts)
            view.callNative("sendMessage", {HtmlValue::fromString(text)}, nullptr, HtmlNode::handle(node));
    }
};

} // namespace

void HtmlView::click(HtmlElement element)
{
    const NodePtr node = element.m_node;
    if (!node || node->owningView() != this || takesNoInput(node))
        return;
    bool toggled = false;
    if (controlOf(*node) == Control::Check)
        toggled = setCheckedState(node, isRadio(*node) ? true : !isChecked(*node), true);
    const auto clicks = handlerTexts(node, "onclick");
    const auto changes = toggled ? handlerTexts(node, "onchange") : decltype(clicks)();
    PageAction action{*this};
    sendEvent(element, HTML_BUTTON_CLICK);
    action.send(clicks);
    if (toggled) {
        sendEvent(element, HTML_BUTTON_STATE_CHANGED);
        action.send(changes);
    }
}

void HtmlView::doubleClick(HtmlElement element)
{
    const NodePtr node = element.m_node;
    if (!node || node->owningView() != this || takesNoInput(node))
        return;
    PageAction{*this}.send(handlerTexts(node, "ondblclick"));
}

void HtmlView::change(HtmlElement element, const HtmlValue& value)
{
    const NodePtr node = element.m_node;
    if (!node || node->owningView() != this || takesNoInput(node))
        return;
    const Control control = controlOf(*node);
    int event = HTML_EDIT_VALUE_CHANGED;
    if (control == Control::Check) {
        const bool checked = value.isUndefined() ? !isChecked(*node) : truthOf(value);
        if (!setCheckedState(node, checked, true))
            return;
        event = HTML_BUTTON_STATE_CHANGED;
    } else {
        storeValue(node, value, true);
        if (control == Control::Select)
            event = HTML_SELECT_SELECTION_CHANGED;
    }
    const auto changes = handlerTexts(node, "onchange");
    sendEvent(element, event);
    PageAction{*this}.send(changes);
}

void HtmlView::setChecked(HtmlElement element, bool checked)
{
    const NodePtr node = element.m_node;
    if (!node || node->owningView() != this || takesNoInput(node))
        return;
    if (!setCheckedState(node, checked, true))
        return;
    const auto changes = handlerTexts(node, "onchange");
    sendEvent(element, HTML_BUTTON_STATE_CHANGED);
    PageAction{*this}.send(changes);
}

void HtmlView::contextMenu(HtmlElement element)
{
    const NodePtr node = element.m_node;
    if (!node || node->owningView() != this || takesNoInput(node))
        return;
    sendEvent(element, HTML_CONTEXT_MENU_REQUEST);
}

std::string HtmlView::screenMarkup() const
{
    return kel::ui::outerHtml(*m_document, true);
}

std::string HtmlView::screenMarkup(const HtmlElement& element) const
{
    return element.m_node ? kel::ui::outerHtml(*element.m_node, true) : std::string();
}

HtmlElement HtmlView::elementByUid(uint64_t uid) const
{
    NodePtr found;
    forEachElement(m_document, [&](const NodePtr& node) {
        if (!found && node->uid == uid)
            found = node;
    });
    return found ? HtmlElement(found) : HtmlElement();
}

void HtmlView::userValue(HtmlElement element, const HtmlValue& value)
{
    if (element.m_node && element.m_node->owningView() == this)
        storeValue(element.m_node, value, false);
}

void HtmlView::userChecked(HtmlElement element, bool checked)
{
    if (element.m_node && element.m_node->owningView() == this)
        setCheckedState(element.m_node, checked, false);
}

void HtmlView::changed(const HtmlElement& element, int what)
{
    if (m_screen)
        m_screen->changed(*this, element, what);
}

} // namespace kel::ui
