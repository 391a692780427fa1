#include "kelui/HeadlessMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kel::ui;

namespace {

MessageBoxRequest box(std::string title, std::string text)
{
    MessageBoxRequest request;
    request.title = std::move(title);
    request.text = std::move(text);
    request.style = messageStyle(BU_YES_NO_CANCEL, IC_QUESTION, false);
    return request;
}

// Collects what the back end reports instead of writing it to stderr.
struct Reported {
    std::vector<std::string> messages;
    void attach(HeadlessMessageBoxes& boxes)
    {
        boxes.setFailureHandler([this](const std::string& m) { messages.push_back(m); });
    }
};

TEST(HeadlessMessageBoxes, RepliesInScriptedOrder)
{
    HeadlessMessageBoxes boxes;
    Reported reported;
    reported.attach(boxes);
    boxes.expect("overwrite", ReplyYes);
    boxes.expect(ScriptedBox{"", ReplyCancel, "Save"});
    boxes.expect("", ReplyNo);

    EXPECT_EQ(boxes.show(box("Question", "Do you want to overwrite a.txt?")), ReplyYes);
    EXPECT_EQ(boxes.pending().size(), 2u);
    EXPECT_EQ(boxes.show(box("Save changes", "anything")), ReplyCancel);
    EXPECT_EQ(boxes.show(box("", "")), ReplyNo);

    EXPECT_TRUE(boxes.pending().empty());
    EXPECT_TRUE(boxes.failures().empty());
    EXPECT_TRUE(reported.messages.empty());
    EXPECT_EQ(boxes.verify(), "");
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[1].title, "Save changes");
}

TEST(HeadlessMessageBoxes, UnexpectedBoxFailsAndAnswersCancel)
{
    HeadlessMessageBoxes boxes;
    Reported reported;
    reported.attach(boxes);

    EXPECT_EQ(boxes.show(box("Error", "The file is locked")), ReplyCancel);

    ASSERT_EQ(boxes.failures().size(), 1u);
    EXPECT_NE(boxes.failures()[0].find("unexpected"), std::string::npos);
    EXPECT_NE(boxes.failures()[0].find("The file is locked"), std::string::npos);
    EXPECT_EQ(reported.messages, boxes.failures());
    EXPECT_NE(boxes.verify().find("The file is locked"), std::string::npos);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(HeadlessMessageBoxes, MismatchedBoxKeepsTheScriptedReply)
{
    HeadlessMessageBoxes boxes;
    Reported reported;
    reported.attach(boxes);
    boxes.expect(ScriptedBox{"delete", ReplyYes, "Warning"});

    // Text matches, title does not; then title matches, text does not.
    EXPECT_EQ(boxes.show(box("Question", "delete all?")), ReplyCancel);
    EXPECT_EQ(boxes.show(box("Warning", "rename all?")), ReplyCancel);
    ASSERT_EQ(boxes.failures().size(), 2u);
    EXPECT_NE(boxes.failures()[0].find("does not match"), std::string::npos);
    EXPECT_NE(boxes.failures()[0].find("\"delete\""), std::string::npos);
    EXPECT_EQ(boxes.pending().size(), 1u);

    EXPECT_EQ(boxes.show(box("Warning", "delete all?")), ReplyYes);
    EXPECT_TRUE(boxes.pending().empty());
    EXPECT_EQ(reported.messages.size(), 2u);
}

TEST(HeadlessMessageBoxes, UnusedScriptedReplyIsReported)
{
    HeadlessMessageBoxes boxes;
    boxes.expect("never shown", ReplyOk);
    const std::string report = boxes.verify();
    EXPECT_NE(report.find("unused"), std::string::npos);
    EXPECT_NE(report.find("never shown"), std::string::npos);
    EXPECT_TRUE(boxes.failures().empty());

    boxes.reset();
    EXPECT_EQ(boxes.verify(), "");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MessageBoxRequest, CaptionsFallBackToTheWindowsOwn)
{
    MessageBoxRequest request;
    request.style = messageStyle(BU_YES_NO_CANCEL, IC_ERROR, false);
    EXPECT_EQ(request.iconBits(), 0x10u);
    EXPECT_EQ(request.captionOf(ReplyYes), "Yes");
    request.captions = buttonCaptions(2);
    EXPECT_EQ(request.captionOf(ReplyYes), "Sí");
    EXPECT_EQ(request.captionOf(ReplyClose), "");   // no caption for Close in any language
}

} // namespace
