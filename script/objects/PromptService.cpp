#include "objects/PromptService.h"

#include "objects/HeadlessPrompts.h"

#include <mutex>

namespace kel::script {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<HeadlessPrompts> headless = std::make_shared<HeadlessPrompts>();
    std::shared_ptr<PromptBackend> current = headless;
};

Installed& installed()
{
    static Installed state;
    return state;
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
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    return state.current;
}

void PromptService::setBackend(std::shared_ptr<PromptBackend> backend)
{
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.current = backend ? std::move(backend) : state.headless;
}

HeadlessPrompts& PromptService::headless()
{
    return *installed().headless;
}

} // namespace kel::script
