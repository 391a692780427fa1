#include "kelplat/Clipboard.h"

#include <mutex>

namespace kel {

bool MemoryClipboard::setText(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_text = text;
    return true;
}

std::optional<std::string> MemoryClipboard::getText() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

namespace {

std::mutex g_clipboardMutex;

std::shared_ptr<Clipboard>& installed()
{
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}

std::shared_ptr<Clipboard> defaultClipboard()
{
    static const std::shared_ptr<Clipboard> memory = std::make_shared<MemoryClipboard>();
    return memory;
}

} // namespace

void setClipboard(std::shared_ptr<Clipboard> clipboard)
{
    std::lock_guard lock(g_clipboardMutex);
    installed() = std::move(clipboard);
}

std::shared_ptr<Clipboard> clipboard()
{
    std::lock_guard lock(g_clipboardMutex);
    if (installed())
        return installed();
    return defaultClipboard();
}

} // namespace kel
