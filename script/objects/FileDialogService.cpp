#include "objects/FileDialogService.h"

#include <mutex>

namespace kel::script {

namespace {

struct Installed {
    std::mutex mutex;
    FileDialogService::Chooser chooser;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

std::optional<std::string> FileDialogService::choose(const FileDialogRequest& request)
{
    Chooser chooser;
    {
        auto& state = installed();
        std::lock_guard lock(state.mutex);
        chooser = state.chooser;
    }
    if (!chooser)
        return std::nullopt;
    return chooser(request);
}

void FileDialogService::setChooser(Chooser chooser)
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.chooser = std::move(chooser);
}

} // namespace kel::script
