#include "kelui/MessageBoxService.h"

#include "kelui/HeadlessMessageBoxes.h"
#include "kelui/MessageBoxCodes.h"

#include <mutex>

namespace kel::ui {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<HeadlessMessageBoxes> headless = std::make_shared<HeadlessMessageBoxes>();
    std::shared_ptr<MessageBoxBackend> current = headless;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

int MessageBoxService::show(const MessageBoxRequest& request)
{
    // Held by value: a box may install another back end while it is open.
    const auto current = backend();
    return current->show(request);
}

int MessageBoxService::showMessageWindow(const std::string& title, const std::string& text,
                                         const std::string& details, uint32_t style, int locale)
{
    MessageBoxRequest request;
    request.title = title;
    request.text = text;
    request.details = details;
    request.style = style;
    request.captions = buttonCaptions(locale);
    return show(request);
}

std::shared_ptr<MessageBoxBackend> MessageBoxService::backend()
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    return state.current;
}

void MessageBoxService::setBackend(std::shared_ptr<MessageBoxBackend> backend)
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.current = backend ? std::move(backend) : state.headless;
}

HeadlessMessageBoxes& MessageBoxService::headless()
{
    return *installed().headless;
}

} // namespace kel::ui
