#include "host/CThread.h"

CThread::~CThread()
{
    // A derived class stops the thread in its own destructor, while Run can still run;
    // this only covers a thread that was never started.
    if (m_thread.joinable())
        std::terminate();
}

bool CThread::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    return m_thread.joinable();
}

void CThread::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
