#include "kelui/CToolTipCtrl.h"

#include "kelui/CDC.h"

#include <algorithm>

namespace {

enum : uintptr_t { kTipShowTimer = 1, kTipPopTimer = 2 };
constexpr int kTipCharWidth = 7;
constexpr int kTipLineHeight = 16;
constexpr int kTipPointerGap = 20;

std::vector<std::string> tipLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

} // namespace

bool CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!CreateEx(0, "tooltips_class32", "", (style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP, CRect(0, 0, 1, 1), parent, 0))
        return false;
    SetOwner(parent);
    return true;
}

bool CToolTipCtrl::AddTool(CWnd* window, const std::string& text, const CRect* rect, UINT toolId)
{
    if (!window || !CWnd::isLive(window))
        return false;
    dropDeadTools();
    for (Tool& tool : m_tools)
        if (tool.window == window && tool.id == toolId) {
            tool.text = text;
            tool.hasRect = rect != nullptr;
            tool.rect = rect ? *rect : CRect();
            return true;
        }
    m_tools.push_back({window, toolId, rect != nullptr, rect ? *rect : CRect(), text});
    return true;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT toolId)
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].window == window && m_tools[i].id == toolId) {
            if (m_shown == static_cast<int>(i) || m_hover == static_cast<int>(i))
                Pop();
            m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* window, UINT toolId)
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].window == window && m_tools[i].id == toolId) {
            m_tools[i].text = text;
            if (m_shown == static_cast<int>(i))
                showTool();
        }
}

void CToolTipCtrl::Activate(bool active)
{
    m_active = active;
    if (!active)
        Pop();
}

void CToolTipCtrl::SetDelayTime(DWORD which, int milliseconds)
{
    milliseconds = std::max(0, milliseconds);
    switch (which) {
    case TTDT_INITIAL: m_initial = milliseconds; break;
    case TTDT_AUTOPOP: m_autopop = milliseconds; break;
    case TTDT_RESHOW: m_reshow = milliseconds; break;
    default:
        // The others follow the initial delay as the system sets them.
        m_initial = milliseconds;
        m_autopop = milliseconds * 10;
        m_reshow = milliseconds / 5;
        break;
    }
}

int CToolTipCtrl::GetDelayTime(DWORD which) const
{
    switch (which) {
    case TTDT_AUTOPOP: return m_autopop;
    case TTDT_RESHOW: return m_reshow;
    default: return m_initial;
    }
}

void CToolTipCtrl::dropDeadTools()
{
    for (size_t i = m_tools.size(); i-- > 0;)
        if (!CWnd::isLive(m_tools[i].window)) {
            if (m_shown >= 0 || m_hover >= 0)
                Pop();
            m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

int CToolTipCtrl::toolAt(CWnd* window, CPoint point)
{
    int whole = -1;
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        if (tool.window != window)
            continue;
        if (tool.hasRect && tool.rect.PtInRect(point))
            return static_cast<int>(i);
        if (!tool.hasRect && whole < 0)
            whole = static_cast<int>(i);
    }
    return whole;
}

void CToolTipCtrl::RelayEvent(const MSG* message)
{
    if (!message || !IsWindow())
        return;
    dropDeadTools();
    switch (message->message) {
    case WM_MOUSEMOVE: {
        if (!m_active || !CWnd::isLive(message->hwnd))
            return;
        CPoint point(GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam));
        const int tool = toolAt(message->hwnd, point);
        message->hwnd->ClientToScreen(&point);
        m_pointer = point;
        if (tool == m_hover)
            return;
        const bool wasShown = m_shown >= 0;
        Pop();
        m_hover = tool;
        if (tool >= 0)
            SetTimer(kTipShowTimer, static_cast<UINT>(std::max(1, wasShown ? m_reshow : m_initial)));
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
        Pop();
        m_hover = -1;
        return;
    default: return;
    }
}

void CToolTipCtrl::showTool()
{
    if (m_hover < 0 || m_hover >= static_cast<int>(m_tools.size()))
        return;
    m_shown = m_hover;
    const std::string& text = m_tools[static_cast<size_t>(m_shown)].text;
    SetWindowText(text);
    // An empty text shows nothing.
    if (text.empty()) {
        ShowWindow(SW_HIDE);
        return;
    }
    const auto lines = tipLines(text);
    size_t longest = 0;
    for (const auto& line : lines)
        longest = std::max(longest, line.size());
    const int width = std::min(m_maxWidth > 0 ? m_maxWidth : 100000, static_cast<int>(longest) * kTipCharWidth + 10);
    const int height = static_cast<int>(lines.size()) * kTipLineHeight + 6;
    MoveWindow(CRect(m_pointer.x, m_pointer.y + kTipPointerGap, m_pointer.x + width, m_pointer.y + kTipPointerGap + height));
    ShowWindow(SW_SHOWNA);
    Invalidate();
    if (m_autopop > 0)
        SetTimer(kTipPopTimer, static_cast<UINT>(m_autopop));
}

void CToolTipCtrl::Pop()
{
    if (!IsWindow())
        return;
    KillTimer(kTipShowTimer);
    KillTimer(kTipPopTimer);
    m_shown = -1;
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

std::string CToolTipCtrl::shownText() const
{
    return m_shown >= 0 && IsWindowVisible() ? m_tools[static_cast<size_t>(m_shown)].text : std::string();
}

LRESULT CToolTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && (wParam == kTipShowTimer || wParam == kTipPopTimer)) {
        KillTimer(wParam);
        dropDeadTools();
        if (wParam == kTipShowTimer)
            showTool();
        else
            Pop();
        return 0;
    }
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(255, 255, 225));
        dc.frameRect(client, RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        int y = client.top + 3;
        for (const auto& line : tipLines(GetWindowText())) {
            dc.DrawText(line, CRect(client.left + 5, y, client.right - 3, y + kTipLineHeight), DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
            y += kTipLineHeight;
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
