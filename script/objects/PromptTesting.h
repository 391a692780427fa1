#pragma once
// GoogleTest helpers for code that shows prompts; include in tests only.
#include "objects/HeadlessPrompts.h"
#include "objects/PromptService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kel::script::test {

// While it lives, prompts go to a fresh headless back end that answers the replies
// scripted with expect(), in order. An unscripted or mismatched prompt fails the test
// when it appears; a scripted prompt that never came fails it when the object dies.
class ScriptedPrompts {
public:
    ScriptedPrompts()
        : m_prompts(std::make_shared<HeadlessPrompts>()), m_previous(PromptService::backend())
    {
        m_prompts->setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
        PromptService::setBackend(m_prompts);
    }
    ~ScriptedPrompts()
    {
        PromptService::setBackend(m_previous);
        for (const auto& prompt : m_prompts->pending())
            ADD_FAILURE() << "scripted prompt never shown: label containing \""
                          << prompt.labelContains << "\"";
    }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // OK with the field's text.
    ScriptedPrompts& answer(std::string labelContains, std::string field)
    {
        m_prompts->expect(std::move(labelContains), std::move(field));
        return *this;
    }
    // Cancel or Esc.
    ScriptedPrompts& cancel(std::string labelContains)
    {
        m_prompts->expect(std::move(labelContains), std::nullopt);
        return *this;
    }

    const std::vector<PromptRequest>& shown() const { return m_prompts->shown(); }

private:
    std::shared_ptr<HeadlessPrompts> m_prompts;
    std::shared_ptr<PromptBackend> m_previous;
};

namespace detail {

// A prompt that reaches the default headless back end during a test fails that test.
class UnexpectedPromptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        auto& prompts = PromptService::headless();
        prompts.reset();
        prompts.setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        PromptService::headless().setFailureHandler(nullptr);
    }
};

inline const bool unexpectedPromptListenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedPromptListener);
    return true;
}();

} // namespace detail

} // namespace kel::script::test
