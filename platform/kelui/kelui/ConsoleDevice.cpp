#include "kelui/ConsoleDevice.h"

#include "kelui/HeadlessConsole.h"

#include <mutex>

namespace kel::ui {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<HeadlessConsole> headless = std::make_shared<HeadlessConsole>();
    std::shared_ptr<ConsoleDevice> current = headless;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

bool ConsoleDevice::readLine(std::string& line)
{
    line.clear();
    int c = readChar();
    if (c < 0)
        return false;
    for (; c >= 0 && c != '\n'; c = readChar())
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::shared_ptr<ConsoleDevice> ConsoleDevice::current()
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    return state.current;
}

void ConsoleDevice::install(std::shared_ptr<ConsoleDevice> device)
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.current = device ? std::move(device) : state.headless;
}

HeadlessConsole& ConsoleDevice::headless()
{
    return *installed().headless;
}

} // namespace kel::ui
