#include "sets/GuiMessage.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <vector>

using kel::ui::Reply;
using kel::ui::ScriptedBox;
using kel::ui::test::ScriptedMessageBoxes;

namespace {

constexpr uint32_t kWarningIcon = 0x30;
constexpr uint32_t kErrorIcon = 0x10;
constexpr uint32_t kInformationIcon = 0x40;
constexpr uint32_t kQuestionIcon = 0x20;

// Restores the switches whatever a test leaves behind.
class GuiMessageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GuiMessage::isVerbose(1);
        GuiMessage::setGuiApi(0);
    }
};

std::vector<int> yesNo()
{
    return {Reply::ReplyYes, Reply::ReplyNo};
}

TEST_F(GuiMessageTest, NoticesShowOneOkBoxWithTheirTitleAndIcon)
{
    struct Case {
        void (*oneText)(std::string);
        void (*twoTexts)(std::string, std::string);
        const char* title;
        uint32_t icon;
    };
    const Case cases[] = {
        {&GuiMessage::warning, &GuiMessage::warning, "Warning", kWarningIcon},
        {&GuiMessage::error, &GuiMessage::error, "Error", kErrorIcon},
        {&GuiMessage::information, &GuiMessage::information, "Information", kInformationIcon},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        boxes.expect("first", Reply::ReplyOk).expect("second", Reply::ReplyCancel)
             .expect("third", Reply::ReplyOk);
        c.oneText("first notice");
        c.twoTexts("Block model", "second notice");
        c.twoTexts("", "third notice");
        ASSERT_EQ(boxes.shown().size(), 3u) << c.title;
        EXPECT_EQ(boxes.shown()[0].title, c.title);
        EXPECT_EQ(boxes.shown()[1].title, "Block model");
        EXPECT_EQ(boxes.shown()[2].title, "");   // only one-text forms supply a title
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.iconBits(), c.icon) << c.title;
            EXPECT_EQ(box.buttons(), std::vector<int>{Reply::ReplyOk}) << c.title;
            EXPECT_EQ(box.details, "");
        }
        EXPECT_EQ(boxes.shown()[0].text, "first notice");
    }
}

struct QuestionCase {
    const char* name;
    int reply;
    bool expected;
};

class GuiQuestionAnswers : public GuiMessageTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(GuiQuestionAnswers, OnlyNoAndAbortCountAsNo)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("Replace", GetParam().reply)
         .expect("Overwrite", GetParam().reply)
         .expect("Recompute", GetParam().reply);
    EXPECT_EQ(GuiMessage::question("Replace the table?"), GetParam().expected);
    EXPECT_EQ(GuiMessage::hotQuestion("Overwrite the model?", false), GetParam().expected);
    EXPECT_EQ(GuiMessage::hotQuestion("Grades", "Recompute the grades?", true), GetParam().expected);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].title, "Question");
    EXPECT_EQ(boxes.shown()[0].iconBits(), kQuestionIcon);
    EXPECT_EQ(boxes.shown()[1].title, "Warning");
    EXPECT_EQ(boxes.shown()[1].iconBits(), kWarningIcon);
    EXPECT_EQ(boxes.shown()[2].title, "Grades");
    EXPECT_EQ(boxes.shown()[2].iconBits(), kWarningIcon);
    for (const auto& box : boxes.shown())
        EXPECT_EQ(box.buttons(), yesNo());
}

INSTANTIATE_TEST_SUITE_P(Replies, GuiQuestionAnswers, ::testing::Values(
    QuestionCase{"Yes", Reply::ReplyYes, true},
    QuestionCase{"No", Reply::ReplyNo, false},
    QuestionCase{"Abort", Reply::ReplyAbort, false},
    QuestionCase{"Ok", Reply::ReplyOk, true},
    QuestionCase{"Continue", Reply::ReplyContinue, true},
    QuestionCase{"Cancel", Reply::ReplyCancel, true},
    QuestionCase{"Retry", Reply::ReplyRetry, true},
    QuestionCase{"NoToAll", Reply::ReplyNoToAll, true},
    QuestionCase{"UnknownReply", Reply::ReplyHelp, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiMessageTest, HotQuestionFlagDoesNotChangeTheBox)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("x", Reply::ReplyNo).expect("x", Reply::ReplyNo);
    EXPECT_FALSE(GuiMessage::hotQuestion("T", "x", true));
    EXPECT_FALSE(GuiMessage::hotQuestion("T", "x", false));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].style, boxes.shown()[1].style);
    EXPECT_EQ(boxes.shown()[0].title, boxes.shown()[1].title);
}

struct ApplyCase {
    const char* name;
    bool toAll;
    bool cancel;
    std::vector<int> buttons;
    std::vector<std::pair<int, int>> answers;   // window reply, result
};

class GuiApplyAnswers : public GuiMessageTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(GuiApplyAnswers, ButtonsAndAnswerCodes)
{
    const ApplyCase& c = GetParam();
    for (const auto& [reply, result] : c.answers) {
        ScriptedMessageBoxes boxes;
        boxes.expect("Delete", reply).expect("Delete", reply);
        EXPECT_EQ(GuiMessage::apply("Delete the object Pit 1?", c.toAll, c.cancel), result)
            << "reply " << reply;
        EXPECT_EQ(GuiMessage::apply("CAD", "Delete the object Pit 2?", c.toAll, c.cancel), result)
            << "reply " << reply;
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].title, c.toAll ? "Apply to All" : "Question");
        EXPECT_EQ(boxes.shown()[1].title, "CAD");
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.iconBits(), kQuestionIcon);
            EXPECT_EQ(box.buttons(), c.buttons);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, GuiApplyAnswers, ::testing::Values(
    ApplyCase{"YesNo", false, false, {Reply::ReplyYes, Reply::ReplyNo},
              {{Reply::ReplyYes, GuiMessage::YES}, {Reply::ReplyNo, GuiMessage::NO},
               {Reply::ReplyOk, -1}, {Reply::ReplyAbort, -1}}},
    ApplyCase{"ToAll", true, false,
              {Reply::ReplyYes, Reply::ReplyYesToAll, Reply::ReplyNo, Reply::ReplyNoToAll},
              {{Reply::ReplyYes, GuiMessage::YES}, {Reply::ReplyYesToAll, GuiMessage::YESALL},
               {Reply::ReplyNo, GuiMessage::NO}, {Reply::ReplyNoToAll, GuiMessage::NOALL},
               {Reply::ReplyContinue, -1}}},
    ApplyCase{"Cancel", false, true, {Reply::ReplyYes, Reply::ReplyNo, Reply::ReplyCancel},
              {{Reply::ReplyYes, GuiMessage::YES}, {Reply::ReplyNo, GuiMessage::NO},
               {Reply::ReplyCancel, GuiMessage::CANCEL}, {Reply::ReplyHelp, GuiMessage::CANCEL}}},
    ApplyCase{"ToAllCancel", true, true,
              {Reply::ReplyYes, Reply::ReplyYesToAll, Reply::ReplyNo, Reply::ReplyNoToAll,
               Reply::ReplyCancel},
              {{Reply::ReplyYes, GuiMessage::YES}, {Reply::ReplyYesToAll, GuiMessage::YESALL},
               {Reply::ReplyNo, GuiMessage::NO}, {Reply::ReplyNoToAll, GuiMessage::NOALL},
               {Reply::ReplyCancel, GuiMessage::CANCEL}, {Reply::ReplyRetry, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiMessageTest, AnswerConstants)
{
    EXPECT_EQ(GuiMessage::NO, 0);
    EXPECT_EQ(GuiMessage::YES, 1);
    EXPECT_EQ(GuiMessage::YESALL, 2);
    EXPECT_EQ(GuiMessage::NOALL, 3);
    EXPECT_EQ(GuiMessage::CANCEL, 4);
}

TEST_F(GuiMessageTest, SilencedServiceShowsNothing)
{
    ScriptedMessageBoxes boxes;   // no box scripted: any box fails the test
    EXPECT_FALSE(GuiMessage::isVerbose(0));
    GuiMessage::warning("w");
    GuiMessage::error("T", "e");
    GuiMessage::information("i");
    EXPECT_FALSE(GuiMessage::question("q"));
    EXPECT_FALSE(GuiMessage::question("T", "q"));
    EXPECT_FALSE(GuiMessage::hotQuestion("h", true));
    EXPECT_FALSE(GuiMessage::hotQuestion("T", "h", false));
    EXPECT_EQ(GuiMessage::apply("a", true, true), -1);
    EXPECT_EQ(GuiMessage::apply("T", "a", false, false), -1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(GuiMessageTest, OutsideInterfaceSuppressesBoxesButQuestionsSayYes)
{
    ScriptedMessageBoxes boxes;
    GuiMessage::setGuiApi(7);
    EXPECT_TRUE(GuiMessage::isVerbose(-1));
    GuiMessage::warning("w");
    GuiMessage::error("e");
    GuiMessage::information("T", "i");
    EXPECT_TRUE(GuiMessage::question("q"));
    EXPECT_TRUE(GuiMessage::hotQuestion("h", false));
    EXPECT_EQ(GuiMessage::apply("a", true, true), -1);
    EXPECT_EQ(GuiMessage::apply("T", "a", false, true), -1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(GuiMessageTest, VerboseModes)
{
    struct Step {
        int mode;
        bool result;
    };
    const Step steps[] = {{-1, true}, {2, true}, {0, false}, {-1, false}, {2, false},
                          {1, true}, {-1, true}};
    for (const Step& s : steps)
        EXPECT_EQ(GuiMessage::isVerbose(s.mode), s.result) << s.mode;
}

TEST_F(GuiMessageTest, CallerRestoresTheSwitchItRead)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("after", Reply::ReplyOk);
    const bool before = GuiMessage::isVerbose(-1);
    GuiMessage::isVerbose(0);
    GuiMessage::error("during");
    GuiMessage::isVerbose(before ? 1 : 0);
    GuiMessage::error("after");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "after");
}

} // namespace
