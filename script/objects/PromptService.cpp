#include "objects/PromptService.h"

#include "objects/HeadlessPrompts.h"

#include "kelui/InstalledBackend.h"

namespace kel::script {

namespace {

kel::ui::InstalledBackend<PromptBackend, HeadlessPrompts>& promptBackends()
{
    static kel::ui::InstalledBackend<PromptBackend, HeadlessPrompts> slot;
    return slot;
}

} // namespace

PromptReply PromptService::show(const PromptRequest& request)
{
    // Held by value: a prompt may install another back end while it is open.
    const auto current = backend();
    return current->show(request);
}

std::shared_ptr<PromptBackend> PromptService::backend()
{
    return promptBackends().current();
}

void PromptService::setBackend(std::shared_ptr<PromptBackend> backend)
{
    promptBackends().install(std::move(backend));
}

HeadlessPrompts& PromptService::headless()
{
    return promptBackends().headless();
}

} // namespace kel::script
