#include "kelui/MessageBoxCodes.h"

#include "kelui/MessageBoxService.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kel::ui;

namespace {

// One row per button set: the window style code and the buttons it shows, each as
// the window's reply code and the answer that reply becomes.
struct ButtonSetCase {
    const char* name;
    int value;
    uint32_t style;
    std::vector<std::pair<int, int>> buttons;
};

class ButtonSets : public ::testing::TestWithParam<ButtonSetCase> {};

TEST_P(ButtonSets, StyleButtonsAndAnswers)
{
    const ButtonSetCase& c = GetParam();
    EXPECT_EQ(constantValue(c.name), c.value);
    EXPECT_EQ(buttonSetStyle(c.value), c.style);
    std::vector<int> replies;
    for (const auto& [reply, answer] : c.buttons)
        replies.push_back(reply);
    EXPECT_EQ(buttonsOfStyle(c.style), replies);
    // The topmost, no-sound, task-modal and icon bits do not change the buttons.
    EXPECT_EQ(buttonsOfStyle(messageStyle(c.value, IC_QUESTION, true)), replies);

    // Each button pressed in a box shown through the service gives its answer.
    for (const auto& [reply, answer] : c.buttons) {
        test::ScriptedMessageBoxes boxes;
        boxes.expect("pick", reply);
        const int got = MessageBoxService::showMessageWindow("Box", "pick one", "",
                                                             messageStyle(c.value, IC_WARNING, false), 0);
        EXPECT_EQ(got, reply);
        EXPECT_EQ(answerOfReply(got), answer) << "reply " << reply;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].buttons(), replies);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ButtonSets, ::testing::Values(
    ButtonSetCase{"BU_ABORT_RETRY_IGNORE", 1, 2, {{3, 201}, {4, 210}, {5, 205}}},
    ButtonSetCase{"BU_CANCEL_TRY_CONTINUE", 2, 6, {{2, 202}, {10, 213}, {11, 204}}},
    ButtonSetCase{"BU_CONTINUE_ABORT", 3, 7, {{11, 204}, {3, 201}}},
    ButtonSetCase{"BU_IGNORE_ALL_CANCEL", 4, 9, {{5, 205}, {16, 206}, {2, 202}}},
    ButtonSetCase{"BU_RETRY_CANCEL", 5, 5, {{4, 210}, {2, 202}}},
    ButtonSetCase{"BU_SKIP_ALL_CANCEL", 6, 8, {{14, 211}, {15, 212}, {2, 202}}},
    ButtonSetCase{"BU_YES_NO", 7, 4, {{6, 214}, {7, 207}}},
    ButtonSetCase{"BU_YES_NO_CANCEL", 8, 3, {{6, 214}, {7, 207}, {2, 202}}},
    ButtonSetCase{"BU_YES_NO_ALL", 9, 0x10000004, {{6, 214}, {7, 207}, {20, 208}}},
    ButtonSetCase{"BU_YES_NO_ALL_CANCEL", 10, 0x10000003, {{6, 214}, {7, 207}, {20, 208}, {2, 202}}},
    ButtonSetCase{"BU_YES_ALL_NO", 11, 0x08000004, {{6, 214}, {19, 215}, {7, 207}}},
    ButtonSetCase{"BU_YES_ALL_NO_CANCEL", 12, 0x08000003, {{6, 214}, {19, 215}, {7, 207}, {2, 202}}},
    ButtonSetCase{"BU_YES_ALL_NO_ALL", 13, 0x18000004, {{6, 214}, {19, 215}, {7, 207}, {20, 208}}},
    ButtonSetCase{"BU_YES_ALL_NO_ALL_CANCEL", 14, 0x18000003,
                  {{6, 214}, {19, 215}, {7, 207}, {20, 208}, {2, 202}}},
    ButtonSetCase{"BU_OK", 15, 0, {{1, 209}}},
    ButtonSetCase{"BU_OK_CANCEL", 16, 1, {{1, 209}, {2, 202}}}),
    [](const ::testing::TestParamInfo<ButtonSetCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxCodes, ReplyWithoutAnswer)
{
    // Close (8) has an answer although no button set shows it.
    EXPECT_EQ(answerOfReply(8), 203);
    for (const int reply : {-1, 0, 9, 12, 13, 17, 18, 21, 30, 31, 0x01000000})
        EXPECT_FALSE(answerOfReply(reply).has_value()) << reply;
}

TEST(MessageBoxCodes, UndefinedButtonSetShowsOk)
{
    for (const int value : {0, 17, -3})
        EXPECT_EQ(buttonsOfStyle(buttonSetStyle(value)), std::vector<int>{ReplyOk}) << value;
}

TEST(MessageBoxCodes, StyleWord)
{
    struct Case { int buttons, icon; bool taskModal; uint32_t style; };
    for (const Case& c : {Case{BU_YES_NO, IC_WARNING, false, 0x40040034},
                          Case{BU_OK, IC_ERROR, false, 0x40040010},
                          Case{BU_OK_CANCEL, IC_INFORMATION, true, 0x40042041},
                          Case{BU_YES_ALL_NO_ALL_CANCEL, IC_QUESTION, true, 0x58042023},
                          Case{BU_OK, 0, false, 0x40040000},
                          Case{BU_RETRY_CANCEL, 104, false, 0x40040005}})
        EXPECT_EQ(messageStyle(c.buttons, c.icon, c.taskModal), c.style) << c.buttons << " " << c.icon;
}

TEST(MessageBoxCodes, ConstantsByExactName)
{
    struct Case { const char* name; int value; };
    for (const Case& c : {Case{"BU_YES_NO", 7}, Case{"RT_YESTOALL", 215}, Case{"RT_ABORT", 201},
                          Case{"RT_CLOSE", 203}, Case{"IC_WARNING", 100}, Case{"IC_QUESTION", 103},
                          Case{"IC_ERROR", 101}, Case{"IC_INFORMATION", 102}, Case{"RT_NOTOALL", 208},
                          Case{"bu_yes_no", 0}, Case{"rt_yestoall", 0}, Case{"BU_YES_NO ", 0},
                          Case{"BU_", 0}, Case{"", 0}, Case{"RT_YESTOALLX", 0}})
        EXPECT_EQ(constantValue(c.name), c.value) << c.name;
    const char* answers[] = {"RT_ABORT", "RT_CANCEL", "RT_CLOSE", "RT_CONTINUE", "RT_IGNORE",
                             "RT_IGNOREALL", "RT_NO", "RT_NOTOALL", "RT_OK", "RT_RETRY", "RT_SKIP",
                             "RT_SKIPALL", "RT_TRYAGAIN", "RT_YES", "RT_YESTOALL"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(constantValue(answers[i]), 201 + i) << answers[i];
}

// English, French and Spanish captions by key.
struct CaptionCase {
    int key;
    const char* english;
    const char* french;
    const char* spanish;
};

const CaptionCase kCaptions[] = {
    {1, "OK", "OK", "Autorización"},
    {2, "Cancel", "Annuler", "Cancelación"},
    {3, "Abort", "Arrêt", "Paro"},
    {4, "Retry", "Réessayer", "Recomprobación"},
    {5, "Ignore", "Ignorer", "Ignorar"},
    {6, "Yes", "Oui", "Sí"},
    {7, "No", "Non", "No"},
    {9, "Help", "Aide", "Ayuda"},
    {10, "Try again", "Essayer encore", "Intentar aún"},
    {11, "Continue", "Continuer", "Continúe"},
    {14, "Skip", "Sauter", "Salto"},
    {15, "Skip all", "Sauter tout", "Saltar todo"},
    {16, "Ignore all", "Ignorer tout", "Ignorar todo"},
    {19, "Yes to all", "Oui pour tous", "Sí para todos"},
    {20, "No to all", "Non pour tous", "No para todos"},
    {21, "Report", "Rapport", "Informe"},
    {30, "<< More", "<< En detail", "<< Más información"},
    {31, "More >>", "En detail >>", "Más información >>"},
    {0x01000000, "Do not show again", "Ne plus afficher ce message", "No muestre otra vez"},
};

TEST(MessageBoxCodes, CaptionsByLocale)
{
    struct Column { int locale; const char* CaptionCase::*caption; };
    for (const Column& column : {Column{0, &CaptionCase::english}, Column{1, &CaptionCase::french},
                                 Column{2, &CaptionCase::spanish}, Column{3, &CaptionCase::english},
                                 Column{42, &CaptionCase::english}}) {
        const auto captions = buttonCaptions(column.locale);
        EXPECT_EQ(captions.size(), std::size(kCaptions)) << column.locale;
        for (const CaptionCase& c : kCaptions) {
            const auto it = captions.find(c.key);
            ASSERT_NE(it, captions.end()) << column.locale << " " << c.key;
            EXPECT_EQ(it->second, c.*column.caption) << column.locale << " " << c.key;
        }
    }
    EXPECT_TRUE(buttonCaptions(-1).empty());
}

} // namespace
