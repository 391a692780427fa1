#include "kelui/MessageBoxService.h"

#include "kelui/HeadlessMessageBoxes.h"
#include "kelui/InstalledBackend.h"
#include "kelui/MessageBoxCodes.h"

namespace kel::ui {

namespace {

InstalledBackend<MessageBoxBackend, HeadlessMessageBoxes>& messageBoxBackends()
{
    static InstalledBackend<MessageBoxBackend, HeadlessMessageBoxes> slot;
    return slot;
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
    return messageBoxBackends().current();
}

void MessageBoxService::setBackend(std::shared_ptr<MessageBoxBackend> backend)
{
    messageBoxBackends().install(std::move(backend));
}

HeadlessMessageBoxes& MessageBoxService::headless()
{
    return messageBoxBackends().headless();
}

} // namespace kel::ui
