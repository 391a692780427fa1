#include "kelplat/Shell.h"

#include "kelplat/ChildProcess.h"

#include <memory>
#include <mutex>
#include <thread>

namespace kel {

namespace {

constexpr int kOpened = 42;           // any value above 32 means success
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

std::mutex g_openerMutex;
std::filesystem::path g_opener = "xdg-open";

std::filesystem::path opener()
{
    std::lock_guard lock(g_openerMutex);
    return g_opener;
}

} // namespace

void setShellOpener(const std::filesystem::path& program)
{
    std::lock_guard lock(g_openerMutex);
    g_opener = program.empty() ? std::filesystem::path("xdg-open") : program;
}

int shellOpen(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return kFileNotFound;

    auto child = std::make_unique<ChildProcess>();
    if (!child->start(opener(), {file.string()}))
        return kNoAssociation;
    child->closeInput();

    // xdg-open may run the viewer in the foreground; like the Windows shell, do not
    // wait for it to close. A child still running counts as started and is reaped later.
    if (!child->wait(std::chrono::seconds(5))) {
        std::thread([c = std::move(child)] {
            while (!c->wait(std::chrono::hours(1))) {
            }
        }).detach();
        return kOpened;
    }
    switch (child->exitCode()) {
    case 0:
        return kOpened;
    case 2:                    // xdg-open: a file named on the command line does not exist
        return kFileNotFound;
    default:                   // no handler, no tool, the action failed, killed
        return kNoAssociation;
    }
}

} // namespace kel
