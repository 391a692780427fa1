#pragma once
#include "objects/PromptBackend.h"

#include <memory>

namespace kel::script {

class HeadlessPrompts;

// The process's prompt windows: every prompt goes to the back end in force, the
// headless one unless a program installs another.
class PromptService {
public:
    static PromptReply show(const PromptRequest& request);

    static std::shared_ptr<PromptBackend> backend();
    // Null restores the default headless back end.
    static void setBackend(std::shared_ptr<PromptBackend> backend);
    static HeadlessPrompts& headless();
};

} // namespace kel::script
