#include "kelui/MessageBoxCodes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kel::ui {

namespace {

struct NamedValue {
    std::string_view name;
    int value;
};

struct ButtonSetRow {
    int value;
    uint32_t style;
};

constexpr std::array<ButtonSetRow, 16> kButtonSets{{
    {BU_ABORT_RETRY_IGNORE, 2},
    {BU_CANCEL_TRY_CONTINUE, 6},
    {BU_CONTINUE_ABORT, 7},
    {BU_IGNORE_ALL_CANCEL, 9},
    {BU_RETRY_CANCEL, 5},
    {BU_SKIP_ALL_CANCEL, 8},
    {BU_YES_NO, 4},
    {BU_YES_NO_CANCEL, 3},
    {BU_YES_NO_ALL, StyleNoToAll | 4},
    {BU_YES_NO_ALL_CANCEL, StyleNoToAll | 3},
    {BU_YES_ALL_NO, StyleYesToAll | 4},
    {BU_YES_ALL_NO_CANCEL, StyleYesToAll | 3},
    {BU_YES_ALL_NO_ALL, StyleYesToAll | StyleNoToAll | 4},
    {BU_YES_ALL_NO_ALL_CANCEL, StyleYesToAll | StyleNoToAll | 3},
    {BU_OK, 0},
    {BU_OK_CANCEL, 1},
}};

constexpr std::array<NamedValue, 35> kConstants{{
    {"BU_ABORT_RETRY_IGNORE", BU_ABORT_RETRY_IGNORE},
    {"BU_CANCEL_TRY_CONTINUE", BU_CANCEL_TRY_CONTINUE},
    {"BU_CONTINUE_ABORT", BU_CONTINUE_ABORT},
    {"BU_IGNORE_ALL_CANCEL", BU_IGNORE_ALL_CANCEL},
    {"BU_RETRY_CANCEL", BU_RETRY_CANCEL},
    {"BU_SKIP_ALL_CANCEL", BU_SKIP_ALL_CANCEL},
    {"BU_YES_NO", BU_YES_NO},
    {"BU_YES_NO_CANCEL", BU_YES_NO_CANCEL},
    {"BU_YES_NO_ALL", BU_YES_NO_ALL},
    {"BU_YES_NO_ALL_CANCEL", BU_YES_NO_ALL_CANCEL},
    {"BU_YES_ALL_NO", BU_YES_ALL_NO},
    {"BU_YES_ALL_NO_CANCEL", BU_YES_ALL_NO_CANCEL},
    {"BU_YES_ALL_NO_ALL", BU_YES_ALL_NO_ALL},
    {"BU_YES_ALL_NO_ALL_CANCEL", BU_YES_ALL_NO_ALL_CANCEL},
    {"BU_OK", BU_OK},
    {"BU_OK_CANCEL", BU_OK_CANCEL},
    {"IC_WARNING", IC_WARNING},
    {"IC_ERROR", IC_ERROR},
    {"IC_INFORMATION", IC_INFORMATION},
    {"IC_QUESTION", IC_QUESTION},
    {"RT_ABORT", RT_ABORT},
    {"RT_CANCEL", RT_CANCEL},
    {"RT_CLOSE", RT_CLOSE},
    {"RT_CONTINUE", RT_CONTINUE},
    {"RT_IGNORE", RT_IGNORE},
    {"RT_IGNOREALL", RT_IGNOREALL},
    {"RT_NO", RT_NO},
    {"RT_NOTOALL", RT_NOTOALL},
    {"RT_OK", RT_OK},
    {"RT_RETRY", RT_RETRY},
    {"RT_SKIP", RT_SKIP},
    {"RT_SKIPALL", RT_SKIPALL},
    {"RT_TRYAGAIN", RT_TRYAGAIN},
    {"RT_YES", RT_YES},
    {"RT_YESTOALL", RT_YESTOALL},
}};

struct ReplyAnswer {
    int reply;
    int answer;
};

constexpr std::array<ReplyAnswer, 15> kAnswers{{
    {ReplyOk, RT_OK},
    {ReplyCancel, RT_CANCEL},
    {ReplyAbort, RT_ABORT},
    {ReplyRetry, RT_RETRY},
    {ReplyIgnore, RT_IGNORE},
    {ReplyYes, RT_YES},
    {ReplyNo, RT_NO},
    {ReplyClose, RT_CLOSE},
    {ReplyTryAgain, RT_TRYAGAIN},
    {ReplyContinue, RT_CONTINUE},
    {ReplySkip, RT_SKIP},
    {ReplySkipAll, RT_SKIPALL},
    {ReplyIgnoreAll, RT_IGNOREALL},
    {ReplyYesToAll, RT_YESTOALL},
    {ReplyNoToAll, RT_NOTOALL},
}};

struct CaptionRow {
    int key;
    const char* english;
    const char* french;
    const char* spanish;
};

constexpr std::array<CaptionRow, 19> kCaptions{{
    {ReplyOk, "OK", "OK", "Autorización"},
    {ReplyCancel, "Cancel", "Annuler", "Cancelación"},
    {ReplyAbort, "Abort", "Arrêt", "Paro"},
    {ReplyRetry, "Retry", "Réessayer", "Recomprobación"},
    {ReplyIgnore, "Ignore", "Ignorer", "Ignorar"},
    {ReplyYes, "Yes", "Oui", "Sí"},
    {ReplyNo, "No", "Non", "No"},
    {ReplyHelp, "Help", "Aide", "Ayuda"},
    {ReplyTryAgain, "Try again", "Essayer encore", "Intentar aún"},
    {ReplyContinue, "Continue", "Continuer", "Continúe"},
    {ReplySkip, "Skip", "Sauter", "Salto"},
    {ReplySkipAll, "Skip all", "Sauter tout", "Saltar todo"},
    {ReplyIgnoreAll, "Ignore all", "Ignorer tout", "Ignorar todo"},
    {ReplyYesToAll, "Yes to all", "Oui pour tous", "Sí para todos"},
    {ReplyNoToAll, "No to all", "Non pour tous", "No para todos"},
    {ReplyReport, "Report", "Rapport", "Informe"},
    {CaptionDetailsShown, "<< More", "<< En detail", "<< Más información"},
    {CaptionDetailsHidden, "More >>", "En detail >>", "Más información >>"},
    {CaptionRememberAnswer, "Do not show again", "Ne plus afficher ce message", "No muestre otra vez"},
}};

} // namespace

uint32_t buttonSetStyle(int buttonSet)
{
    for (const auto& row : kButtonSets)
        if (row.value == buttonSet)
            return row.style;
    return buttonSetStyle(BU_OK);
}

uint32_t iconStyle(int icon)
{
    switch (icon) {
    case IC_WARNING: return 0x30;
    case IC_ERROR: return 0x10;
    case IC_INFORMATION: return 0x40;
    case IC_QUESTION: return 0x20;
    default: return 0;
    }
}

uint32_t messageStyle(int buttonSet, int icon, bool taskModal)
{
    uint32_t style = buttonSetStyle(buttonSet) | iconStyle(icon) | StyleTopmost | StyleNoSound;
    if (taskModal)
        style |= StyleTaskModal;
    return style;
}

std::vector<int> buttonsOfStyle(uint32_t style)
{
    std::vector<int> buttons;
    switch (style & StyleButtonMask) {
    case 0: buttons = {ReplyOk}; break;
    case 1: buttons = {ReplyOk, ReplyCancel}; break;
    case 2: buttons = {ReplyAbort, ReplyRetry, ReplyIgnore}; break;
    case 3: buttons = {ReplyYes, ReplyNo, ReplyCancel}; break;
    case 4: buttons = {ReplyYes, ReplyNo}; break;
    case 5: buttons = {ReplyRetry, ReplyCancel}; break;
    case 6: buttons = {ReplyCancel, ReplyTryAgain, ReplyContinue}; break;
    case 7: buttons = {ReplyContinue, ReplyAbort}; break;
    case 8: buttons = {ReplySkip, ReplySkipAll, ReplyCancel}; break;
    case 9: buttons = {ReplyIgnore, ReplyIgnoreAll, ReplyCancel}; break;
    default: buttons = {ReplyOk}; break;
    }
    const auto insertAfter = [&buttons](int anchor, int extra) {
        const auto at = std::find(buttons.begin(), buttons.end(), anchor);
        if (at != buttons.end())
            buttons.insert(std::next(at), extra);
    };
    if (style & StyleYesToAll)
        insertAfter(ReplyYes, ReplyYesToAll);
    if (style & StyleNoToAll)
        insertAfter(ReplyNo, ReplyNoToAll);
    return buttons;
}

std::optional<int> answerOfReply(int reply)
{
    for (const auto& row : kAnswers)
        if (row.reply == reply)
            return row.answer;
    return std::nullopt;
}

int constantValue(std::string_view name)
{
    for (const auto& constant : kConstants)
        if (constant.name == name)
            return constant.value;
    return 0;
}

std::map<int, std::string> buttonCaptions(int locale)
{
    std::map<int, std::string> captions;
    if (locale < 0)
        return captions;
    for (const auto& row : kCaptions)
        captions[row.key] = locale == 1 ? row.french : locale == 2 ? row.spanish : row.english;
    return captions;
}

} // namespace kel::ui
