#include "objects/KelProgress.h"

#include "util/Truncate.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr size_t kMaxTextBytes = 99;

// Each byte is followed at once by a terminator, so a reader on another thread
// always finds a terminated text.
void storeText(char* target, const std::string& text)
{
    if (!target)
        return;
    if (text.empty()) {
        std::atomic_ref<char>(target[0]).store('\0');
        return;
    }
    const size_t count = std::min(text.size(), kMaxTextBytes);
    for (size_t i = 0; i < count; ++i) {
        std::atomic_ref<char>(target[i]).store(text[i]);
        std::atomic_ref<char>(target[i + 1]).store('\0');
    }
}

std::string loadText(char* source, size_t capacity)
{
    std::string text;
    if (!source)
        return text;
    for (size_t i = 0; i < capacity; ++i) {
        const char c = std::atomic_ref<char>(source[i]).load();
        if (c == '\0')
            break;
        text.push_back(c);
    }
    return text;
}

void copyText(char* to, char* from, size_t capacity)
{
    for (size_t i = 0; i < capacity; ++i)
        std::atomic_ref<char>(to[i]).store(std::atomic_ref<char>(from[i]).load());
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
    std::atomic_ref<char>(ownTitle[0]).store('\0');
    std::atomic_ref<char>(ownText[0]).store('\0');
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
    if (valuePtr)
        std::atomic_ref<int32_t>(*valuePtr).store(value);
}

int32_t KelProgress::setUpProgressValue(int32_t value) const
{
    if (!valuePtr)
        return 0;
    std::atomic_ref<int32_t> held(*valuePtr);
    int32_t current = held.load();
    while (current < value) {
        if (held.compare_exchange_weak(current, value))
            return value;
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
    if (stopPtr)
        std::atomic_ref<bool>(*stopPtr).store(stop);
}

bool KelProgress::getProgressStop() const
{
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
