#include "kelui/KeyDelivery.h"

#include "kelui/CDC.h"
#include "kelui/CWnd.h"
#include "kelui/WindowBackend.h"

#include <vector>

namespace kel::ui {

namespace {
int s_defaultDepth = 0;
bool s_defaultRequested = false;
bool s_keyDiscarded = false;

bool isDialog(const CWnd& w)
{
    return w.className() == "#32770";
}

CWnd* dialogOf(CWnd& w)
{
    CWnd* window = &w;
    while (window && !isDialog(*window))
        window = window->GetParent();
    return window;
}

void collectTabStops(CWnd& root, std::vector<CWnd*>& out)
{
    for (CWnd* child : root.children()) {
        if (!(child->GetStyle() & WS_VISIBLE) || !child->IsWindowEnabled())
            continue;
        if (isDialog(*child)) {
            collectTabStops(*child, out);
            continue;
        }
        if (child->GetStyle() & WS_TABSTOP)
            out.push_back(child);
    }
}
} // namespace

void discardKeyMessage()
{
    s_keyDiscarded = true;
}

void markDefaultProcessing()
{
    s_defaultRequested = true;
}

bool emulatesControls()
{
    return windowBackend().emulatesControls();
}

void focusNextTabStop(CWnd& from, bool previous)
{
    CWnd* top = from.GetTopLevel();
    std::vector<CWnd*> stops;
    collectTabStops(*top, stops);
    if (stops.empty())
        return;
    size_t at = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == &from || stops[i]->IsChild(&from))
            at = i;
    size_t next = 0;
    if (at == stops.size())
        next = previous ? stops.size() - 1 : 0;
    else
        next = previous ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    stops[next]->SetFocus();
}

bool deliverMessage(CWnd& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool outer = s_defaultDepth == 0;
    ++s_defaultDepth;
    if (outer)
        s_defaultRequested = false;
    bool handled = false;
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSCHAR) {
        const int key = static_cast<int>(wParam);
        bool direct = false;
        const bool discardedBefore = s_keyDiscarded;
        s_keyDiscarded = false;
        for (CWnd* w = &target; w && !direct && !s_keyDiscarded && CWnd::isLive(w); w = w->GetParent())
            direct = w->PreTranslateKey(message, key);
        if (s_keyDiscarded) {
            s_keyDiscarded = discardedBefore;
            --s_defaultDepth;
            if (outer)
                s_defaultRequested = false;
            return false;
        }
        s_keyDiscarded = discardedBefore;
        if (!direct && (message == WM_KEYDOWN || message == WM_CHAR)
            && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)) {
            const LRESULT code = target.SendMessage(WM_GETDLGCODE, wParam, 0);
            const bool wanted = (code & DLGC_WANTALLKEYS) || (key == VK_TAB && (code & DLGC_WANTTAB));
            if (!wanted) {
                handled = true;
                if (message == WM_KEYDOWN) {
                    if (key == VK_TAB)
                        focusNextTabStop(target, isKeyDown(VK_SHIFT));
                    else if (CWnd* dialog = dialogOf(target))
                        dialog->SendMessage(WM_COMMAND, key == VK_RETURN ? IDOK : IDCANCEL, 0);
                }
            }
        }
    }
    if (!handled && CWnd::isLive(&target))
        target.SendMessage(message, wParam, lParam);
    --s_defaultDepth;
    const bool requested = s_defaultRequested && !handled;
    if (outer)
        s_defaultRequested = false;
    return requested;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

CRect tabRect(const CWnd& tab, int index)
{
    int x = 2;
    const auto& items = tab.control().items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int width = 16 + 7 * static_cast<int>(items[i].size());
        if (i == index)
            return CRect(x, 2, x + width, 24);
        x += width;
    }
    return CRect();
}

LRESULT tabControlProc(CWnd& tab, UINT message, WPARAM, LPARAM lParam)
{
    auto& state = tab.control();
    if (message == WM_PAINT) {
        CPaintDC dc(&tab);
        CRect client;
        tab.GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        CRect body(0, 23, client.right, client.bottom);
        dc.FillSolidRect(body, GetSysColor(COLOR_WINDOW));
        dc.frameRect(body, GetSysColor(COLOR_BTNSHADOW));
        for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
            CRect r = tabRect(tab, i);
            if (i == state.curSel)
                r = CRect(r.left - 2, r.top - 2, r.right + 2, r.bottom + 1);
            dc.FillSolidRect(r, i == state.curSel ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
            dc.frameRect(CRect(r.left, r.top, r.right, r.bottom + (i == state.curSel ? 0 : 1)), GetSysColor(COLOR_BTNSHADOW));
            if (i == state.curSel)
                dc.FillSolidRect(CRect(r.left + 1, r.bottom - 1, r.right - 1, r.bottom + 1), GetSysColor(COLOR_WINDOW));
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            dc.DrawText(state.items[i], r, 0x1 | 0x4 | 0x20 | 0x800);
        }
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
            if (!tabRect(tab, i).PtInRect(p) || i == state.curSel)
                continue;
            CWnd* parent = tab.GetParent();
            NMHDR header{&tab, static_cast<UINT>(tab.GetDlgCtrlID()), TCN_SELCHANGING};
            if (parent && parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)))
                return 0;
            state.curSel = i;
            windowBackend().changed(tab, Change::Selection);
            tab.Invalidate();
            header.code = TCN_SELCHANGE;
            if (parent)
                parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
            return 0;
        }
    }
    return 0;
}

} // namespace kel::ui
