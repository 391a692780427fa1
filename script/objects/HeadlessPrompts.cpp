#include "objects/HeadlessPrompts.h"

#include <iostream>

namespace kel::script {

namespace {

void reportOnStderr(const std::string& message)
{
    std::cerr << "prompt: " << message << std::endl;
}

} // namespace

HeadlessPrompts::HeadlessPrompts()
    : m_onFailure(reportOnStderr)
{
}

void HeadlessPrompts::expect(std::string labelContains, std::optional<std::string> answer)
{
    m_script.push_back(ScriptedPrompt{std::move(labelContains), std::move(answer)});
}

PromptReply HeadlessPrompts::show(const PromptRequest& request)
{
    m_shown.push_back(request);
    if (m_script.empty()) {
        fail("unexpected prompt labelled \"" + request.label + "\"");
        return {};
    }
    const ScriptedPrompt& next = m_script.front();
    if (request.label.find(next.labelContains) == std::string::npos) {
        fail("prompt labelled \"" + request.label + "\" does not match the scripted one for \""
             + next.labelContains + "\"");
        return {};
    }
    PromptReply reply;
    reply.ok = next.answer.has_value();
    reply.field = next.answer.value_or(request.field);
    m_script.pop_front();
    return reply;
}

void HeadlessPrompts::setFailureHandler(FailureHandler handler)
{
    m_onFailure = handler ? std::move(handler) : FailureHandler(reportOnStderr);
}

void HeadlessPrompts::reset()
{
    m_script.clear();
    m_shown.clear();
    m_failures.clear();
}

void HeadlessPrompts::fail(std::string message)
{
    m_failures.push_back(message);
    m_onFailure(m_failures.back());
}

} // namespace kel::script
