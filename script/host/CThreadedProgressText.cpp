#include "host/CThreadedProgressText.h"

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
