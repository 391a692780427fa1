#include "kelui/MessageBoxService.h"

#include "kelui/HeadlessMessageBoxes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kel::ui;
using kel::ui::test::ScriptedMessageBoxes;

namespace {

std::vector<std::string> shownCaptions(const MessageBoxRequest& request)
{
    std::vector<std::string> captions;
    for (const int button : request.buttons())
        captions.push_back(request.captionOf(button));
    return captions;
}

TEST(MessageBoxService, HandsOverTextStyleAndLocaleCaptions)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("Continuer ?", ReplyNo);
    const uint32_t style = messageStyle(BU_YES_NO_CANCEL, IC_QUESTION, false);
    EXPECT_EQ(MessageBoxService::showMessageWindow("Titre", "<b>Continuer ?</b>", "plus", style, 1), ReplyNo);

    ASSERT_EQ(boxes.shown().size(), 1u);
    const MessageBoxRequest& shown = boxes.shown()[0];
    EXPECT_EQ(shown.title, "Titre");
    EXPECT_EQ(shown.text, "<b>Continuer ?</b>");   // markup reaches the window unchanged
    EXPECT_EQ(shown.details, "plus");
    EXPECT_EQ(shown.style, style);
    EXPECT_EQ(shownCaptions(shown), (std::vector<std::string>{"Oui", "Non", "Annuler"}));
    EXPECT_EQ(shown.captions.at(CaptionRememberAnswer), "Ne plus afficher ce message");
}

TEST(MessageBoxService, NegativeLocaleHandsNoCaptions)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("", ReplyOk);
    MessageBoxService::showMessageWindow("", "x", "", messageStyle(BU_OK_CANCEL, 0, true), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].captions.empty());
    EXPECT_EQ(shownCaptions(boxes.shown()[0]), (std::vector<std::string>{"OK", "Cancel"}));
}

TEST(MessageBoxService, InstalledBackendAndDefault)
{
    struct Fixed : MessageBoxBackend {
        int shows = 0;
        int show(const MessageBoxRequest&) override { return ++shows, ReplyRetry; }
    };
    auto fixed = std::make_shared<Fixed>();
    MessageBoxService::setBackend(fixed);
    EXPECT_EQ(MessageBoxService::show(MessageBoxRequest{}), ReplyRetry);
    EXPECT_EQ(fixed->shows, 1);

    MessageBoxService::setBackend(nullptr);
    EXPECT_EQ(MessageBoxService::backend().get(), &MessageBoxService::headless());
}

TEST(ScriptedMessageBoxes, UnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            EXPECT_EQ(MessageBoxService::showMessageWindow("T", "surprise", "", 0, 0), ReplyCancel);
        },
        "unexpected message box titled \"T\" with the text \"surprise\"");
}

TEST(ScriptedMessageBoxes, UnusedReplyFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            boxes.expect("first", ReplyOk).expect("second", ReplyOk);
            MessageBoxService::showMessageWindow("", "first", "", 0, 0);
        },
        "scripted message box never shown: reply 1, title containing \"\", text containing \"second\"");
}

TEST(ScriptedMessageBoxes, RestoresThePreviousBackend)
{
    const auto before = MessageBoxService::backend();
    {
        ScriptedMessageBoxes boxes;
        EXPECT_NE(MessageBoxService::backend(), before);
    }
    EXPECT_EQ(MessageBoxService::backend(), before);
}

TEST(ScriptedMessageBoxes, BoxOnTheDefaultBackendFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(MessageBoxService::showMessageWindow("Oops", "nobody asked", "", 0, 0),
                            "unexpected message box titled \"Oops\"");
    EXPECT_EQ(MessageBoxService::headless().failures().size(), 1u);
}

} // namespace
