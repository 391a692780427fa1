#include "kelplat/ProgressSignal.h"

#include <atomic>

namespace kel {

namespace {

std::atomic<ProgressPump> s_progressPump{nullptr};
std::atomic<uint64_t> s_progressChanges{0};

} // namespace

void setProgressPump(ProgressPump pump)
{
    s_progressPump.store(pump, std::memory_order_release);
}

void pumpProgress()
{
    if (const ProgressPump pump = s_progressPump.load(std::memory_order_acquire))
        pump();
}

void progressChanged()
{
    s_progressChanges.fetch_add(1, std::memory_order_relaxed);
    pumpProgress();
}

uint64_t progressChangeCount()
{
    return s_progressChanges.load(std::memory_order_relaxed);
}

std::mutex& progressTextMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace kel
