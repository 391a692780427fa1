#pragma once
#include "kelui/WindowBackend.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kel::ui {

// The back end without windows. The model is the whole truth: windows paint into
// pictures held here, posted messages wait for pump(), and each modal window is
// handed to the next scripted driver, which plays the user: it sets controls, clicks
// and types through the input operations below, and closes the window. A modal
// window with no driver, or left open by its driver, is a failure and ends with
// IDCANCEL; so is a common dialog that nobody scripted.
class HeadlessWindows : public WindowBackend {
public:
    using Driver = std::function<void(CWnd& window)>;
    using FailureHandler = std::function<void(const std::string& message)>;

    HeadlessWindows();
    ~HeadlessWindows() override;

    // ---- Script ---------------------------------------------------------------------------
    void expectModal(Driver driver);
    // The next pop-up menu is answered by the chooser (0: dismissed); a choice that is
    // not an enabled command of the menu fails the test.
    using MenuChooser = std::function<UINT(CMenu& menu)>;
    void expectPopup(MenuChooser chooser);
    void expectMenuChoice(UINT id);
    size_t pendingPopups() const { return m_popups.size(); }
    // The next file, font or folder window answers this; none is a cancel.
    void expectFile(std::optional<FileChoice> choice);
    void expectFont(std::optional<LOGFONTW> font);
    void expectFolder(std::optional<std::string> folder);
    // The next colour window answers the colour; keep, when given, replaces the
    // custom colours as a user who edited them would.
    void expectColour(std::optional<COLORREF> colour, std::optional<std::array<COLORREF, 16>> keep = std::nullopt);
    const std::vector<ColourRequest>& colourRequests() const { return m_colourRequests; }
    // The next print window answers this printer; none is a cancel.
    void expectPrinter(std::optional<PrinterChoice> printer);
    const std::vector<PrintRequest>& printRequests() const { return m_printRequests; }
    // A document printed or previewed: its pages go to the printer's file as a PDF
    // when it names one.
    struct PrintJob {
        PrinterChoice printer;
        std::string document;
        int pages = 0;
        bool preview = false;
        bool written = false;
    };
    const std::vector<PrintJob>& printJobs() const { return m_printJobs; }
    size_t pendingDrivers() const { return m_drivers.size(); }
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }
    const std::vector<std::string>& folderTitles() const { return m_folderTitles; }
    const std::vector<std::string>& folderStarts() const { return m_folderStarts; }
    const std::vector<std::string>& failures() const { return m_failures; }
    void setFailureHandler(FailureHandler handler);
    void reset();

    // ---- The user's input -------------------------------------------------------------------
    void setKeyDown(int virtualKey, bool down);
    // Esc pressed by the user while the UI thread works; safe from any thread. The
    // next pump of a progress window, or the next escapePending(), takes it.
    void injectEscape();
    void setCursorPos(CPoint screenPoint);
    // A press and a release at a point of the window's client area (the mouse moves
    // there first); the capture window, when there is one, receives them.
    void click(CWnd& window, CPoint point);
    void press(CWnd& window, CPoint point);
    void release(CWnd& window, CPoint point);
    void move(CWnd& window, CPoint point);
    void doubleClick(CWnd& window, CPoint point);
    // A press and a release of the right button.
    void rightClick(CWnd& window, CPoint point);
    void wheel(CWnd& window, int delta);
    // A key pressed on the focused window: WM_KEYDOWN, and WM_CHAR for the keys that
    // give a character (Tab, Enter, Escape, Backspace, Space).
    void keyPress(int virtualKey);
    // Characters typed into the focused window.
    void type(const std::string& text);
    // A click on the dialog's button or check box id.
    void clickButton(CWnd& dialog, int id);
    // The first window under root (root included) whose class and, when given, text match.
    static CWnd* find(CWnd& root, const std::string& className, const std::string& text = {});

    // The virtual clock of timers: moves it on by ms, delivering WM_TIMER to every
    // timer that comes due on the way, in time order.
    void advanceClock(unsigned ms);
    uint64_t clockMs() const { return m_clock; }
    size_t timerCount() const { return m_timers.size(); }

    // Runs posted messages until none is left.
    void pump();
    // Paints every visible window that is invalid.
    void paintAll();
    // The last picture of a window; null when it never painted.
    const canvas::Image* picture(const CWnd& window) const;
    int cursor() const { return m_cursor; }
    // The modal windows now running, innermost last.
    const std::vector<CWnd*>& modalStack() const { return m_modal; }

    // ---- WindowBackend ------------------------------------------------------------------------
    void created(CWnd& window) override;
    void destroyed(CWnd& window) override;
    void changed(CWnd& window, Change what) override;
    void invalidate(CWnd& window) override;
    void update(CWnd& window) override;
    canvas::Image& surface(CWnd& window) override;
    void present(CWnd& window) override;
    int runModal(CWnd& window) override;
    void endModal(CWnd& window, int result) override;
    void post(std::function<void()> task) override;
    CPoint cursorPos() override { return m_cursorPos; }
    bool keyDown(int virtualKey) override { return m_keys.count(virtualKey) > 0; }
    CRect screenRect() override { return CRect(0, 0, 1600, 1000); }
    int setCursor(int cursor) override;
    bool emulatesControls() const override { return true; }
    void pumpFor(CWnd* window) override;
    bool escapePending() override;
    UINT trackPopup(CMenu& menu, CPoint at, CWnd* owner) override;
    void setTimer(CWnd& window, uintptr_t id, UINT period) override;
    void killTimer(CWnd& window, uintptr_t id) override;
    void trackMouseLeave(CWnd& window, bool track) override;
    std::optional<FileChoice> chooseFile(const FileRequest& request) override;
    std::optional<LOGFONTW> chooseFont(const LOGFONTW& font, CWnd* parent) override;
    std::optional<COLORREF> chooseColour(ColourRequest& request) override;
    std::optional<PrinterChoice> choosePrinter(PrintRequest& request) override;
    bool printPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages) override;
    bool previewPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                      CWnd* parent) override;
    std::optional<std::string> chooseFolder(const std::string& title, const std::string& folder, CWnd* owner) override;

private:
    struct Picture {
        std::unique_ptr<canvas::Image> image;
        bool dirty = true;
    };
    void fail(const std::string& message);
    CWnd* target(CWnd& window);
    void mouse(CWnd& window, UINT message, CPoint point, WPARAM wParam = 0);

    std::deque<Driver> m_drivers;
    std::deque<MenuChooser> m_popups;
    std::deque<std::optional<FileChoice>> m_files;
    std::deque<std::optional<LOGFONTW>> m_fonts;
    std::deque<std::pair<std::optional<COLORREF>, std::optional<std::array<COLORREF, 16>>>> m_colours;
    std::vector<ColourRequest> m_colourRequests;
    std::deque<std::optional<PrinterChoice>> m_printers;
    std::vector<PrintRequest> m_printRequests;
    std::vector<PrintJob> m_printJobs;
    bool recordJob(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages, bool preview);
    std::deque<std::optional<std::string>> m_folders;
    std::vector<FileRequest> m_fileRequests;
    std::vector<std::string> m_folderTitles;
    std::vector<std::string> m_folderStarts;
    std::vector<std::string> m_failures;
    FailureHandler m_onFailure;
    std::deque<std::function<void()>> m_posted;
    std::map<const CWnd*, Picture> m_pictures;
    std::map<const CWnd*, int> m_ended;
    std::vector<CWnd*> m_modal;
    std::set<int> m_keys;
    CPoint m_cursorPos;
    int m_cursor = 32512;
    std::atomic<int> m_escapes{0};
    struct Timer {
        UINT period = 0;
        uint64_t due = 0;
    };
    std::map<std::pair<const CWnd*, uintptr_t>, Timer> m_timers;
    uint64_t m_clock = 0;
    std::set<CWnd*> m_leaveTracked;
    bool m_leftDown = false;
};

} // namespace kel::ui
