#include "kelui/HeadlessWindows.h"

#include "kelui/CButton.h"
#include "kelui/CMenu.h"
#include "kelui/CWnd.h"
#include "kelui/InstalledBackend.h"
#include "kelui/KeyDelivery.h"

#include "kelcanvas/Image.h"

#include <cstdio>

namespace kel::ui {

HeadlessWindows::HeadlessWindows() = default;
HeadlessWindows::~HeadlessWindows() = default;

void HeadlessWindows::expectModal(Driver driver)
{
    m_drivers.push_back(std::move(driver));
}

void HeadlessWindows::expectPopup(MenuChooser chooser)
{
    m_popups.push_back(std::move(chooser));
}

void HeadlessWindows::expectMenuChoice(UINT id)
{
    expectPopup([id](CMenu&) { return id; });
}

UINT HeadlessWindows::trackPopup(CMenu& menu, CPoint, CWnd*)
{
    if (m_popups.empty()) {
        fail("a pop-up menu opened that no test expected");
        return 0;
    }
    MenuChooser chooser = std::move(m_popups.front());
    m_popups.pop_front();
    const UINT chosen = chooser(menu);
    if (chosen == 0)
        return 0;
    const CMenu::Item* item = menu.findCommand(chosen);
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) {
        fail("menu command " + std::to_string(chosen) + (item ? " is disabled" : " is not in the menu"));
        return 0;
    }
    return chosen;
}

void HeadlessWindows::setTimer(CWnd& window, uintptr_t id, UINT period)
{
    m_timers[{&window, id}] = Timer{period, m_clock + period};
}

void HeadlessWindows::killTimer(CWnd& window, uintptr_t id)
{
    m_timers.erase({&window, id});
}

void HeadlessWindows::advanceClock(unsigned ms)
{
    const uint64_t end = m_clock + ms;
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_timers.end())
            break;
        m_clock = next->second.due;
        next->second.due += std::max<UINT>(next->second.period, 1);
        CWnd* window = const_cast<CWnd*>(next->first.first);
        const uintptr_t id = next->first.second;
        if (CWnd::isLive(window))
            deliverMessage(*window, WM_TIMER, id, static_cast<LPARAM>(m_clock));
        pump();
    }
    m_clock = end;
}

void HeadlessWindows::trackMouseLeave(CWnd& window, bool track)
{
    if (track)
        m_leaveTracked.insert(&window);
    else
        m_leaveTracked.erase(&window);
}

void HeadlessWindows::expectFile(std::optional<FileChoice> choice)
{
    m_files.push_back(std::move(choice));
}

void HeadlessWindows::expectFont(std::optional<LOGFONTW> font)
{
    m_fonts.push_back(std::move(font));
}

void HeadlessWindows::expectColour(std::optional<COLORREF> colour, std::optional<std::array<COLORREF, 16>> keep)
{
    m_colours.emplace_back(colour, keep);
}

std::optional<COLORREF> HeadlessWindows::chooseColour(ColourRequest& request)
{
    m_colourRequests.push_back(request);
    if (m_colours.empty()) {
        fail("a colour window opened that no test expected");
        return std::nullopt;
    }
    auto [colour, keep] = m_colours.front();
    m_colours.pop_front();
    if (keep)
        request.custom = *keep;
    return colour;
}

void HeadlessWindows::expectPrinter(std::optional<PrinterChoice> printer)
{
    m_printers.push_back(std::move(printer));
}

std::optional<PrinterChoice> HeadlessWindows::choosePrinter(PrintRequest& request)
{
    m_printRequests.push_back(request);
    if (m_printers.empty()) {
        fail("a print window opened that no test expected");
        return std::nullopt;
    }
    auto printer = std::move(m_printers.front());
    m_printers.pop_front();
    return printer;
}

bool HeadlessWindows::recordJob(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                                bool preview)
{
    PrintJob job{printer, document, static_cast<int>(pages.size()), preview, false};
    if (!printer.file.empty())
        job.written = canvas::Image::writePdf(pages, printer.file, printer.pageWidthMm * 72.0 / 25.4, printer.pageHeightMm * 72.0 / 25.4);
    m_printJobs.push_back(job);
    return printer.file.empty() || job.written;
}

bool HeadlessWindows::printPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages)
{
    return recordJob(printer, document, pages, false);
}

bool HeadlessWindows::previewPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                                   CWnd*)
{
    return recordJob(printer, document, pages, true);
}

void HeadlessWindows::expectFolder(std::optional<std::string> folder)
{
    m_folders.push_back(std::move(folder));
}

void HeadlessWindows::setFailureHandler(FailureHandler handler)
{
    m_onFailure = std::move(handler);
}

void HeadlessWindows::reset()
{
    // Posted work still runs: it may release objects that wait for it.
    while (!m_posted.empty()) {
        auto task = std::move(m_posted.front());
        m_posted.pop_front();
        task();
    }
    m_drivers.clear();
    m_popups.clear();
    m_files.clear();
    m_fonts.clear();
    m_colours.clear();
    m_colourRequests.clear();
    m_printers.clear();
    m_printRequests.clear();
    m_printJobs.clear();
    m_folders.clear();
    m_fileRequests.clear();
    m_folderTitles.clear();
    m_folderStarts.clear();
    m_failures.clear();
    m_posted.clear();
    m_keys.clear();
    m_escapes = 0;
    m_leftDown = false;
    m_timers.clear();
    m_clock = 0;
    m_leaveTracked.clear();
}

void HeadlessWindows::fail(const std::string& message)
{
    m_failures.push_back(message);
    if (m_onFailure)
        m_onFailure(message);
    else
        std::fprintf(stderr, "headless windows: %s\n", message.c_str());
}

void HeadlessWindows::created(CWnd& window)
{
    m_pictures[&window].dirty = true;
}

void HeadlessWindows::destroyed(CWnd& window)
{
    m_pictures.erase(&window);
    m_leaveTracked.erase(&window);
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == &window ? m_timers.erase(it) : std::next(it);
}

void HeadlessWindows::changed(CWnd& window, Change what)
{
    if (what == Change::Rect || what == Change::Visible)
        m_pictures[&window].dirty = true;
}

void HeadlessWindows::invalidate(CWnd& window)
{
    m_pictures[&window].dirty = true;
}

void HeadlessWindows::update(CWnd& window)
{
    auto it = m_pictures.find(&window);
    if (it == m_pictures.end() || !it->second.dirty || !window.IsWindowVisible())
        return;
    it->second.dirty = false;
    window.SendMessage(WM_PAINT);
}

canvas::Image& HeadlessWindows::surface(CWnd& window)
{
    CRect client;
    window.GetClientRect(&client);
    Picture& picture = m_pictures[&window];
    if (!picture.image || picture.image->width() != client.Width() || picture.image->height() != client.Height())
        picture.image = std::make_unique<canvas::Image>(client.Width(), client.Height());
    return *picture.image;
}

void HeadlessWindows::present(CWnd& window)
{
    m_pictures[&window].dirty = false;
}

const canvas::Image* HeadlessWindows::picture(const CWnd& window) const
{
    const auto it = m_pictures.find(&window);
    return it == m_pictures.end() ? nullptr : it->second.image.get();
}

void HeadlessWindows::paintAll()
{
    // Painting may invalidate others; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        std::vector<CWnd*> dirty;
        for (auto& [window, picture] : m_pictures)
            if (picture.dirty && CWnd::isLive(window) && window->IsWindowVisible())
                dirty.push_back(const_cast<CWnd*>(window));
        if (dirty.empty())
            return;
        for (CWnd* window : dirty)
            if (CWnd::isLive(window))
                update(*window);
    }
}

int HeadlessWindows::runModal(CWnd& window)
{
    m_modal.push_back(&window);
    int result = IDCANCEL;
    const bool driven = !m_drivers.empty();
    if (!driven) {
        fail("a modal window \"" + window.GetWindowText() + "\" opened that no test expected");
    } else {
        Driver driver = std::move(m_drivers.front());
        m_drivers.pop_front();
        paintAll();
        driver(window);
        pump();
    }
    const auto ended = m_ended.find(&window);
    if (ended != m_ended.end()) {
        result = ended->second;
        m_ended.erase(ended);
    } else if (driven) {
        fail("the modal window \"" + window.GetWindowText() + "\" was left open");
    }
    m_modal.pop_back();
    return result;
}

void HeadlessWindows::endModal(CWnd& window, int result)
{
    for (CWnd* modal : m_modal)
        if (modal == &window)
            m_ended[&window] = result;
}

void HeadlessWindows::post(std::function<void()> task)
{
    m_posted.push_back(std::move(task));
}

void HeadlessWindows::pump()
{
    while (!m_posted.empty()) {
        auto task = std::move(m_posted.front());
        m_posted.pop_front();
        task();
    }
    paintAll();
}

int HeadlessWindows::setCursor(int cursor)
{
    const int previous = m_cursor;
    m_cursor = cursor;
    return previous;
}

void HeadlessWindows::setKeyDown(int virtualKey, bool down)
{
    if (down)
        m_keys.insert(virtualKey);
    else
        m_keys.erase(virtualKey);
}

void HeadlessWindows::injectEscape()
{
    m_escapes.fetch_add(1);
}

bool HeadlessWindows::escapePending()
{
    int pending = m_escapes.load();
    while (pending > 0)
        if (m_escapes.compare_exchange_weak(pending, pending - 1))
            return true;
    return false;
}

void HeadlessWindows::pumpFor(CWnd* window)
{
    if (window && CWnd::isLive(window))
        while (escapePending() && CWnd::isLive(window))
            window->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    if (!window || !CWnd::isLive(window))
        return;
    std::vector<CWnd*> windows{window};
    for (size_t i = 0; i < windows.size(); ++i)
        for (CWnd* child : windows[i]->children())
            windows.push_back(child);
    for (CWnd* w : windows)
        if (CWnd::isLive(w))
            update(*w);
}

void HeadlessWindows::setCursorPos(CPoint screenPoint)
{
    m_cursorPos = screenPoint;
}

CWnd* HeadlessWindows::target(CWnd& window)
{
    CWnd* capture = CWnd::GetCapture();
    return capture ? capture : &window;
}

void HeadlessWindows::mouse(CWnd& window, UINT message, CPoint point, WPARAM wParam)
{
    paintAll();
    CPoint screen = point;
    window.ClientToScreen(&screen);
    m_cursorPos = screen;
    CWnd* to = target(window);
    // Windows that asked for it learn that the pointer left them.
    const std::vector<CWnd*> tracked(m_leaveTracked.begin(), m_leaveTracked.end());
    for (CWnd* w : tracked) {
        CRect area;
        if (CWnd::isLive(w))
            w->GetWindowRect(&area);
        // Over a child counts as left, as on Windows.
        if (w == to && area.PtInRect(screen))
            continue;
        m_leaveTracked.erase(w);
        if (CWnd::isLive(w))
            deliverMessage(*w, WM_MOUSELEAVE, 0, 0);
    }
    if (!CWnd::isLive(to))
        return;
    CPoint local = screen;
    to->ScreenToClient(&local);
    deliverMessage(*to, message, wParam, MAKELPARAM(local.x, local.y));
    pump();
}

void HeadlessWindows::press(CWnd& window, CPoint point)
{
    m_leftDown = true;
    mouse(window, WM_LBUTTONDOWN, point, 1);
}

void HeadlessWindows::release(CWnd& window, CPoint point)
{
    m_leftDown = false;
    mouse(window, WM_LBUTTONUP, point);
}

void HeadlessWindows::move(CWnd& window, CPoint point)
{
    // The left button's state goes with the move (MK_LBUTTON), as it does on Windows.
    mouse(window, WM_MOUSEMOVE, point, m_leftDown ? 1 : 0);
}

void HeadlessWindows::click(CWnd& window, CPoint point)
{
    press(window, point);
    if (CWnd::isLive(&window))
        release(window, point);
}

void HeadlessWindows::doubleClick(CWnd& window, CPoint point)
{
    click(window, point);
    if (CWnd::isLive(&window))
        mouse(window, WM_LBUTTONDBLCLK, point, 1);
    if (CWnd::isLive(&window))
        release(window, point);
}

void HeadlessWindows::rightClick(CWnd& window, CPoint point)
{
    mouse(window, WM_RBUTTONDOWN, point, 2);
    if (CWnd::isLive(&window))
        mouse(window, WM_RBUTTONUP, point);
}

void HeadlessWindows::wheel(CWnd& window, int delta)
{
    paintAll();
    deliverMessage(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    pump();
}

void HeadlessWindows::keyPress(int virtualKey)
{
    paintAll();
    CWnd* focus = CWnd::GetFocus();
    if (!focus)
        return;
    deliverMessage(*focus, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
    pump();
    const bool character = virtualKey == VK_TAB || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE
                           || virtualKey == VK_BACK || virtualKey == VK_SPACE;
    if (character) {
        if (CWnd* now = CWnd::GetFocus())
            deliverMessage(*now, WM_CHAR, static_cast<WPARAM>(virtualKey), 0);
        pump();
    }
}

void HeadlessWindows::type(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 character at a time.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (CWnd* focus = CWnd::GetFocus())
            deliverMessage(*focus, WM_CHAR, static_cast<WPARAM>(c), 0);
        pump();
    }
}

void HeadlessWindows::clickButton(CWnd& dialog, int id)
{
    CWnd* button = nullptr;
    // Buttons may sit in child dialogs (pages) too.
    std::vector<CWnd*> queue{&dialog};
    while (!queue.empty() && !button) {
        CWnd* w = queue.front();
        queue.erase(queue.begin());
        if (CWnd* item = w->GetDlgItem(id); item && item->className() == "BUTTON")
            button = item;
        for (CWnd* child : w->children())
            queue.push_back(child);
    }
    if (!button) {
        fail("no button " + std::to_string(id) + " in \"" + dialog.GetWindowText() + "\"");
        return;
    }
    if (!button->IsWindowVisible() || !button->IsWindowEnabled()) {
        fail("button " + std::to_string(id) + " cannot be clicked: hidden or disabled");
        return;
    }
    // A click takes the focus first, as a real click does.
    button->SetFocus();
    pump();
    if (CWnd::isLive(button))
        deliverMessage(*button, WM_LBUTTONUP, 0, 0);
    pump();
}

CWnd* HeadlessWindows::find(CWnd& root, const std::string& className, const std::string& text)
{
    if (root.className() == className && (text.empty() || root.GetWindowText() == text))
        return &root;
    for (CWnd* child : root.children())
        if (CWnd* found = find(*child, className, text))
            return found;
    return nullptr;
}

std::optional<FileChoice> HeadlessWindows::chooseFile(const FileRequest& request)
{
    m_fileRequests.push_back(request);
    if (m_files.empty()) {
        fail("a file window opened that no test expected");
        return std::nullopt;
    }
    auto choice = std::move(m_files.front());
    m_files.pop_front();
    return choice;
}

std::optional<LOGFONTW> HeadlessWindows::chooseFont(const LOGFONTW&, CWnd*)
{
    if (m_fonts.empty()) {
        fail("a font window opened that no test expected");
        return std::nullopt;
    }
    auto font = std::move(m_fonts.front());
    m_fonts.pop_front();
    return font;
}

std::optional<std::string> HeadlessWindows::chooseFolder(const std::string& title, const std::string& folder, CWnd*)
{
    m_folderTitles.push_back(title);
    m_folderStarts.push_back(folder);
    if (m_folders.empty()) {
        fail("a folder window opened that no test expected");
        return std::nullopt;
    }
    auto choice = std::move(m_folders.front());
    m_folders.pop_front();
    return choice;
}

namespace {

InstalledBackend<WindowBackend, HeadlessWindows>& windowBackends()
{
    static InstalledBackend<WindowBackend, HeadlessWindows> slot;
    return slot;
}

} // namespace

WindowBackend& windowBackend()
{
    return *windowBackends().current();
}

void setWindowBackend(std::shared_ptr<WindowBackend> backend)
{
    windowBackends().install(std::move(backend));
}

HeadlessWindows& headlessWindows()
{
    return windowBackends().headless();
}

} // namespace kel::ui
