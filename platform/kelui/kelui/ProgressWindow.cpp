#include "kelui/ProgressWindow.h"

#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include "kelplat/ProgressSignal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace kel::ui {

namespace {

constexpr int kProgressWidth = 380;
constexpr int kProgressHeight = 110;
constexpr COLORREF kBarColour = RGB(0, 120, 215);

// The open windows, innermost last; touched on the UI thread only.
std::vector<ProgressWindow*> s_openProgress;
// The UI thread while a progress window is open; no id otherwise, so that the
// records' pump hook returns at once.
std::atomic<std::thread::id> s_progressThread{};
std::chrono::steady_clock::time_point s_lastProgressPump{};
bool s_progressPumping = false;

void runProgressPump(bool force)
{
    if (s_progressPumping)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - s_lastProgressPump < std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs))
        return;
    s_lastProgressPump = now;
    s_progressPumping = true;
    ProgressWindow* top = s_openProgress.empty() ? nullptr : s_openProgress.back();
    windowBackend().pumpFor(top);
    if (top && CWnd::isLive(top))
        top->refresh();
    s_progressPumping = false;
}

void progressPumpHook()
{
    if (std::this_thread::get_id() != s_progressThread.load(std::memory_order_relaxed))
        return;
    runProgressPump(false);
}

} // namespace

// The client area: paints label and bar and passes Esc on.
class ProgressWindow::Body : public CWnd {
public:
    explicit Body(ProgressWindow& owner) : m_owner(owner) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            m_owner.paintBody(*this);
            return 0;
        }
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
            m_owner.requestStop();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    ProgressWindow& m_owner;
};

ProgressWindow::ProgressWindow() = default;

ProgressWindow::~ProgressWindow()
{
    close();
}

bool ProgressWindow::open(const std::string& caption, CWnd* owner)
{
    if (IsWindow())
        return false;
    std::atomic_ref<int32_t>(m_value).store(0);
    std::atomic_ref<bool>(m_stop).store(false);
    {
        std::lock_guard lock(kel::progressTextMutex());
        m_title[0] = '\0';
        m_text[0] = '\0';
    }
    m_seenChanges = ~uint64_t(0);
    m_shownValue = 0;
    m_shownLabel.clear();
    m_repaints = 0;

    m_disabled.clear();
    for (CWnd* window : CWnd::topLevelWindows())
        if (window->IsWindowEnabled()) {
            window->EnableWindow(false);
            m_disabled.push_back(window);
        }

    CRect area = windowBackend().screenRect();
    if (owner && owner->IsWindow())
        owner->GetWindowRect(&area);
    const int x = area.left + (area.Width() - kProgressWidth) / 2;
    const int y = area.top + (area.Height() - kProgressHeight) / 2;
    if (!CreateEx(0, "KelProgressWindow", caption, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                  CRect(x, y, x + kProgressWidth, y + kProgressHeight), owner, 0)) {
        close();
        return false;
    }
    CRect client;
    GetClientRect(&client);
    m_body = std::make_unique<Body>(*this);
    m_body->Create("KelProgressBody", "", WS_CHILD | WS_VISIBLE, client, this, 1);
    m_body->SetFocus();

    s_openProgress.push_back(this);
    s_progressThread.store(std::this_thread::get_id());
    kel::setProgressPump(&progressPumpHook);
    runProgressPump(true);
    return true;
}

void ProgressWindow::close()
{
    const auto it = std::find(s_openProgress.begin(), s_openProgress.end(), this);
    if (it != s_openProgress.end())
        s_openProgress.erase(it);
    if (s_openProgress.empty())
        s_progressThread.store(std::thread::id());
    if (IsWindow())
        DestroyWindow();
    m_body.reset();
    for (CWnd* window : m_disabled)
        if (CWnd::isLive(window))
            window->EnableWindow(true);
    m_disabled.clear();
}

bool ProgressWindow::stopRequested() const
{
    return std::atomic_ref<bool>(const_cast<bool&>(m_stop)).load();
}

void ProgressWindow::requestStop()
{
    std::atomic_ref<bool>(m_stop).store(true);
}

CWnd& ProgressWindow::body()
{
    return *m_body;
}

CRect ProgressWindow::barRect() const
{
    CRect client;
    if (m_body)
        m_body->GetClientRect(&client);
    return CRect(12, client.Height() - 34, std::max(13, client.Width() - 12), client.Height() - 14);
}

void ProgressWindow::refresh()
{
    const uint64_t changes = kel::progressChangeCount();
    if (changes == m_seenChanges || !IsWindow())
        return;
    m_seenChanges = changes;
    std::string title;
    {
        std::lock_guard lock(kel::progressTextMutex());
        title.assign(m_title, strnlen(m_title, sizeof m_title));
        m_shownLabel.assign(m_text, strnlen(m_text, sizeof m_text));
    }
    m_shownValue = std::clamp<int>(std::atomic_ref<int32_t>(m_value).load(), 0, 1000);
    if (!title.empty() && title != GetWindowText())
        SetWindowText(title);
    ++m_repaints;
    if (m_body) {
        m_body->Invalidate();
        m_body->UpdateWindow();
    }
}

void ProgressWindow::paintBody(CWnd& body)
{
    CPaintDC dc(&body);
    CRect client;
    body.GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(m_shownLabel, CRect(12, 10, client.Width() - 12, client.Height() - 40),
                DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    const CRect bar = barRect();
    dc.FillSolidRect(bar, RGB(255, 255, 255));
    const int filled = bar.Width() * m_shownValue / 1000;
    if (filled > 0)
        dc.FillSolidRect(CRect(bar.left, bar.top, bar.left + filled, bar.bottom), kBarColour);
    dc.frameRect(bar, GetSysColor(COLOR_BTNSHADOW));
}

LRESULT ProgressWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Closing the window asks the operation to stop; the operation closes it.
        requestStop();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            requestStop();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            requestStop();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void pumpProgressWindows()
{
    if (std::this_thread::get_id() == s_progressThread.load(std::memory_order_relaxed))
        runProgressPump(false);
}

void waitPumping(const std::function<bool()>& finished)
{
    while (!finished()) {
        runProgressPump(false);
        if (finished())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool escapePending()
{
    return windowBackend().escapePending();
}

} // namespace kel::ui
