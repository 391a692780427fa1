#include "kelui/HeadlessMessageBoxes.h"

#include <iostream>

namespace kel::ui {

namespace {

std::string describe(const MessageBoxRequest& request)
{
    return "message box titled \"" + request.title + "\" with the text \"" + request.text + "\"";
}

std::string describe(const ScriptedBox& box)
{
    std::string text = "scripted reply " + std::to_string(box.reply) + " for a box";
    if (!box.titleContains.empty())
        text += " titled with \"" + box.titleContains + "\"";
    if (!box.textContains.empty())
        text += " whose text contains \"" + box.textContains + "\"";
    return text;
}

void reportOnStderr(const std::string& message)
{
    std::cerr << "kelui: " << message << std::endl;
}

} // namespace

HeadlessMessageBoxes::HeadlessMessageBoxes()
    : m_onFailure(reportOnStderr)
{
}

void HeadlessMessageBoxes::expect(std::string textContains, int reply)
{
    expect(ScriptedBox{std::move(textContains), reply, {}});
}

void HeadlessMessageBoxes::expect(ScriptedBox box)
{
    m_script.push_back(std::move(box));
}

int HeadlessMessageBoxes::show(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    if (m_script.empty()) {
        fail("unexpected " + describe(request));
        return ReplyCancel;
    }
    const ScriptedBox& next = m_script.front();
    if (request.text.find(next.textContains) == std::string::npos
        || request.title.find(next.titleContains) == std::string::npos) {
        fail(describe(request) + " does not match the " + describe(next));
        return ReplyCancel;
    }
    const int reply = next.reply;
    m_script.pop_front();
    return reply;
}

std::string HeadlessMessageBoxes::verify() const
{
    std::string report;
    for (const auto& failure : m_failures)
        report += failure + "\n";
    for (const auto& box : m_script)
        report += "unused " + describe(box) + "\n";
    return report;
}

void HeadlessMessageBoxes::setFailureHandler(FailureHandler handler)
{
    m_onFailure = handler ? std::move(handler) : FailureHandler(reportOnStderr);
}

void HeadlessMessageBoxes::reset()
{
    m_script.clear();
    m_shown.clear();
    m_failures.clear();
}

void HeadlessMessageBoxes::fail(std::string message)
{
    m_failures.push_back(message);
    m_onFailure(m_failures.back());
}

} // namespace kel::ui
