#pragma once
#include "objects/PromptBackend.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kel::script {

// A reply scripted for the next prompt.
struct ScriptedPrompt {
    std::string labelContains;          // the prompt's label must contain it; empty: any
    std::optional<std::string> answer;  // the field's text after OK; none: cancelled (Esc)
};

// The back end without windows: each prompt takes the next scripted reply, in order.
// A prompt when none is scripted, or one whose label does not match, is a failure:
// it is recorded, reported to the failure handler and cancelled.
class HeadlessPrompts : public PromptBackend {
public:
    using FailureHandler = std::function<void(const std::string& message)>;

    HeadlessPrompts();

    void expect(std::string labelContains, std::optional<std::string> answer);

    PromptReply show(const PromptRequest& request) override;

    const std::vector<PromptRequest>& shown() const { return m_shown; }
    const std::vector<std::string>& failures() const { return m_failures; }
    const std::deque<ScriptedPrompt>& pending() const { return m_script; }

    // Called at each failure; null restores the default, which writes to stderr.
    void setFailureHandler(FailureHandler handler);
    // Forgets the script, the prompts shown and the failures.
    void reset();

private:
    void fail(std::string message);

    std::deque<ScriptedPrompt> m_script;
    std::vector<PromptRequest> m_shown;
    std::vector<std::string> m_failures;
    FailureHandler m_onFailure;
};

} // namespace kel::script
