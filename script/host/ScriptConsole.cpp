#include "host/ScriptConsole.h"

#include "kelui/ConsoleBreak.h"
#include "kelui/ConsoleDevice.h"

ScriptConsole& ScriptConsole::instance()
{
    static ScriptConsole console;
    return console;
}

ScriptConsole::ScriptConsole()
    : m_device(kel::ui::ConsoleDevice::current())
{
}

ScriptConsole::~ScriptConsole()
{
    close();
}

int ScriptConsole::open()
{
    if (m_consoleAllocated)
        return 0;
    // The device in force now serves this console until it is closed.
    m_device = kel::ui::ConsoleDevice::current();
    const int error = m_device->allocate();
    if (error != 0) {
        m_consoleAllocated = false;
        m_lastError = error;
        return 0;
    }
    m_consoleAllocated = true;
    kel::ui::ConsoleScreenInfo screen;
    if (m_device->screenInfo(screen)) {
        m_height = screen.height;
        m_width = screen.width;
        m_maxWindowHeight = screen.maxWindowHeight;
        m_attributes = screen.attributes;
    }
    m_lastError = 0;
    m_device->installBreakHandler();
    return 1;
}

void ScriptConsole::close()
{
    if (!m_consoleAllocated)
        return;
    const int error = m_device->release();
    if (error == 0)
        m_consoleAllocated = false;
    else
        m_lastError = error;
}

void ScriptConsole::attach()
{
    if (!m_consoleAllocated)
        open();
    applySettings(BufferHeight | BufferWidth | Attributes | MaxWindowHeight);
    m_attached = 1;
}

bool ScriptConsole::clear()
{
    if (!m_consoleAllocated)
        return false;
    return m_device->clear();
}

bool ScriptConsole::findWindow() const
{
    return m_device->hasWindow();
}

void ScriptConsole::removeCloseCommand()
{
    if (findWindow())
        m_device->removeCloseCommand();
}

void ScriptConsole::setTitle(const std::string& title)
{
    m_device->setTitle(title);
}

void ScriptConsole::show(int showState)
{
    if (findWindow())
        m_device->show(showState);
}

int ScriptConsole::info(int kind) const
{
    if (!m_consoleAllocated)
        return 0;
    kel::ui::ConsoleScreenInfo screen;
    if (!m_device->screenInfo(screen))
        return 0;
    switch (kind) {
    case BufferHeight: return screen.height;
    case BufferWidth: return screen.width;
    case Attributes: return screen.attributes;
    case MaxWindowHeight: return screen.maxWindowHeight;
    default: return 0;
    }
}

int ScriptConsole::applySettings(int bits)
{
    if (!m_consoleAllocated)
        return 0;
    kel::ui::ConsoleScreenInfo screen;
    m_device->screenInfo(screen);
    if (bits & (BufferHeight | BufferWidth))
        m_device->setBufferSize(m_width != 0 ? m_width : screen.width,
                                m_height != 0 ? m_height : screen.height);
    if ((bits & Attributes) && m_attributes != 0)
        m_device->setAttributes(m_attributes);
    if (bits & MaxWindowHeight)
        m_device->setWindowRect(0, 0, m_width != 0 ? m_width : screen.maxWindowWidth,
                                m_maxWindowHeight != 0 ? m_maxWindowHeight : screen.maxWindowHeight);
    return 1;
}

void ScriptConsole::setCursor(int x, int y)
{
    m_device->setCursor(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

uint16_t ScriptConsole::currentAttributes() const
{
    kel::ui::ConsoleScreenInfo screen;
    return m_device->screenInfo(screen) ? screen.attributes : 0;
}

void ScriptConsole::setAttributes(uint16_t attributes)
{
    m_device->setAttributes(attributes);
}

void ScriptConsole::setForegroundColour(int colour)
{
    setAttributes(static_cast<uint16_t>(colour | (currentAttributes() & 0xF8)));
}

void ScriptConsole::setBackgroundColour(int colour)
{
    setAttributes(static_cast<uint16_t>((colour << 4) | (currentAttributes() & 0x8F)));
}

void ScriptConsole::setForegroundIntensity(bool on)
{
    const uint16_t current = currentAttributes();
    setAttributes(static_cast<uint16_t>(on ? current | 0x08 : current & ~0x08));
}

void ScriptConsole::setBackgroundIntensity(bool on)
{
    const uint16_t current = currentAttributes();
    setAttributes(static_cast<uint16_t>(on ? current | 0x80 : current & ~0x80));
}

void ScriptConsole::write(std::string_view text)
{
    m_device->write(text);
}

bool ScriptConsole::readLine(std::string& line)
{
    return m_device->readLine(line);
}

int ScriptConsole::readKey()
{
    return m_device->readKey();
}

bool ScriptConsole::isBreakRequested()
{
    return kel::ui::ConsoleBreak::requested();
}

void ScriptConsole::clearBreak()
{
    kel::ui::ConsoleBreak::clear();
}
