#pragma once
#include <atomic>
#include <cstring>
#include <string>

// Small helpers of the connectors that run outside programs.
namespace kel::exchange {

// The caller's stop flag, written by another thread.
inline bool stopRaised(bool* stop)
{
    return stop && std::atomic_ref<bool>(*stop).load();
}

// The caller's progress text buffer holds 100 bytes.
inline void setProgressText(char* target, const std::string& text)
{
    if (!target)
        return;
    const std::size_t n = text.size() < 99 ? text.size() : 99;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

inline bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace kel::exchange
