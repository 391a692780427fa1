#include "kelui/ConsoleBreak.h"

#include <atomic>
#include <csignal>

namespace kel::ui {

namespace {

std::atomic<unsigned char> g_requested{0};
static_assert(std::atomic<unsigned char>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int)
{
    g_requested.store(1, std::memory_order_relaxed);
}

} // namespace

bool ConsoleBreak::installInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0;
}

bool ConsoleBreak::requested()
{
    return g_requested.load(std::memory_order_relaxed) != 0;
}

void ConsoleBreak::request()
{
    g_requested.store(1, std::memory_order_relaxed);
}

void ConsoleBreak::clear()
{
    g_requested.store(0, std::memory_order_relaxed);
}

} // namespace kel::ui
