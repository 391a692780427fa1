#include "kelui/TerminalConsole.h"

#include "kelui/ConsoleBreak.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kel::ui {

namespace {

// Console colour bits are blue 1, green 2, red 4; ANSI numbers them red 1, green 2, blue 4.
int ansiColour(unsigned bits)
{
    return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0);
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : m_in(inputFd), m_out(outputFd)
{
}

int TerminalConsole::allocate()
{
    if (m_allocated)
        return EEXIST;
    if (!isatty(m_out))
        return errno ? errno : ENOTTY;
    m_allocated = true;
    return 0;
}

int TerminalConsole::release()
{
    if (m_allocated)
        emit("\x1b[0m");   // the terminal's own colours again
    m_allocated = false;
    return 0;
}

void TerminalConsole::installBreakHandler()
{
    ConsoleBreak::installInterruptHandler();
}

bool TerminalConsole::screenInfo(ConsoleScreenInfo& info) const
{
    if (!m_allocated)
        return false;
    winsize size = {};
    if (ioctl(m_out, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 25;
    }
    info.width = static_cast<int16_t>(size.ws_col);
    info.height = static_cast<int16_t>(size.ws_row);
    info.cursorX = m_cursorX;
    info.cursorY = m_cursorY;
    info.attributes = m_attributes;
    info.maxWindowWidth = info.width;
    info.maxWindowHeight = info.height;
    return true;
}

bool TerminalConsole::setBufferSize(int16_t width, int16_t height)
{
    return m_allocated && width > 0 && height > 0;
}

bool TerminalConsole::setAttributes(uint16_t attributes)
{
    if (!m_allocated)
        return false;
    m_attributes = attributes;
    return emit(sgr(attributes));
}

bool TerminalConsole::setWindowRect(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    return m_allocated && left >= 0 && top >= 0 && left <= right && top <= bottom;
}

bool TerminalConsole::clear()
{
    if (!m_allocated)
        return false;
    m_cursorX = 0;
    m_cursorY = 0;
    // Erasing fills with the current background.
    return emit(sgr(m_attributes) + "\x1b[2J\x1b[H");
}

bool TerminalConsole::setCursor(int16_t x, int16_t y)
{
    if (!m_allocated || x < 0 || y < 0)
        return false;
    m_cursorX = x;
    m_cursorY = y;
    return emit("\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H");
}

void TerminalConsole::setTitle(const std::string& title)
{
    if (!m_allocated)
        return;
    // The title ends at the first control character: it would end the sequence.
    std::string clean;
    for (const char c : title) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            break;
        clean += c;
    }
    m_title = clean;
    emit("\x1b]0;" + clean + "\x07");
}

std::string TerminalConsole::title() const
{
    return m_allocated ? m_title : std::string();
}

void TerminalConsole::write(std::string_view text)
{
    writeAll(m_out, text);
}

int TerminalConsole::readChar()
{
    unsigned char c = 0;
    while (true) {
        const ssize_t n = ::read(m_in, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

int TerminalConsole::readKey()
{
    termios saved = {};
    if (tcgetattr(m_in, &saved) != 0)
        return readChar();
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(m_in, TCSANOW, &raw);
    const int c = readChar();
    tcsetattr(m_in, TCSANOW, &saved);
    return c;
}

std::string TerminalConsole::sgr(uint16_t attributes)
{
    const unsigned foreground = attributes & 0x0F;
    const unsigned background = (attributes >> 4) & 0x0F;
    const int fg = ansiColour(foreground) + ((foreground & 8) ? 90 : 30);
    const int bg = ansiColour(background) + ((background & 8) ? 100 : 40);
    return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

bool TerminalConsole::emit(std::string_view sequence)
{
    return isatty(m_out) && writeAll(m_out, sequence);
}

} // namespace kel::ui
