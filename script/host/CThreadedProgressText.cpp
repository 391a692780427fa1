#include "host/CThreadedProgressText.h"

#include <algorithm>

CThreadedProgressText::CThreadedProgressText(const char* title, const char* text)
    : m_title(title), m_text(text)
{
}

CThreadedProgressText::~CThreadedProgressText()
{
    finish();
    Stop();
}

void CThreadedProgressText::showWindow(bool show)
{
    m_shown = show;
}

void CThreadedProgressText::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_all();
}

bool CThreadedProgressText::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void CThreadedProgressText::Run()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_running || m_stopRequested; });
}

void CThreadedProgressText::copyText(char (&buffer)[100], const std::string& text)
{
    size_t length = std::min<size_t>(text.size(), sizeof buffer - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    for (size_t i = 0; i < length; ++i) {
        buffer[i + 1] = '\0';
        buffer[i] = text[i];
    }
    buffer[length] = '\0';
}
