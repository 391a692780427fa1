#include "objects/KelProgress.h"

#include "util/Truncate.h"

#include "kelplat/ProgressSignal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kMaxTextBytes = 99;

// Texts are written and read under one lock, so a reader on another thread sees a
// whole text, never half of an old one and half of a new one.
void storeText(char* target, const std::string& text)
{
    if (!target)
        return;
    const size_t count = std::min(text.size(), kMaxTextBytes);
    {
        std::lock_guard lock(kel::progressTextMutex());
        std::memcpy(target, text.data(), count);
        target[count] = '\0';
    }
    kel::progressChanged();
}

std::string loadText(const char* source, size_t capacity)
{
    if (!source)
        return {};
    std::lock_guard lock(kel::progressTextMutex());
    return std::string(source, strnlen(source, capacity));
}

void copyText(char* to, const char* from, size_t capacity)
{
    std::lock_guard lock(kel::progressTextMutex());
    std::memcpy(to, from, capacity);
}

} // namespace

KelProgress::KelProgress()
{
    resetProgressPtr();
}

KelProgress::KelProgress(const KelProgress& /*other*/) : KelProgress()
{
}

KelProgress& KelProgress::operator=(const KelProgress& other)
{
    if (this == &other)
        return *this;
    std::atomic_ref<bool>(ownStop).store(std::atomic_ref<bool>(other.ownStop).load());
    std::atomic_ref<int32_t>(ownValue).store(std::atomic_ref<int32_t>(other.ownValue).load());
    copyText(ownTitle, other.ownTitle, kTextSize);
    copyText(ownText, other.ownText, kTextSize);
    stopPtr = other.stopPtr == &other.ownStop ? &ownStop : other.stopPtr;
    valuePtr = other.valuePtr == &other.ownValue ? &ownValue : other.valuePtr;
    titlePtr = other.titlePtr == other.ownTitle ? ownTitle : other.titlePtr;
    textPtr = other.textPtr == other.ownText ? ownText : other.textPtr;
    return *this;
}

void KelProgress::clearProgress() const
{
    std::atomic_ref<bool>(ownStop).store(false);
    std::atomic_ref<int32_t>(ownValue).store(0);
    {
        std::lock_guard lock(kel::progressTextMutex());
        ownTitle[0] = '\0';
        ownText[0] = '\0';
    }
    resetProgressPtr();
}

void KelProgress::resetProgressPtr() const
{
    stopPtr = &ownStop;
    valuePtr = &ownValue;
    titlePtr = ownTitle;
    textPtr = ownText;
}

void KelProgress::setProgressPtr(int32_t* value, char* title, char* text, bool* stop) const
{
    if (value)
        valuePtr = value;
    if (title)
        titlePtr = title;
    if (text)
        textPtr = text;
    if (stop)
        stopPtr = stop;
}

void KelProgress::setProgressPtr(KelProgress& other)
{
    setProgressPtr(other.valuePtr, other.titlePtr, other.textPtr, other.stopPtr);
}

void KelProgress::copyProgressPtr(const KelProgress& other) const
{
    stopPtr = other.stopPtr;
    valuePtr = other.valuePtr;
    titlePtr = other.titlePtr;
    textPtr = other.textPtr;
}

int32_t KelProgress::getProgressValue() const
{
    return valuePtr ? std::atomic_ref<int32_t>(*valuePtr).load() : 0;
}

void KelProgress::setProgressValue(int32_t value) const
{
    if (!valuePtr)
        return;
    std::atomic_ref<int32_t>(*valuePtr).store(value);
    kel::progressChanged();
}

int32_t KelProgress::setUpProgressValue(int32_t value) const
{
    if (!valuePtr)
        return 0;
    std::atomic_ref<int32_t> held(*valuePtr);
    int32_t current = held.load();
    while (current < value) {
        if (held.compare_exchange_weak(current, value)) {
            kel::progressChanged();
            return value;
        }
    }
    return current;
}

void KelProgress::setProgressFraction(double fraction) const
{
    setProgressValue(kel::truncateTowardZero<int32_t>(fraction * 1000.0));
}

double KelProgress::setUpProgressFraction(double fraction) const
{
    if (!valuePtr)
        return 0.0;
    return setUpProgressValue(kel::truncateTowardZero<int32_t>(fraction * 1000.0)) / 1000.0;
}

void KelProgress::setProgressStop(bool stop) const
{
    if (!stopPtr)
        return;
    std::atomic_ref<bool>(*stopPtr).store(stop);
    kel::progressChanged();
}

bool KelProgress::getProgressStop() const
{
    // The display takes its input (Esc) before the flag is read.
    kel::pumpProgress();
    return stopPtr ? std::atomic_ref<bool>(*stopPtr).load() : false;
}

void KelProgress::setProgressTitle(const std::string& title) const
{
    storeText(titlePtr, title);
}

std::string KelProgress::getProgressTitle() const
{
    return loadText(titlePtr, kTextSize);
}

void KelProgress::setProgressText(const std::string& text) const
{
    storeText(textPtr, text);
}

std::string KelProgress::getProgressText() const
{
    return loadText(textPtr, kTextSize);
}
