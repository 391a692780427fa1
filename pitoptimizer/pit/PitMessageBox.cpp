#include "pit/PitMessageBox.h"

#include <mutex>

namespace {
std::mutex g_mutex;
PitMessageBox::Handler g_handler;
} // namespace

void PitMessageBox::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

int32_t PitMessageBox::show(const std::string& title, const std::string& text, int32_t buttons,
                            int32_t icon, const std::string& extra)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (!handler)
        return RT_CANCEL;
    return handler(title, text, buttons, icon, extra);
}
