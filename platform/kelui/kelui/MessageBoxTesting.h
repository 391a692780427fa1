#pragma once
// GoogleTest helpers for code that shows message boxes; include in tests only.
#include "kelui/HeadlessMessageBoxes.h"
#include "kelui/MessageBoxService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kel::ui::test {

// While it lives, boxes go to a fresh headless back end that answers the replies
// scripted with expect(), in order. A box that nobody scripted, or that does not
// match the next scripted one, fails the current test when it appears; a scripted
// box that never came fails it when the object dies. The back end in force before
// is restored then.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes()
        : m_boxes(std::make_shared<HeadlessMessageBoxes>()), m_previous(MessageBoxService::backend())
    {
        m_boxes->setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
        MessageBoxService::setBackend(m_boxes);
    }
    ~ScriptedMessageBoxes()
    {
        MessageBoxService::setBackend(m_previous);
        for (const auto& box : m_boxes->pending())
            ADD_FAILURE() << "scripted message box never shown: reply " << box.reply
                          << ", title containing \"" << box.titleContains
                          << "\", text containing \"" << box.textContains << "\"";
    }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    ScriptedMessageBoxes& expect(std::string textContains, int reply)
    {
        m_boxes->expect(std::move(textContains), reply);
        return *this;
    }
    ScriptedMessageBoxes& expect(ScriptedBox box)
    {
        m_boxes->expect(std::move(box));
        return *this;
    }

    const std::vector<MessageBoxRequest>& shown() const { return m_boxes->shown(); }
    HeadlessMessageBoxes& boxes() { return *m_boxes; }

private:
    std::shared_ptr<HeadlessMessageBoxes> m_boxes;
    std::shared_ptr<MessageBoxBackend> m_previous;
};

namespace detail {

// Makes a box that reaches the default headless back end during a test fail that
// test: such a box was scripted by nobody.
class UnexpectedBoxListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        auto& boxes = MessageBoxService::headless();
        boxes.reset();
        boxes.setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        MessageBoxService::headless().setFailureHandler(nullptr);
    }
};

inline const bool unexpectedBoxListenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedBoxListener);
    return true;
}();

} // namespace detail

} // namespace kel::ui::test
