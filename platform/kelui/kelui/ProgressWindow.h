#pragma once
#include "kelui/CWnd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace kel::ui {

// The window that shows a progress record while a long operation runs: a caption (the
// record's title), a label (its text) and a bar over 0..1000 (its value). The record
// is aimed at the window's own variables (valueTarget() and the rest). Every window
// lives on the UI thread; while one is open, the record's setters and its stop-flag
// reads run a pump on the UI thread, at most every 20 ms, that repaints the window,
// takes its input only and turns Esc into the stop flag. The other windows are
// disabled while it is open, so no command re-enters.
class ProgressWindow : public CWnd {
public:
    static constexpr int kPumpIntervalMs = 20;

    ProgressWindow();
    ~ProgressWindow() override;

    // Shows the window over the owner and disables every other window.
    bool open(const std::string& caption, CWnd* owner = nullptr);
    // Enables again what open() disabled and destroys the window.
    void close();
    bool isOpen() const { return IsWindow(); }

    // Where a record writes and reads (KelProgress::setProgressPtr).
    int32_t* valueTarget() { return &m_value; }
    char* titleTarget() { return m_title; }
    char* textTarget() { return m_text; }
    bool* stopTarget() { return &m_stop; }

    // What the window shows now.
    int shownValue() const { return m_shownValue; }
    std::string shownLabel() const { return m_shownLabel; }
    bool stopRequested() const;
    void requestStop();
    // How many times the pump brought the window up to date.
    int repaints() const { return m_repaints; }
    // The bar's rectangle in the client area of the body.
    CRect barRect() const;
    CWnd& body();

    // Brings the window up to date with its record when the record changed.
    void refresh();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Body;
    void paintBody(CWnd& body);

    alignas(8) int32_t m_value = 0;
    char m_title[100] = {};
    char m_text[100] = {};
    alignas(8) bool m_stop = false;
    std::unique_ptr<Body> m_body;
    std::vector<CWnd*> m_disabled;
    uint64_t m_seenChanges = ~uint64_t(0);
    int m_shownValue = 0;
    std::string m_shownLabel;
    int m_repaints = 0;
};

// Runs the pump now when the calling thread is the UI thread and the last run is
// at least 20 ms ago.
void pumpProgressWindows();

// Waits on the UI thread for work on other threads, pumping the open progress window
// (or just painting when none is open) meanwhile.
void waitPumping(const std::function<bool()>& finished);
template <class T>
T waitPumping(std::future<T>& future)
{
    waitPumping([&future] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    return future.get();
}

// Whether Esc was pressed since the last call; for loops on the UI thread that poll
// Esc without a progress window. Takes that key press and no other input.
bool escapePending();

} // namespace kel::ui
