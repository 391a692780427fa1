#include "objects/ScriptObject.h"

#include "host/CThreadedProgressText.h"
#include "objects/PromptTesting.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::script::test::ScriptedPrompts;
using kel::ui::ScriptedBox;
using kel::ui::test::ScriptedMessageBoxes;

class MessageBoxes : public ::testing::Test {
protected:
    void TearDown() override
    {
        ScriptObject::setLocale(0);
        ScriptObject::m_before = nullptr;
        ScriptObject::m_after = nullptr;
    }
};

struct ButtonSetCase {
    int buttons;
    std::vector<int> shown;   // reply codes of the buttons, in order
};

class ButtonSets : public MessageBoxes, public ::testing::WithParamInterface<ButtonSetCase> {};

// Each button of each set answers with its own answer number.
TEST_P(ButtonSets, EveryButtonGivesItsAnswer)
{
    for (int reply : GetParam().shown) {
        ScriptedMessageBoxes boxes;
        boxes.expect("text", reply);
        ScriptObject object;
        const int answer = object.messageBox("Title", "text", GetParam().buttons, ScriptObject::IC_QUESTION, "");
        EXPECT_EQ(answer, *kel::ui::answerOfReply(reply));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].buttons(), GetParam().shown);
        EXPECT_EQ(boxes.shown()[0].iconBits(), 0x20u);
        EXPECT_EQ(boxes.shown()[0].style & 0x40040000u, 0x40040000u);   // topmost, no sound
        EXPECT_EQ(boxes.shown()[0].style & 0x2000u, 0u);                // not task-modal
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, ButtonSets,
    ::testing::Values(ButtonSetCase{ScriptObject::BU_ABORT_RETRY_IGNORE, {3, 4, 5}},
                      ButtonSetCase{ScriptObject::BU_CANCEL_TRY_CONTINUE, {2, 10, 11}},
                      ButtonSetCase{ScriptObject::BU_CONTINUE_ABORT, {11, 3}},
                      ButtonSetCase{ScriptObject::BU_IGNORE_ALL_CANCEL, {5, 16, 2}},
                      ButtonSetCase{ScriptObject::BU_RETRY_CANCEL, {4, 2}},
                      ButtonSetCase{ScriptObject::BU_SKIP_ALL_CANCEL, {14, 15, 2}},
                      ButtonSetCase{ScriptObject::BU_YES_NO, {6, 7}},
                      ButtonSetCase{ScriptObject::BU_YES_NO_CANCEL, {6, 7, 2}},
                      ButtonSetCase{ScriptObject::BU_YES_NO_ALL, {6, 7, 20}},
                      ButtonSetCase{ScriptObject::BU_YES_NO_ALL_CANCEL, {6, 7, 20, 2}},
                      ButtonSetCase{ScriptObject::BU_YES_ALL_NO, {6, 19, 7}},
                      ButtonSetCase{ScriptObject::BU_YES_ALL_NO_CANCEL, {6, 19, 7, 2}},
                      ButtonSetCase{ScriptObject::BU_YES_ALL_NO_ALL, {6, 19, 7, 20}},
                      ButtonSetCase{ScriptObject::BU_YES_ALL_NO_ALL_CANCEL, {6, 19, 7, 20, 2}},
                      ButtonSetCase{ScriptObject::BU_OK, {1}},
                      ButtonSetCase{ScriptObject::BU_OK_CANCEL, {1, 2}}));

TEST_F(MessageBoxes, ReplyWithoutAnswerIsCancelOrOk)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("a", 12).expect("b", 12);
    ScriptObject object;
    EXPECT_EQ(object.messageBox("", "a", ScriptObject::BU_YES_NO, 0, ""), ScriptObject::RT_CANCEL);
    EXPECT_EQ(ScriptObject::msgBox("b", "", ScriptObject::BU_YES_NO, 0), ScriptObject::RT_OK);
    EXPECT_EQ(boxes.shown()[0].iconBits(), 0u);
    EXPECT_EQ(boxes.shown()[1].style & 0x2000u, 0x2000u);   // msgBox is task-modal
}

TEST_F(MessageBoxes, HooksBracketOnlyTheMemberBox)
{
    static std::vector<std::string> calls;
    calls.clear();
    ScriptObject::m_before = [] { calls.push_back("before"); };
    ScriptObject::m_after = [] { calls.push_back("after"); };
    ScriptedMessageBoxes boxes;
    boxes.expect("member", kel::ui::ReplyOk).expect("static", kel::ui::ReplyOk);
    ScriptObject object;
    object.messageBox("", "member", ScriptObject::BU_OK, 0, "details");
    ScriptObject::msgBox("static", "", ScriptObject::BU_OK, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(boxes.shown()[0].details, "details");
}

struct MessageCase {
    bool question;
    bool cancel;
    int reply;
    int result;
};

class Message : public MessageBoxes, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Message, ReducesTheAnswer)
{
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"Sure?", GetParam().reply, "Question"});
    EXPECT_EQ(ScriptObject::messageQuestion("Sure?", "", GetParam().question, GetParam().cancel),
              GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Replies, Message,
                         ::testing::Values(MessageCase{true, true, kel::ui::ReplyCancel, 2},
                                           MessageCase{true, true, kel::ui::ReplyYes, 1},
                                           MessageCase{true, true, kel::ui::ReplyNo, 0},
                                           MessageCase{false, true, kel::ui::ReplyCancel, 0},
                                           MessageCase{false, true, kel::ui::ReplyOk, 1},
                                           MessageCase{true, false, kel::ui::ReplyYes, 1},
                                           MessageCase{false, false, kel::ui::ReplyOk, 1}));

TEST_F(MessageBoxes, EmptyTitlesNameTheKind)
{
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"e", kel::ui::ReplyOk, "Error"})
        .expect(ScriptedBox{"i", kel::ui::ReplyOk, "Information"})
        .expect(ScriptedBox{"w", kel::ui::ReplyOk, "Warning"})
        .expect(ScriptedBox{"c", kel::ui::ReplyOk, "Custom"});
    EXPECT_EQ(ScriptObject::messageError("e"), 1);
    ScriptObject::messageInfo("i");
    ScriptObject::messageWarning("w");
    ScriptObject::messageWarning("c", "Custom");
    EXPECT_EQ(boxes.shown()[0].buttons(), (std::vector<int>{1}));
    EXPECT_EQ(boxes.shown()[0].iconBits(), 0x10u);
    EXPECT_EQ(boxes.shown()[1].iconBits(), 0x40u);
    EXPECT_EQ(boxes.shown()[2].iconBits(), 0x30u);
}

TEST_F(MessageBoxes, CaptionsFollowTheLocale)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("x", kel::ui::ReplyNo).expect("y", kel::ui::ReplyNo);
    ScriptObject::setLocale(1);
    ScriptObject object;
    object.messageBox("", "x", ScriptObject::BU_YES_NO_CANCEL, 0, "");
    EXPECT_EQ(boxes.shown()[0].captionOf(6), "Oui");
    EXPECT_EQ(boxes.shown()[0].captionOf(7), "Non");
    EXPECT_EQ(boxes.shown()[0].captionOf(2), "Annuler");
    ScriptObject::setLocale(-1);
    object.messageBox("", "y", ScriptObject::BU_YES_NO_CANCEL, 0, "");
    EXPECT_TRUE(boxes.shown()[1].captions.empty());
}

TEST_F(MessageBoxes, ValNamesTheConstantsExactly)
{
    const ScriptObject object;
    EXPECT_EQ(object.VAL("BU_YES_NO"), 7);
    EXPECT_EQ(object.VAL("RT_YESTOALL"), 215);
    EXPECT_EQ(object.VAL("IC_ERROR"), 101);
    EXPECT_EQ(object.VAL("bu_yes_no"), 0);
    EXPECT_EQ(object.VAL(""), 0);
}

TEST(Prompts, NumbersKeepTheirValueAfterEsc)
{
    ScriptedPrompts prompts;
    prompts.cancel("Count").answer("Count", "12").cancel("Ratio").answer("Ratio", " 2.5 ");
    ScriptObject object;
    EXPECT_EQ(object.prompt("Count", 5), 5);
    EXPECT_EQ(object.prompt("Count", 5), 12);
    EXPECT_EQ(object.prompt("Ratio", 0.5), 0.5);
    EXPECT_EQ(object.prompt("Ratio", 0.5), 2.5);
    EXPECT_EQ(prompts.shown()[0].field, "5");
    EXPECT_EQ(prompts.shown()[0].resource, 131);
    EXPECT_EQ(prompts.shown()[2].resource, 136);
}

TEST(Prompts, TextIsEmptyAfterCancel)
{
    ScriptedPrompts prompts;
    prompts.cancel("Name").answer("Name", "pit 2");
    ScriptObject object;
    EXPECT_EQ(object.prompt("Name", std::string("preset")), "");
    EXPECT_EQ(object.prompt("Name", std::string("preset")), "pit 2");
    EXPECT_EQ(prompts.shown()[0].field, "preset");
    EXPECT_TRUE(prompts.shown()[0].hasCancel);
}

TEST(Prompts, InvalidNumberAsksAgain)
{
    ScriptedPrompts prompts;
    prompts.answer("Count", "12x").answer("Count", "13");
    ScriptedMessageBoxes boxes;
    boxes.expect("Please enter an integer.", kel::ui::ReplyOk);
    ScriptObject object;
    EXPECT_EQ(object.prompt("Count", 1), 13);
    EXPECT_EQ(prompts.shown()[1].field, "12x");   // the dialog stayed open with the text
}

TEST(Prompts, LabelIsTranslated)
{
    ScriptedPrompts prompts;
    prompts.answer("Nombre", "3");
    ScriptObject object;
    object.addTranslation(2, "Number", "Nombre");
    ScriptObject::setLocale(2);
    EXPECT_EQ(object.prompt("Number", 1), 3);
    ScriptObject::setLocale(0);
}

TEST(ProgressText, EmptyCallEndsItAndTheNextStartsAnother)
{
    ScriptObject object;
    object.progressText("Title", "10 %");
    CThreadedProgressText* first = ScriptObject::progressTextObject();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isShown());
    EXPECT_STREQ(first->textBuffer(), "10 %");
    EXPECT_STREQ(first->titleBuffer(), "Title");
    object.progressText("", "20 %");
    EXPECT_STREQ(first->titleBuffer(), "Title");   // an empty title leaves its buffer
    EXPECT_STREQ(first->textBuffer(), "20 %");
    object.progressText("", "");
    EXPECT_EQ(ScriptObject::progressTextObject(), nullptr);
    object.progressText("T", "x");
    EXPECT_NE(ScriptObject::progressTextObject(), nullptr);
    const ScriptObject another;   // constructing a sheet forgets it
    EXPECT_EQ(ScriptObject::progressTextObject(), nullptr);
}

TEST(ProgressText, LongTextIsCutAtACharacter)
{
    ScriptObject object;
    std::string text(98, 'a');
    text += "é";
    object.progressText("t", text);
    EXPECT_EQ(std::string(ScriptObject::progressTextObject()->textBuffer()), std::string(98, 'a'));
    object.progressText("", "");
}

} // namespace
