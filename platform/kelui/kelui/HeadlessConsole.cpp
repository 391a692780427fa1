#include "kelui/HeadlessConsole.h"

#include "kelui/ConsoleBreak.h"

#include <cerrno>

namespace kel::ui {

HeadlessConsole::HeadlessConsole()
{
    reset();
}

int HeadlessConsole::allocate()
{
    if (m_allocated)
        return EEXIST;
    if (m_allocationError != 0)
        return m_allocationError;
    m_allocated = true;
    return 0;
}

int HeadlessConsole::release()
{
    m_allocated = false;
    m_breakHandler = false;
    return 0;
}

void HeadlessConsole::installBreakHandler()
{
    m_breakHandler = true;
}

bool HeadlessConsole::screenInfo(ConsoleScreenInfo& info) const
{
    if (!m_allocated)
        return false;
    info = m_screen;
    return true;
}

bool HeadlessConsole::setBufferSize(int16_t width, int16_t height)
{
    if (!m_allocated || width <= 0 || height <= 0)
        return false;
    m_screen.width = width;
    m_screen.height = height;
    if (m_screen.cursorX >= width)
        m_screen.cursorX = static_cast<int16_t>(width - 1);
    if (m_screen.cursorY >= height)
        m_screen.cursorY = static_cast<int16_t>(height - 1);
    return true;
}

bool HeadlessConsole::setAttributes(uint16_t attributes)
{
    if (!m_allocated)
        return false;
    m_screen.attributes = attributes;
    return true;
}

bool HeadlessConsole::setWindowRect(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (!m_allocated || left < 0 || top < 0 || left > right || top > bottom)
        return false;
    m_window = {left, top, right, bottom};
    return true;
}

bool HeadlessConsole::clear()
{
    if (!m_allocated)
        return false;
    m_screen.cursorX = 0;
    m_screen.cursorY = 0;
    m_clearedAt = m_output.size();
    ++m_clears;
    return true;
}

bool HeadlessConsole::setCursor(int16_t x, int16_t y)
{
    if (!m_allocated || x < 0 || y < 0 || x >= m_screen.width || y >= m_screen.height)
        return false;
    m_screen.cursorX = x;
    m_screen.cursorY = y;
    return true;
}

void HeadlessConsole::setTitle(const std::string& title)
{
    if (m_allocated)
        m_title = title;
}

std::string HeadlessConsole::title() const
{
    return m_allocated ? m_title : std::string();
}

bool HeadlessConsole::hasWindow() const
{
    return m_allocated;
}

void HeadlessConsole::show(int showState)
{
    if (m_allocated)
        m_showState = showState;
}

void HeadlessConsole::removeCloseCommand()
{
    if (m_allocated)
        m_closeRemoved = true;
}

void HeadlessConsole::write(std::string_view text)
{
    if (text.empty())
        return;
    m_output.append(text);
    m_writes.push_back({std::string(text), m_screen.attributes});
    auto& x = m_screen.cursorX;
    auto& y = m_screen.cursorY;
    const auto newLine = [&] {
        x = 0;
        if (y + 1 < m_screen.height)
            ++y;   // at the last row the buffer scrolls
    };
    for (const char c : text) {
        if (c == '\n')
            newLine();
        else if (c == '\r')
            x = 0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++x >= m_screen.width)
            newLine();   // a UTF-8 continuation byte takes no cell of its own
    }
}

int HeadlessConsole::readChar()
{
    if (m_inputPos >= m_input.size())
        return -1;
    return static_cast<unsigned char>(m_input[m_inputPos++]);
}

int HeadlessConsole::readKey()
{
    return readChar();
}

void HeadlessConsole::feedInput(std::string_view text)
{
    m_input.append(text);
}

bool HeadlessConsole::pressCtrlC()
{
    if (!m_allocated || !m_breakHandler)
        return false;
    ConsoleBreak::request();
    return true;
}

std::string HeadlessConsole::shownText() const
{
    return m_output.substr(m_clearedAt);
}

std::vector<std::string> HeadlessConsole::lines() const
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start < m_output.size()) {
        size_t end = m_output.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = m_output.size();
        std::string line = m_output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(std::move(line));
        start = end + 1;
    }
    return result;
}

void HeadlessConsole::reset()
{
    m_screen = Initial;
    m_window = InitialWindow;
    m_allocated = false;
    m_allocationError = 0;
    m_breakHandler = false;
    m_title.clear();
    m_showState = 1;
    m_closeRemoved = false;
    m_clears = 0;
    m_output.clear();
    m_clearedAt = 0;
    m_writes.clear();
    m_input.clear();
    m_inputPos = 0;
}

} // namespace kel::ui
