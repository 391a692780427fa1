#include "SciterDialog.h"

#include "SciterHtmlGenerator.h"
#include "WideText.h"

#include "objects/ScriptObject.h"
#include "util/Util.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;

namespace {

// Window vocabulary that kelui's WinDefs.h does not carry.
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr DWORD DS_FIXEDSYS = 0x0008;

bool isKeyboardMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// The icons loaded from files, by path; a window keeps a pointer to its icon's entry.
// Reads the directory of an icon file and picks the image of the wanted size (else the
// first); null when the file is missing or no icon file.
const SciterDialog::Icon* loadIconFile(const std::filesystem::path& path, int wanted)
{
    static std::map<std::string, SciterDialog::Icon> icons;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    unsigned char header[6] = {};
    if (!in.read(reinterpret_cast<char*>(header), 6))
        return nullptr;
    const int reserved = header[0] | (header[1] << 8);
    const int type = header[2] | (header[3] << 8);
    const int count = header[4] | (header[5] << 8);
    if (reserved != 0 || type != 1 || count < 1)
        return nullptr;
    int width = 0;
    int height = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char entry[16] = {};
        if (!in.read(reinterpret_cast<char*>(entry), 16))
            return nullptr;
        // 0 stands for 256 pixels.
        const int w = entry[0] ? entry[0] : 256;
        const int h = entry[1] ? entry[1] : 256;
        if (i == 0 || (w == wanted && h == wanted)) {
            width = w;
            height = h;
        }
    }
    SciterDialog::Icon& icon = icons[path.string()];
    icon = SciterDialog::Icon{path.string(), width, height};
    return &icon;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first (leftmost) match of [+-]?\d*\.?\d+(e[+-]?\d+)? in the text, with the letter
// e in either case, as a backtracking regular expression finds it; empty when none.
std::string firstNumberIn(const std::string& text)
{
    const size_t n = text.size();
    const auto digitsFrom = [&](size_t at) {
        size_t end = at;
        while (end < n && isDigit(text[end]))
            ++end;
        return end;
    };
    for (size_t start = 0; start < n; ++start) {
        size_t at = start;
        if (text[at] == '+' || text[at] == '-')
            ++at;
        const size_t integerEnd = digitsFrom(at);
        size_t end = 0;
        if (integerEnd < n && text[integerEnd] == '.' && integerEnd + 1 < n && isDigit(text[integerEnd + 1]))
            end = digitsFrom(integerEnd + 1);
        else if (integerEnd > at)
            end = integerEnd;
        else
            continue;
        if (end < n && (text[end] == 'e' || text[end] == 'E')) {
            size_t exponent = end + 1;
            if (exponent < n && (text[exponent] == '+' || text[exponent] == '-'))
                ++exponent;
            if (exponent < n && isDigit(text[exponent]))
                end = digitsFrom(exponent);
        }
        return text.substr(start, end - start);
    }
    return {};
}

} // namespace

bool sciterDialogTemplate(long templateId, DialogTemplate* out)
{
    if (templateId != IDD_SCITER_DIALOG)
        return false;
    DialogTemplate t;
    t.caption = "Dialog";
    t.cx = 727;
    t.cy = 367;
    t.fontFace = "MS Shell Dlg";
    t.fontPoints = 8;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | DS_FIXEDSYS;
    *out = t;
    return true;
}

SciterDialog::SciterDialog(long templateId, CWnd* parent) : m_templateId(templateId)
{
    DialogTemplate t;
    if (sciterDialogTemplate(templateId, &t))
        setTemplate(std::move(t));
    setParentWindow(parent);
}

SciterDialog::~SciterDialog()
{
    m_root = HtmlElement();
    // The window goes while this class's window procedure still runs, so that the view
    // hears of it.
    if (IsWindow())
        DestroyWindow();
}

void SciterDialog::setHtmlFile(std::string path)
{
    m_htmlFile = std::move(path);
}

void SciterDialog::edit()
{
    DoModal();
}

intptr_t SciterDialog::DoModal()
{
    DialogTemplate t;
    if (!sciterDialogTemplate(m_templateId, &t))
        return -1;
    m_eventsDetached = false;
    return CDialog::DoModal();
}

// ---- Messages ----------------------------------------------------------------------------

bool SciterDialog::PreTranslateMessage(MSG* msg)
{
    if (isKeyboardMessage(msg->message)) {
        if (keyDown(msg->message, msg->wParam, msg->lParam))
            return true;
        if (m_eventsDetached)
            return false;
        CWnd* window = msg->hwnd ? msg->hwnd : this;
        LRESULT result = 0;
        return HtmlView::procND(*window, msg->message, msg->wParam, msg->lParam, &result);
    }
    return false;
}

bool SciterDialog::PreTranslateKey(UINT message, int key)
{
    MSG msg;
    msg.hwnd = this;
    msg.message = message;
    msg.wParam = static_cast<WPARAM>(key);
    return PreTranslateMessage(&msg);
}

LRESULT SciterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) {
        CRect rect;
        GetWindowRect(&rect);
        if (m_windowWidth != -1 && m_windowHeight != -1 && m_trackWindowSize) {
            m_windowWidth = rect.Width();
            m_windowHeight = rect.Height();
        }
    }
    const bool closeRequest = message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
    if (closeRequest) {
        if (!m_eventsDetached)
            if (HtmlView* view = HtmlView::find(this))
                view->detachEventHandler(this);
        m_eventsDetached = true;
    }
    // WM_DESTROY still lets the view release the window's document, as the engine's
    // state of a window dies with the window.
    if ((!m_eventsDetached || message == WM_DESTROY) && !isKeyboardMessage(message)) {
        LRESULT result = 0;
        if (HtmlView::procND(*this, message, wParam, lParam, &result))
            return 0;
    }
    switch (message) {
    case WM_CREATE: {
        CREATESTRUCT create;
        create.parent = m_parentWnd;
        create.rect = placement();
        create.style = GetStyle();
        create.name = GetWindowText();
        return OnCreate(&create);
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SYSCOMMAND:
        // The system's default for the close command asks the window to close.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(WM_CLOSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

int SciterDialog::OnCreate(CREATESTRUCT*)
{
    if (Default() == -1)
        return -1;
    HtmlView& view = HtmlView::of(*this);
    view.attachEventHandler(this);
    // A page that cannot be read leaves the window empty; nothing is reported.
    try {
        view.loadFile(m_htmlFile);
    } catch (const std::exception&) {
        view.loadHtml({});
    }
    initialize();
    return 0;
}

bool SciterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A dialog without controls holds the focus itself, so that its keys reach it.
    CWnd* focus = GetFocus();
    if (!focus || (focus != this && !IsChild(focus)))
        SetFocus();
    initIconResource();
    return true;
}

void SciterDialog::OnOK() {}

void SciterDialog::OnClose()
{
    CRect rect;
    GetWindowRect(&rect);
    m_windowWidth = rect.Width();
    m_windowHeight = rect.Height();
    getOrUpdateWindowSize(&m_windowWidth, &m_windowHeight, true);
    onCloseWindow();
    // The dialog's default: a cancel.
    CDialog::WindowProc(WM_CLOSE, 0, 0);
}

void SciterDialog::initialize() {}

void SciterDialog::onDelete() {}

void SciterDialog::initIconResource()
{
    const std::filesystem::path path = std::filesystem::path(Util::getCurrentPath()) / "images" / "Moravel.ico";
    if (const SciterDialog::Icon* icon = loadIconFile(path, 32))
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void SciterDialog::onCloseWindow() {}

bool SciterDialog::keyDown(UINT, WPARAM, LPARAM)
{
    return false;
}

// ---- Controls ----------------------------------------------------------------------------

HtmlElement SciterDialog::findElement(const std::string& id)
{
    HtmlView* view = HtmlView::find(this);
    if (!view)
        return {};
    return view->root().selectById(id);
}

std::wstring SciterDialog::getValueFromElement(std::wstring id)
{
    const HtmlElement element = findElement(narrowToUtf8(id));
    if (!element)
        return {};
    const HtmlValue value = element.value();
    return widenUtf8(value.isString() ? value.stringData() : value.toString());
}

std::string SciterDialog::getValueFromElement(std::string id)
{
    return narrowToUtf8(getValueFromElement(widenUtf8(id)));
}

bool SciterDialog::getCheckBoxValue(std::string id)
{
    const HtmlElement element = findElement(id);
    return element && (element.state() & kel::ui::HTML_STATE_CHECKED) != 0;
}

void SciterDialog::setElementValue(std::string id, std::wstring value)
{
    setElementValue(std::move(id), narrowToUtf8(value));
}

void SciterDialog::setElementValue(std::string id, std::string value)
{
    HtmlElement element = findElement(id);
    if (element)
        element.setValue(HtmlValue::fromString(std::move(value)));
}

void SciterDialog::setCheckBoxValue(std::string id, bool checked)
{
    HtmlElement element = findElement(id);
    if (!element)
        return;
    if (checked)
        element.setState(kel::ui::HTML_STATE_CHECKED, 0, true);
    else
        element.setState(0, kel::ui::HTML_STATE_CHECKED, true);
}

void SciterDialog::setDivValue(std::string id, std::string html)
{
    HtmlElement element = findElement(id);
    if (!element)
        return;
    if (html.empty())
        element.setText({});
    else
        element.setHtml(html, kel::ui::HTML_REPLACE_CONTENT);
}

void SciterDialog::applyHtml(SciterHtmlGenerator& generator, HtmlElement target, int mode)
{
    applyHtml(generator.getHtml(), std::move(target), mode);
}

void SciterDialog::applyHtml(const std::string& html, HtmlElement target, int mode)
{
    if (!target)
        return;
    if (html.empty())
        target.setText({});
    else
        target.setHtml(html, mode);
    target.update(false);
}

void SciterDialog::applyHtml(const std::string& html, std::string id)
{
    applyHtml(html, m_root.selectById(id), kel::ui::HTML_REPLACE_CONTENT);
}

// ---- Numbers and sizes -------------------------------------------------------------------

KelValue SciterDialog::validateNumber(std::string& text, HtmlElement input, const KelValue& previous)
{
    KelValue result;
    const HtmlValue value = input.value();
    text = value.isString() ? value.stringData() : value.toString();

    std::istringstream stream(text);
    double number = 0.0;
    stream >> number;
    const bool plain = !stream.fail() && stream.eof() && (number != 0.0 || text.rfind('0', 0) == 0);
    if (plain) {
        try {
            if (previous.isDouble())
                return KelValue(std::stod(text));
            size_t used = 0;
            const long long whole = std::stoll(text, &used, 10);
            if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
                return KelValue(static_cast<int32_t>(whole));
        } catch (const std::logic_error&) {
            // Falls through to the previous value.
        }
    } else {
        if (const std::string match = firstNumberIn(text); !match.empty()) {
            try {
                const double found = std::stod(match);
                input.setValue(HtmlValue::fromFloat(found));
                return KelValue(found);
            } catch (const std::logic_error&) {
                // Falls through to the previous value.
            }
        }
    }
    result = previous;
    input.setValue(HtmlValue::fromFloat(previous.getNumber()));
    return result;
}

void SciterDialog::getOrUpdateWindowSize(long* width, long* height, bool save)
{
    ScriptObject sheet;
    const std::string id = m_dialogName + "_WindowSize";
    sheet.setID(id, false);
    sheet.setTitle(id);
    sheet.addProperty("width", "width", *width, "", true, true);
    sheet.addProperty("height", "height", *height, "", true, true);
    if (save) {
        sheet.saveToDb(true);
    } else {
        sheet.setSerializable(true);
        sheet.getProperty("width", width);
        sheet.getProperty("height", height);
    }
}
