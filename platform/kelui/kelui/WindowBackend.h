#pragma once
#include "kelui/WinDefs.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMenu;
class CWnd;

namespace kel::canvas {
class Image;
}

namespace kel::ui {

class HeadlessWindows;

// What a file dialog is asked for.
struct FileRequest {
    bool open = true;
    std::string defaultExtension;   // without the dot
    std::string fileName;           // the path shown at the start
    std::string filter;             // "Text (*.txt)|*.txt|All|*.*||"
    DWORD flags = 0;
    CWnd* parent = nullptr;
    std::string title;              // empty: the window's own
    std::string initialFolder;      // empty: the window's own
    int filterIndex = 1;            // from 1: the filter selected at the start
};

// What a colour window is asked for; custom holds the 16 custom colours and takes
// back those the user kept.
struct ColourRequest {
    COLORREF initial = 0;
    bool fullOpen = false;
    std::array<COLORREF, 16> custom{};
    CWnd* parent = nullptr;
};

// What a print window is asked for: the page range it offers (from 1).
struct PrintRequest {
    bool setupOnly = false;
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 1;
    CWnd* parent = nullptr;
};

// The printer the user chose and how it prints: a PDF file when file is not empty,
// otherwise the named printer (empty: the default one).
struct PrinterChoice {
    std::string printer;
    std::string file;
    double pageWidthMm = 210.0;
    double pageHeightMm = 297.0;
    int dotsPerInch = 150;
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
};

struct FileChoice {
    std::string path;
    int filterIndex = 1;            // from 1
};

// A change of the model that a back end mirrors.
enum class Change { Text, Rect, Visible, Enabled, Style, Font, Items, Selection, Check, Scroll, Date, Focus, Capture, Menu, Shape };

// Shows the windows of the widget model: the headless back end keeps them in memory
// and runs modal windows through scripted drivers; the wx back end shows them.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual void created(CWnd& window) = 0;
    virtual void destroyed(CWnd& window) = 0;
    virtual void changed(CWnd& window, Change what) = 0;
    virtual void invalidate(CWnd& window) = 0;
    // Paints the window now when it is invalid.
    virtual void update(CWnd& window) = 0;
    // The picture of a window that paints itself, sized to its client area.
    virtual canvas::Image& surface(CWnd& window) = 0;
    // The picture is complete: show it.
    virtual void present(CWnd& window) = 0;

    // Runs the window modally until endModal; returns the end code.
    virtual int runModal(CWnd& window) = 0;
    virtual void endModal(CWnd& window, int result) = 0;
    virtual void post(std::function<void()> task) = 0;

    virtual CPoint cursorPos() = 0;
    virtual bool keyDown(int virtualKey) = 0;
    virtual CRect screenRect() = 0;
    virtual int setCursor(int cursor) = 0;

    // True when no toolkit gives the standard controls their behaviour, so that the
    // model's default window procedure does (text typed into edits, button clicks).
    virtual bool emulatesControls() const { return false; }

    // While the UI thread works: handles what is pending for the window's picture and
    // the window's own input only (null: pictures only); runs no posted task, timer or
    // other window's input.
    virtual void pumpFor(CWnd* window) = 0;
    // Whether Esc was pressed since the last time it was asked; takes that key press
    // and nothing else.
    virtual bool escapePending() = 0;
    // Shows a pop-up menu at a screen point until the user chooses or dismisses it;
    // the command chosen, 0 for none.
    virtual UINT trackPopup(CMenu& menu, CPoint at, CWnd* owner) = 0;
    // Timers of windows: WM_TIMER (wParam the id) every period ms until killed.
    virtual void setTimer(CWnd& window, uintptr_t id, UINT period) = 0;
    virtual void killTimer(CWnd& window, uintptr_t id) = 0;
    // WM_MOUSELEAVE, once, when the pointer leaves the window; false cancels.
    virtual void trackMouseLeave(CWnd& window, bool track) = 0;

    // Docking frames: the toolkit may place the panes itself. The frame's panes, view,
    // ribbon or status bar changed places in the model; the toolkit's arrangement of
    // them (sizes included) as text, and that arrangement put back (false when the text
    // cannot be used). The headless back end leaves the places to the model.
    virtual bool placesPanes() const { return false; }
    virtual void paneLayoutChanged(CWnd& /*frame*/) {}
    virtual std::string savePaneArrangement(CWnd& /*frame*/) { return {}; }
    virtual bool loadPaneArrangement(CWnd& /*frame*/, const std::string& /*text*/) { return true; }

    // Printing: the print window (none when cancelled); a finished document's pages,
    // pictures of the whole sheet, sent to the chosen printer or file; the pages shown
    // in a preview window, which keeps its own copy of them. False when nothing was
    // printed or shown.
    virtual std::optional<PrinterChoice> choosePrinter(PrintRequest& /*request*/) { return std::nullopt; }
    virtual bool printPages(const PrinterChoice& /*printer*/, const std::string& /*document*/,
                            const std::vector<const canvas::Image*>& /*pages*/)
    {
        return false;
    }
    virtual bool previewPages(const PrinterChoice& /*printer*/, const std::string& /*document*/,
                              const std::vector<const canvas::Image*>& /*pages*/, CWnd* /*parent*/)
    {
        return false;
    }

    // Blends a window in or out over the time (ms) where the toolkit can; the window
    // shows before and hides after. The headless back end does nothing.
    virtual void fade(CWnd& /*window*/, unsigned /*milliseconds*/, bool /*in*/) {}

    virtual std::optional<FileChoice> chooseFile(const FileRequest& request) = 0;
    virtual std::optional<LOGFONTW> chooseFont(const LOGFONTW& font, CWnd* parent) = 0;
    virtual std::optional<COLORREF> chooseColour(ColourRequest& request) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title, const std::string& folder,
                                                     CWnd* owner) = 0;
};

WindowBackend& windowBackend();
// Null restores the headless back end.
void setWindowBackend(std::shared_ptr<WindowBackend> backend);
HeadlessWindows& headlessWindows();

} // namespace kel::ui
