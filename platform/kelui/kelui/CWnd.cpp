#include "kelui/CWnd.h"
#include "kelui/EditComponent.h"

#include "kelui/CCmdUI.h"
#include "kelui/CFont.h"
#include "kelui/CMenu.h"
#include "kelui/CRgn.h"
#include "kelui/HeadlessWindows.h"
#include "kelui/KeyDelivery.h"
#include "kelui/WindowBackend.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::unordered_set<const CWnd*>& liveWindows()
{
    static std::unordered_set<const CWnd*> windows;
    return windows;
}

// Top-level windows in the order of their creation.
std::vector<CWnd*>& topLevelOrder()
{
    static std::vector<CWnd*> windows;
    return windows;
}

CWnd* s_focus = nullptr;
CWnd* s_capture = nullptr;

} // namespace

CWnd::CWnd()
{
    liveWindows().insert(this);
}

CWnd::~CWnd()
{
    if (m_exists)
        DestroyWindow();
    detachChildren();
    liveWindows().erase(this);
}

bool CWnd::isLive(const CWnd* window)
{
    return window && liveWindows().count(window) && window->m_exists;
}

void CWnd::detachChildren()
{
    for (CWnd* child : m_children)
        if (liveWindows().count(child))
            child->m_parent = nullptr;
    m_children.clear();
    if (m_parent && liveWindows().count(m_parent)) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = nullptr;
}

bool CWnd::CreateEx(DWORD exStyle, const std::string& className, const std::string& text, DWORD style,
                    const CRect& rect, CWnd* parent, UINT id)
{
    if (m_exists)
        return false;
    m_className = className;
    m_text = text;
    m_style = style;
    m_exStyle = exStyle;
    m_id = id;
    m_rect = rect;
    m_frameSet = false;
    if (style & WS_CHILD) {
        m_parent = parent;
        if (parent)
            parent->m_children.push_back(this);
    } else {
        // Top-level and pop-up windows are owned, not children.
        m_parent = nullptr;
        m_owner = parent;
    }
    m_exists = true;
    if (!(style & WS_CHILD))
        topLevelOrder().push_back(this);
    kel::ui::windowBackend().created(*this);
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return false;
    }
    if (style & WS_VISIBLE)
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Visible);
    return m_exists;
}

bool CWnd::Create(const std::string& className, const std::string& text, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, text, style, rect, parent, id);
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || m_exists)
        return false;
    CWnd* old = parent->GetDlgItem(static_cast<int>(id));
    if (!old)
        return false;
    const auto position = std::find(parent->m_children.begin(), parent->m_children.end(), old) - parent->m_children.begin();
    const std::string className = old->m_className;
    const std::string text = old->m_text;
    const DWORD style = old->m_style;
    const DWORD exStyle = old->m_exStyle;
    const CRect rect = old->m_rect;
    CFont* font = old->m_font;
    old->DestroyWindow();
    m_className = className;
    m_text = text;
    m_style = style;
    m_exStyle = exStyle;
    m_id = id;
    m_rect = rect;
    m_font = font;
    m_parent = parent;
    auto& siblings = parent->m_children;
    siblings.insert(siblings.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(siblings.size())), this);
    m_exists = true;
    PreSubclassWindow();
    kel::ui::windowBackend().created(*this);
    if (m_style & WS_VISIBLE)
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Visible);
    return true;
}

bool CWnd::DestroyWindow()
{
    if (!m_exists)
        return false;
    SendMessage(WM_DESTROY);
    // Children go first, last created first.
    const std::vector<CWnd*> children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (liveWindows().count(*it))
            (*it)->DestroyWindow();
    if (s_focus == this)
        s_focus = nullptr;
    if (s_capture == this)
        s_capture = nullptr;
    for (const auto& timer : m_timers)
        kel::ui::windowBackend().killTimer(*this, timer.first);
    m_timers.clear();
    kel::ui::windowBackend().destroyed(*this);
    m_exists = false;
    auto& tops = topLevelOrder();
    tops.erase(std::remove(tops.begin(), tops.end(), this), tops.end());
    if (m_parent && liveWindows().count(m_parent)) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = nullptr;
    backendData = nullptr;
    PostNcDestroy();
    return true;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!liveWindows().count(this))
        return 0;
    const UINT savedMessage = m_curMessage;
    const WPARAM savedW = m_curWParam;
    const LPARAM savedL = m_curLParam;
    m_curMessage = message;
    m_curWParam = wParam;
    m_curLParam = lParam;
    const LRESULT result = WindowProc(message, wParam, lParam);
    if (liveWindows().count(this)) {
        m_curMessage = savedMessage;
        m_curWParam = savedW;
        m_curLParam = savedL;
    }
    return result;
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_exists)
        return false;
    CWnd* target = this;
    kel::ui::windowBackend().post([target, message, wParam, lParam] {
        if (isLive(target))
            kel::ui::deliverMessage(*target, message, wParam, lParam);
    });
    return true;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom && header->hwndFrom != this && isLive(header->hwndFrom)
            && header->hwndFrom->GetParent() == this
            && header->hwndFrom->OnChildNotify(message, wParam, lParam, &result))
            return result;
        if (OnNotify(wParam, lParam, &result))
            return result;
        break;
    }
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_curMessage, m_curWParam, m_curLParam);
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != 0)
        return false;
    const UINT id = static_cast<UINT>(LOWORD(wParam));
    if (OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
        return true;
    CCmdTarget* app = CCmdTarget::applicationTarget();
    return !(m_style & WS_CHILD) && app && app != this && isCommandId(id) && isLive(this)
           && app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep)
{
    const std::vector<CWnd*> children = m_children;
    for (CWnd* child : children) {
        if (!isLive(child))
            continue;
        child->SendMessage(message, wParam, lParam);
        if (deep && isLive(child))
            child->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

uintptr_t CWnd::SetTimer(uintptr_t id, UINT elapse, TIMERPROC proc)
{
    if (!m_exists || id == 0)
        return 0;
    m_timers[id] = proc;
    kel::ui::windowBackend().setTimer(*this, id, std::max<UINT>(elapse, 10));
    return id;
}

bool CWnd::KillTimer(uintptr_t id)
{
    if (m_timers.erase(id) == 0)
        return false;
    kel::ui::windowBackend().killTimer(*this, id);
    return true;
}

bool CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
    return false;
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return false;
}

bool CWnd::PreTranslateKey(UINT, int)
{
    return false;
}

void CWnd::notifyParent(int code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(m_id), code), reinterpret_cast<LPARAM>(this));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    kel::ui::markDefaultProcessing();
    return standardProc(message, wParam, lParam);
}

LRESULT CWnd::standardProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_className == "Scintilla" && kel::ui::editComponentTakes(message))
        return kel::ui::editComponentProc(*this, message, wParam, lParam);
    auto& backend = kel::ui::windowBackend();
    const bool emulate = kel::ui::emulatesControls();
    switch (message) {
    case WM_SETTEXT:
        m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        backend.changed(*this, kel::ui::Change::Text);
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<CFont*>(wParam);
        backend.changed(*this, kel::ui::Change::Font);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_RBUTTONUP: {
        CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&screen);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(screen.x, screen.y));
        return 0;
    }
    case WM_TIMER: {
        const auto timer = m_timers.find(wParam);
        if (timer != m_timers.end() && timer->second)
            timer->second(this, WM_TIMER, wParam, static_cast<DWORD>(lParam));
        return 0;
    }
    case WM_INITMENUPOPUP:
        if (wParam && !HIWORD(static_cast<uintptr_t>(lParam)))
            kel::ui::updateMenuCommands(*reinterpret_cast<CMenu*>(wParam), *this, false);
        return 0;
    case WM_CONTEXTMENU:
        // Unhandled, the request goes to the parent.
        if ((m_style & WS_CHILD) && m_parent && isLive(m_parent))
            return m_parent->SendMessage(WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        if (m_className == "EDIT")
            return (m_style & ES_MULTILINE) ? DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS
                                            : DLGC_WANTCHARS | DLGC_WANTARROWS;
        if (m_className == "LISTBOX" || m_className == "COMBOBOX")
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        return 0;
    default:
        break;
    }
    // Controls that kelui draws itself behave the same on every back end.
    if (m_className == "SysTabControl32")
        return kel::ui::tabControlProc(*this, message, wParam, lParam);
    if (!emulate)
        return 0;
    // What the standard controls do by themselves where no window toolkit does it.
    if (m_className == "EDIT" || (m_className == "COMBOBOX" && (m_style & 0x3) == CBS_DROPDOWN)) {
        if (message == WM_CHAR && !(m_style & ES_READONLY)) {
            const int c = static_cast<int>(wParam);
            if (c == VK_BACK) {
                if (!m_text.empty()) {
                    size_t cut = m_text.size() - 1;
                    while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80)
                        --cut;
                    m_text.erase(cut);
                }
            } else if (c == VK_RETURN && (m_style & ES_MULTILINE)) {
                m_text += "\r\n";
            } else if (c >= 32) {
                std::string utf8;
                kel::ui::appendUtf8(utf8, static_cast<char32_t>(c));
                if (m_control.editSelEnd > m_control.editSelStart)
                    m_text.clear();
                m_text += utf8;
            } else {
                return 0;
            }
            m_control.editSelStart = m_control.editSelEnd = static_cast<int>(m_text.size());
            backend.changed(*this, kel::ui::Change::Text);
            notifyParent(m_className == "EDIT" ? EN_CHANGE : CBN_EDITCHANGE);
        }
        return 0;
    }
    if (m_className == "BUTTON") {
        const bool click = message == WM_LBUTTONUP || (message == WM_KEYDOWN && wParam == VK_SPACE);
        if (click && IsWindowEnabled()) {
            if ((m_style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                m_control.check = m_control.check ? 0 : 1;
                backend.changed(*this, kel::ui::Change::Check);
            }
            notifyParent(BN_CLICKED);
        }
        return 0;
    }
    return 0;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    for (CWnd* child : m_children)
        if (static_cast<int>(child->m_id) == id && child->m_exists)
            return child;
    return nullptr;
}

CWnd* CWnd::GetTopLevel()
{
    CWnd* window = this;
    while (window->m_parent && (window->m_style & WS_CHILD))
        window = window->m_parent;
    return window;
}

bool CWnd::IsChild(const CWnd* window) const
{
    for (const CWnd* w = window ? window->m_parent : nullptr; w; w = w->m_parent)
        if (w == this)
            return true;
    return false;
}

CWnd* CWnd::GetDesktopWindow()
{
    static CWnd desktop;
    if (!desktop.m_exists) {
        desktop.m_className = "#32769";
        desktop.m_rect = kel::ui::windowBackend().screenRect();
        desktop.m_frameSet = true;
        desktop.m_exists = true;
    }
    return &desktop;
}

std::vector<CWnd*> CWnd::topLevelWindows()
{
    std::vector<CWnd*> windows;
    for (CWnd* w : topLevelOrder())
        if (isLive(w) && !(w->m_style & WS_CHILD))
            windows.push_back(w);
    return windows;
}

void CWnd::SetWindowText(const std::string& text)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CWnd::GetDlgItemText(int id) const
{
    const CWnd* item = GetDlgItem(id);
    return item ? item->m_text : std::string();
}

void CWnd::SetDlgItemText(int id, const std::string& text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD style = (m_style & ~remove) | add;
    if (style == m_style)
        return false;
    m_style = style;
    if (m_exists)
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Style);
    return true;
}

void CWnd::SetFont(CFont* font, bool redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

CFont* CWnd::GetFont() const
{
    return m_font;
}

CRect CWnd::frame() const
{
    CRect f(0, 0, 0, 0);
    if (m_frameSet)
        f = m_frame;
    else if ((m_style & WS_CAPTION) == WS_CAPTION)
        f = CRect(3, 3 + GetSystemMetrics(SM_CYCAPTION), 3, 3);
    else if ((m_style & WS_BORDER) || (m_exStyle & WS_EX_CLIENTEDGE))
        f = CRect(1, 1, 1, 1);
    // The menu bar's strip lies between the frame and the client area.
    if (m_menu && !(m_style & WS_CHILD))
        f.top += GetSystemMetrics(SM_CYMENU);
    return f;
}

int CWnd::SetWindowRgn(CRgn* region, bool redraw)
{
    if (region && !region->exists())
        return 0;
    if (region) {
        m_shape = region->rects();
        region->DeleteObject();
    } else {
        m_shape.reset();
    }
    if (IsWindow()) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Shape);
        if (redraw)
            Invalidate();
    }
    return 1;
}

bool CWnd::AnimateWindow(DWORD milliseconds, DWORD flags)
{
    if (!IsWindow())
        return false;
    const bool hide = (flags & AW_HIDE) != 0;
    if (hide != IsWindowVisible())
        return false;   // already as asked
    if (hide) {
        if (flags & AW_BLEND)
            kel::ui::windowBackend().fade(*this, milliseconds, false);
        ShowWindow(SW_HIDE);
    } else {
        ShowWindow((flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
        if (flags & AW_BLEND)
            kel::ui::windowBackend().fade(*this, milliseconds, true);
    }
    return true;
}

bool CWnd::SetMenu(CMenu* menu)
{
    if (m_style & WS_CHILD)
        return false;
    const bool hadStrip = m_menu != nullptr;
    m_menu = menu;
    const int grow = (menu != nullptr) - static_cast<int>(hadStrip);
    if (grow != 0 && IsWindow()) {
        CRect r = m_rect;
        r.bottom += grow * GetSystemMetrics(SM_CYMENU);
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Menu);
        MoveWindow(r);
    } else {
        DrawMenuBar();
    }
    return true;
}

void CWnd::DrawMenuBar()
{
    if (IsWindow())
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Menu);
}

namespace {
// The strip's entries: the text less its '&' marks, a margin each side.
int menuBarEntryWidth(const std::string& text)
{
    const auto marks = std::count(text.begin(), text.end(), '&');
    return 16 + 7 * static_cast<int>(text.size() - static_cast<size_t>(marks));
}
} // namespace

CRect CWnd::menuBarItemRect(int index) const
{
    if (!m_menu || index < 0 || index >= m_menu->GetMenuItemCount())
        return {};
    CRect window;
    GetWindowRect(&window);
    const CRect f = frame();
    int x = window.left + f.left;
    const int top = window.top + f.top - GetSystemMetrics(SM_CYMENU);
    for (int i = 0; i < index; ++i)
        x += menuBarEntryWidth(m_menu->items()[static_cast<size_t>(i)].text);
    return CRect(x, top, x + menuBarEntryWidth(m_menu->items()[static_cast<size_t>(index)].text),
                 top + GetSystemMetrics(SM_CYMENU));
}

bool CWnd::trackMenuBarItem(int index)
{
    CMenu* popup = m_menu && index >= 0 ? m_menu->GetSubMenu(index) : nullptr;
    if (!popup || (m_menu->GetMenuState(static_cast<UINT>(index), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
        return false;
    const CRect entry = menuBarItemRect(index);
    const UINT chosen = static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, entry.left, entry.bottom, this));
    if (chosen != 0 && IsWindow())
        SendMessage(WM_COMMAND, chosen, 0);
    return true;
}

void CWnd::setFrame(const CRect& frame)
{
    m_frame = frame;
    m_frameSet = true;
}

void CWnd::GetWindowRect(CRect* rect) const
{
    CRect r = m_rect;
    if (m_parent && (m_style & WS_CHILD)) {
        CPoint origin(0, 0);
        m_parent->ClientToScreen(&origin);
        r.OffsetRect(origin.x, origin.y);
    }
    *rect = r;
}

void CWnd::GetClientRect(CRect* rect) const
{
    const CRect f = frame();
    *rect = CRect(0, 0, std::max(0, m_rect.Width() - f.left - f.right), std::max(0, m_rect.Height() - f.top - f.bottom));
}

void CWnd::MoveWindow(const CRect& rect, bool repaint)
{
    const bool resized = rect.Width() != m_rect.Width() || rect.Height() != m_rect.Height();
    m_rect = rect;
    if (!m_exists)
        return;
    kel::ui::windowBackend().changed(*this, kel::ui::Change::Rect);
    if (resized) {
        CRect client;
        GetClientRect(&client);
        SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    }
    if (repaint)
        Invalidate();
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    MoveWindow(CRect(x, y, x + width, y + height), repaint);
}

bool CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    CRect r = m_rect;
    if (!(flags & SWP_NOMOVE))
        r = CRect(x, y, x + r.Width(), y + r.Height());
    if (!(flags & SWP_NOSIZE))
        r = CRect(r.left, r.top, r.left + cx, r.top + cy);
    if (r != m_rect)
        MoveWindow(r, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    return true;
}

void CWnd::ClientToScreen(CPoint* point) const
{
    CRect window;
    GetWindowRect(&window);
    const CRect f = frame();
    point->x += window.left + f.left;
    point->y += window.top + f.top;
}

void CWnd::ClientToScreen(CRect* rect) const
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    rect->OffsetRect(origin.x, origin.y);
}

void CWnd::ScreenToClient(CPoint* point) const
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(CRect* rect) const
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    rect->OffsetRect(-origin.x, -origin.y);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    CWnd* around = alternate ? alternate : GetOwner();
    CRect area;
    if (around && around->m_exists)
        around->GetWindowRect(&area);
    else
        area = kel::ui::windowBackend().screenRect();
    CRect r = m_rect;
    const int x = area.left + (area.Width() - r.Width()) / 2;
    const int y = area.top + (area.Height() - r.Height()) / 2;
    if (m_parent && (m_style & WS_CHILD)) {
        CPoint p(x, y);
        m_parent->ScreenToClient(&p);
        MoveWindow(p.x, p.y, r.Width(), r.Height());
    } else {
        MoveWindow(x, y, r.Width(), r.Height());
    }
}

bool CWnd::ShowWindow(int command)
{
    const bool wasVisible = (m_style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show == wasVisible)
        return wasVisible;
    m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    if (m_exists) {
        SendMessage(WM_SHOWWINDOW, show ? 1 : 0, 0);
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Visible);
        if (show)
            Invalidate();
        else if (s_focus && (s_focus == this || IsChild(s_focus)))
            s_focus = nullptr;
    }
    return wasVisible;
}

bool CWnd::IsWindowVisible() const
{
    for (const CWnd* w = this; w; w = (w->m_style & WS_CHILD) ? w->m_parent : nullptr)
        if (!(w->m_style & WS_VISIBLE) || !w->m_exists)
            return false;
    return true;
}

bool CWnd::EnableWindow(bool enable)
{
    const bool wasDisabled = !IsWindowEnabled();
    m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    if (m_exists && wasDisabled == enable) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Enabled);
        SendMessage(WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

void CWnd::Invalidate(bool)
{
    if (m_exists)
        kel::ui::windowBackend().invalidate(*this);
}

void CWnd::InvalidateRect(const CRect*, bool erase)
{
    Invalidate(erase);
}

void CWnd::UpdateWindow()
{
    if (m_exists)
        kel::ui::windowBackend().update(*this);
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = s_focus;
    if (previous == this || !m_exists)
        return previous;
    s_focus = this;
    if (previous && isLive(previous))
        previous->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(this), 0);
    // The focus may have moved on while the old window let it go.
    if (s_focus == this && m_exists) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Focus);
        SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return s_focus && isLive(s_focus) ? s_focus : nullptr;
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = s_capture;
    s_capture = this;
    kel::ui::windowBackend().changed(*this, kel::ui::Change::Capture);
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return s_capture && isLive(s_capture) ? s_capture : nullptr;
}

bool CWnd::ReleaseCapture()
{
    CWnd* previous = s_capture;
    s_capture = nullptr;
    if (previous && isLive(previous))
        kel::ui::windowBackend().changed(*previous, kel::ui::Change::Capture);
    return true;
}

bool TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || !track->hwndTrack || !CWnd::isLive(track->hwndTrack))
        return false;
    if (track->dwFlags & TME_LEAVE)
        kel::ui::windowBackend().trackMouseLeave(*track->hwndTrack, (track->dwFlags & TME_CANCEL) == 0);
    return true;
}

bool isKeyDown(int virtualKey)
{
    return kel::ui::windowBackend().keyDown(virtualKey);
}

short GetKeyState(int virtualKey)
{
    return isKeyDown(virtualKey) ? static_cast<short>(0x8000) : 0;
}

bool GetCursorPos(CPoint* point)
{
    *point = kel::ui::windowBackend().cursorPos();
    return true;
}

int SetCursor(int cursor)
{
    return kel::ui::windowBackend().setCursor(cursor);
}

CWaitCursor::CWaitCursor()
    : m_previous(SetCursor(IDC_WAIT))
{
}

CWaitCursor::~CWaitCursor()
{
    SetCursor(m_previous);
}
