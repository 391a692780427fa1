#include "kelui/ConsoleDevice.h"

#include "kelui/HeadlessConsole.h"
#include "kelui/InstalledBackend.h"

namespace kel::ui {

namespace {

InstalledBackend<ConsoleDevice, HeadlessConsole>& consoleDevices()
{
    static InstalledBackend<ConsoleDevice, HeadlessConsole> slot;
    return slot;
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
    return consoleDevices().current();
}

void ConsoleDevice::install(std::shared_ptr<ConsoleDevice> device)
{
    consoleDevices().install(std::move(device));
}

HeadlessConsole& ConsoleDevice::headless()
{
    return consoleDevices().headless();
}

} // namespace kel::ui
