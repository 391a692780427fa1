#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A worker thread owned by its object: Start runs Run on it once; the destructor of
// a derived class calls Stop, which asks Run to end and joins the thread.
class CThread {
public:
    CThread() = default;
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the thread when it does not run yet; true when it runs.
    bool Start();
    bool IsStarted() const { return m_thread.joinable(); }

protected:
    virtual void Run() = 0;
    // Asks Run to end (Run waits on m_wake for it) and joins the thread.
    void Stop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopRequested = false;   // under m_mutex

private:
    std::thread m_thread;
};
