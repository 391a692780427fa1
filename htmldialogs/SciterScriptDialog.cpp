// The parameter dialog: page, messages, OK action, and the table of values.
#include "SciterScriptDialog.h"

#include "SciterUtil.h"
#include "TextFunctions.h"

#include "kelui/WindowBackend.h"
#include "objects/ScriptObject.h"
#include "util/Util.h"

#include <filesystem>
#include <sstream>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;

namespace {

std::filesystem::path pageFile()
{
    namespace fs = std::filesystem;
    const fs::path relative = fs::path("UI") / "SciterScriptDialog" / "ScriptDialog.htm";
    const fs::path program = fs::path(Util::getCurrentPath());
    const fs::path installed = program / relative;
    if (fs::exists(installed))
        return installed;
#ifdef KEL_SOURCE_UI_DIR
    return fs::path(KEL_SOURCE_UI_DIR) / "SciterScriptDialog" / "ScriptDialog.htm";
#else
    // The development tree: the program runs from <tree>/<build>/bin.
    return program.parent_path().parent_path() / relative;
#endif
}

// Stream extraction of a double reaches the end of the text; a zero counts only when
// the text begins with "0".
bool isPlainNumber(const std::string& text)
{
    std::istringstream in(text);
    double x = 0.0;
    in >> x;
    if (in.fail() || !in.eof())
        return false;
    return x != 0.0 || (!text.empty() && text[0] == '0');
}

} // namespace

SciterScriptDialog::SciterScriptDialog(CWnd* parent) : SciterDialog(IDD_SCITER_DIALOG, parent)
{
    m_windowWidth = 600;
    m_windowHeight = -1;
    m_htmlFile = pageFile().string();
}

SciterScriptDialog::~SciterScriptDialog() = default;

HtmlElement SciterScriptDialog::element(const std::string& id) const
{
    HtmlView* view = HtmlView::find(this);
    if (!view)
        return {};
    return view->root().selectById(id);
}

// ---- Filling the page ----------------------------------------------------------------------

void SciterScriptDialog::initialize()
{
    HtmlView& view = HtmlView::of(*this);
    HtmlElement root = view.root();

    m_messageHandlers.emplace("onBtnOk", &SciterScriptDialog::okAction);
    m_messageHandlers.emplace("onBtnCancel", &SciterScriptDialog::onCancelMessage);
    m_messageHandlers.emplace("inputChanged", &SciterScriptDialog::checkConstraints);
    m_messageHandlers.emplace("Save to File", &SciterScriptDialog::saveToFileMessage);
    m_messageHandlers.emplace("Load from File", &SciterScriptDialog::loadFromFileMessage);
    m_messageHandlers.emplace("Save to Current KQMD", &SciterScriptDialog::saveToProjectMessage);
    m_messageHandlers.emplace("Load from Current KQMD", &SciterScriptDialog::loadFromProjectMessage);

    SetWindowText(m_title);

    SciterHtmlGenerator footer;
    footer.addButton("btnOk", "Ok", "onBtnOk", false, "");
    if (m_showCancel)
        footer.addButton("btnCancel", "Cancel", "onBtnCancel", false, "");
    applyHtml(footer, root.selectById("FooterRight"), kel::ui::HTML_REPLACE_CONTENT);
    footer.clear();
    if (m_showSaveLoad) {
        footer.addButtonMenu("Save/Load", {"Save to File", "Load from File", "Save to Current KQMD",
                                           "Load from Current KQMD"});
        applyHtml(footer, root.selectById("FooterLeft"), kel::ui::HTML_REPLACE_CONTENT);
    }

    // The form is finished on a copy, so that every run shows it once.
    SciterHtmlGenerator form(*this);
    const std::string html = form.getHtml();
    HtmlElement main = root.selectById("main");
    if (html.empty())
        main.setText("");
    else
        main.setHtml(html, kel::ui::HTML_REPLACE_CONTENT);
    main.update();
    view.callFunction("setMaxLabelWidth");

    m_rootUtil = std::make_unique<SciterUtil>(root);
    m_root = root;

    if (m_windowWidth <= 0 || m_windowHeight <= 0)
        computeDefaultSize();
    getOrUpdateWindowSize(&m_windowWidth, &m_windowHeight, false);
    if (m_windowWidth <= 250 || m_windowHeight <= 250)
        computeDefaultSize();
    SetWindowPos(nullptr, 0, 0, static_cast<int>(m_windowWidth), static_cast<int>(m_windowHeight),
                 SWP_NOMOVE | SWP_NOZORDER);
    m_trackWindowSize = true;

    fillValues();
    checkConstraints();

    const HtmlElement first = main.select("input,textarea,select,checkbox");
    if (first)
        view.callFunction("setFocusAndSelect", {HtmlValue::fromString(first.attribute("id").value_or(""))});
}

void SciterScriptDialog::computeDefaultSize()
{
    long width = 400;
    for (const auto& [name, entry] : m_properties) {
        if (entry.value.isString())
            width = std::max(width, 600L);
        else if (entry.kind == FormPropertyKind::Select || entry.kind == FormPropertyKind::Colour
                 || entry.kind == FormPropertyKind::Slider)
            width = std::max(width, 500L);
    }
    const long screen = static_cast<long>(0.8 * kel::ui::windowBackend().screenRect().Height());
    m_windowWidth = width;
    m_windowHeight = std::min(static_cast<long>(getCalculatedHeight()) + 225, screen);
}

// ---- Keys and messages -----------------------------------------------------------------------

bool SciterScriptDialog::keyDown(UINT message, WPARAM key, LPARAM)
{
    if (key != VK_RETURN)
        return false;
    // The character and the release of an Enter are swallowed: when they belong to a
    // key stroke that ended another window, they must not accept this one.
    if (message == WM_KEYDOWN)
        okAction();
    return true;
}

HtmlValue SciterScriptDialog::onSendMessage(HtmlValue message)
{
    const std::string text = message.toString();
    const size_t open = text.find('(');
    if (open != std::string::npos) {
        const size_t close = text.find(')');
        const std::string argument = close == std::string::npos || close < open
                                         ? text.substr(open + 1)
                                         : text.substr(open + 1, close - open - 1);
        if (argument.empty())
            return {};
        if (text.find("onButtonClick") != std::string::npos)
            onButtonClicked(argument);
        else if (text.find("onFileSelect") != std::string::npos)
            onFileSelect(argument);
        else if (text.find("OnMultiButtonClick") != std::string::npos)
            onMultiButtonClick(argument);
        return {};
    }
    const auto handler = m_messageHandlers.find(text);
    if (handler != m_messageHandlers.end())
        (this->*handler->second)();
    return {};
}

bool SciterScriptDialog::on_script_call(HtmlElement, const std::string& name,
                                        const std::vector<HtmlValue>& args, HtmlValue& result)
{
    if (name == "sendMessage" && args.size() == 1) {
        result = onSendMessage(args[0]);
        return true;
    }
    if (name == "editLookupSuggestor" && args.size() == 2) {
        result = suggestLookupOptions(args[0], args[1]);
        return true;
    }
    return false;
}

bool SciterScriptDialog::handle_event(HtmlElement, BehaviorEvent& params)
{
    if (params.cmd == kel::ui::HTML_CONTEXT_MENU_REQUEST && m_reportMode) {
        copyMenu();
        return true;
    }
    return false;
}

void SciterScriptDialog::okAction()
{
    if (hasErrors())
        return;
    collectValues();
    for (const auto& [name, store] : m_multiStores) {
        ScriptObject counted(store);
        counted.setProperty("Count", static_cast<long>(countMultiValues(name)));
        counted.saveToDb(true);
    }
    getOrUpdateWindowSize(&m_windowWidth, &m_windowHeight, true);
    CDialog::OnOK();
}

void SciterScriptDialog::onCancelMessage()
{
    CDialog::OnCancel();
}

// ---- Values --------------------------------------------------------------------------------

void SciterScriptDialog::collectValues()
{
    for (auto& [name, entry] : m_properties) {
        switch (entry.kind) {
        case FormPropertyKind::CheckBox:
        case FormPropertyKind::Radio:
            entry.value = KelValue(getCheckBoxValue(name));
            break;
        case FormPropertyKind::PathButton: {
            // The division shows the path as text; reading its text undoes the escaping.
            std::string text = element(name).text();
            std::erase(text, '\n');
            entry.value = KelValue(text);
            break;
        }
        case FormPropertyKind::Select: {
            const std::string text = getValueFromElement(name);
            entry.value.setValue(text);
            entry.value.setNumber(getOptionIndex(name, text), 2);
            break;
        }
        case FormPropertyKind::Colour:
            entry.value = KelValue(static_cast<int32_t>(getColorElementValue(name)));
            break;
        default: {
            const std::string text = getValueFromElement(name);
            if (entry.value.isString()) {
                entry.value = KelValue(text);
            } else if (entry.value.isLong() && isPlainNumber(text)) {
                try {
                    const long number = std::stol(text);
                    if (number >= INT32_MIN && number <= INT32_MAX)
                        entry.value = KelValue(static_cast<int32_t>(number));
                } catch (const std::exception&) {
                    // Beyond the range of a long: the value stays.
                }
            } else if (entry.value.isDouble() && isPlainNumber(text)) {
                try {
                    entry.value = KelValue(std::stod(text));
                } catch (const std::exception&) {
                    // Beyond the range of a double: the value stays.
                }
            }
            break;
        }
        }
    }
}

void SciterScriptDialog::fillValues()
{
    for (const auto& [name, entry] : m_properties) {
        switch (entry.kind) {
        case FormPropertyKind::PathButton:
            setDivValue(name, htmlEscape(entry.value.getString()));
            break;
        case FormPropertyKind::CheckBox:
        case FormPropertyKind::Radio:
            setCheckBoxValue(name, entry.value.getBool());
            break;
        case FormPropertyKind::Colour:
            setColorElementValue(name, entry.value.getLong());
            break;
        case FormPropertyKind::Select:
            selectOption(name, static_cast<int32_t>(entry.value.getNumber()));
            break;
        default:
            setElementValue(name, entry.value.getString());
            break;
        }
    }
    checkConstraints();
}

void SciterScriptDialog::selectOption(const std::string& name, int32_t index)
{
    HtmlElement select = element(name);
    if (!select || index < 0 || index >= select.childrenCount())
        return;
    select.setValue(HtmlValue::fromString(getOptionName(name, index)));
}

bool SciterScriptDialog::getBoolValue(const std::string& name, bool* out) const
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return false;
    if (entry->second.value.isBool())
        *out = entry->second.value.getBool();
    return true;
}

bool SciterScriptDialog::getTextValue(const std::string& name, std::string* out) const
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return false;
    *out = entry->second.value.getStringValue();
    return true;
}

ScriptObject SciterScriptDialog::toScriptObject() const
{
    ScriptObject sheet;
    sheet.setID(m_dialogName, false);
    sheet.setTitle(m_title);
    for (const auto& [name, entry] : m_properties) {
        const KelValue& value = entry.value;
        if (value.isLong())
            sheet.addProperty(name, name, static_cast<long>(value.getLong()), std::string(), true, true);
        else if (value.isDouble())
            sheet.addProperty(name, name, value.getNumber(), std::string(), true, true);
        else if (value.isBool())
            sheet.addProperty(name, name, value.getBool(), true, -1, true);
        else if (value.isString())
            sheet.addProperty(name, name, value.getStringValue().c_str(), true, false, true);
    }
    return sheet;
}

void SciterScriptDialog::setValues(ScriptObject sheet)
{
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i) {
        const std::string name = sheet.getPropertyName(i);
        const auto entry = m_properties.find(name);
        if (entry == m_properties.end())
            continue;
        KelValue& value = entry->second.value;
        switch (sheet.getPropertyType(i)) {
        case 0: {
            long number = 0;
            sheet.getProperty(name, &number);
            value = KelValue(static_cast<int32_t>(number));
            break;
        }
        case 1: {
            double number = 0.0;
            sheet.getProperty(name, &number);
            value = KelValue(number);
            break;
        }
        case 2: {
            bool flag = false;
            sheet.getProperty(name, &flag);
            value = KelValue(flag);
            break;
        }
        case 3: {
            std::string text;
            sheet.getProperty(name, &text);
            value = KelValue(text);
            break;
        }
        default:
            value = KelValue();
            break;
        }
    }
}
