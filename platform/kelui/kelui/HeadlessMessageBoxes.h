#pragma once
#include "kelui/MessageBoxBackend.h"
#include "kelui/MessageBoxCodes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kel::ui {

// A reply scripted for the next box.
struct ScriptedBox {
    std::string textContains;    // the box's text must contain it; empty: any text
    int reply = ReplyOk;         // the reply code the window gives
    std::string titleContains;   // the box's title must contain it; empty: any title
};

// The back end without windows: each box takes the next scripted reply, in order.
// A box when none is scripted, or one that does not match the next scripted one,
// is a failure: it is recorded, reported to the failure handler and answered 2
// (the window could not be shown); a mismatched scripted reply stays for the next box.
class HeadlessMessageBoxes : public MessageBoxBackend {
public:
    using FailureHandler = std::function<void(const std::string& message)>;

    HeadlessMessageBoxes();

    void expect(std::string textContains, int reply);
    void expect(ScriptedBox box);

    int show(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& shown() const { return m_shown; }
    const std::vector<std::string>& failures() const { return m_failures; }
    const std::deque<ScriptedBox>& pending() const { return m_script; }   // not used yet

    // Every failure and every scripted reply not used, one per line; empty when none.
    std::string verify() const;

    // Called at each failure; null restores the default, which writes to stderr.
    void setFailureHandler(FailureHandler handler);

    // Forgets the script, the boxes shown and the failures.
    void reset();

private:
    void fail(std::string message);

    std::deque<ScriptedBox> m_script;
    std::vector<MessageBoxRequest> m_shown;
    std::vector<std::string> m_failures;
    FailureHandler m_onFailure;
};

} // namespace kel::ui
