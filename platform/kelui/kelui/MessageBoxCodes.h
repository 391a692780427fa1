#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The numbers of the system's message boxes, in one place: the button sets, icons
// and answers that callers pass and compare, the window style word built from them,
// the reply codes of the window and the button captions of each language.
namespace kel::ui {

// Button sets.
inline constexpr int BU_ABORT_RETRY_IGNORE = 1;
inline constexpr int BU_CANCEL_TRY_CONTINUE = 2;
inline constexpr int BU_CONTINUE_ABORT = 3;
inline constexpr int BU_IGNORE_ALL_CANCEL = 4;
inline constexpr int BU_RETRY_CANCEL = 5;
inline constexpr int BU_SKIP_ALL_CANCEL = 6;
inline constexpr int BU_YES_NO = 7;
inline constexpr int BU_YES_NO_CANCEL = 8;
inline constexpr int BU_YES_NO_ALL = 9;
inline constexpr int BU_YES_NO_ALL_CANCEL = 10;
inline constexpr int BU_YES_ALL_NO = 11;
inline constexpr int BU_YES_ALL_NO_CANCEL = 12;
inline constexpr int BU_YES_ALL_NO_ALL = 13;
inline constexpr int BU_YES_ALL_NO_ALL_CANCEL = 14;
inline constexpr int BU_OK = 15;
inline constexpr int BU_OK_CANCEL = 16;

// Icons.
inline constexpr int IC_WARNING = 100;
inline constexpr int IC_ERROR = 101;
inline constexpr int IC_INFORMATION = 102;
inline constexpr int IC_QUESTION = 103;

// Answers.
inline constexpr int RT_ABORT = 201;
inline constexpr int RT_CANCEL = 202;
inline constexpr int RT_CLOSE = 203;
inline constexpr int RT_CONTINUE = 204;
inline constexpr int RT_IGNORE = 205;
inline constexpr int RT_IGNOREALL = 206;
inline constexpr int RT_NO = 207;
inline constexpr int RT_NOTOALL = 208;
inline constexpr int RT_OK = 209;
inline constexpr int RT_RETRY = 210;
inline constexpr int RT_SKIP = 211;
inline constexpr int RT_SKIPALL = 212;
inline constexpr int RT_TRYAGAIN = 213;
inline constexpr int RT_YES = 214;
inline constexpr int RT_YESTOALL = 215;

// Reply codes of the window (the number of the pressed button), and the other keys
// of its caption map.
enum Reply : int {
    ReplyOk = 1,
    ReplyCancel = 2,        // also the reply of a window that cannot be shown
    ReplyAbort = 3,
    ReplyRetry = 4,
    ReplyIgnore = 5,
    ReplyYes = 6,
    ReplyNo = 7,
    ReplyClose = 8,
    ReplyHelp = 9,
    ReplyTryAgain = 10,
    ReplyContinue = 11,
    ReplySkip = 14,
    ReplySkipAll = 15,
    ReplyIgnoreAll = 16,
    ReplyYesToAll = 19,
    ReplyNoToAll = 20,
    ReplyReport = 21,
    CaptionDetailsShown = 30,            // the details button while the details show
    CaptionDetailsHidden = 31,           // the details button while they are hidden
    CaptionRememberAnswer = 0x01000000,  // the check box that remembers an answer
};

// Style word bits. The low four bits choose the Windows button layout, the next four
// the icon.
inline constexpr uint32_t StyleButtonMask = 0x0000000F;
inline constexpr uint32_t StyleIconMask = 0x000000F0;
inline constexpr uint32_t StyleTaskModal = 0x00002000;
inline constexpr uint32_t StyleTopmost = 0x00040000;
inline constexpr uint32_t StyleYesToAll = 0x08000000;   // "Yes to all" after Yes
inline constexpr uint32_t StyleNoToAll = 0x10000000;    // "No to all" after No
inline constexpr uint32_t StyleNoSound = 0x40000000;

// Style code of a button set; a value outside 1 to 16 gets the code of BU_OK, so
// that the box can still be closed.
uint32_t buttonSetStyle(int buttonSet);

// Style bits of an icon: 0x30 warning, 0x10 error, 0x40 information, 0x20 question;
// 0 (no icon) for any other number.
uint32_t iconStyle(int icon);

// The whole style word of a box: button set, icon, topmost, no sound, and task-modal
// when asked.
uint32_t messageStyle(int buttonSet, int icon, bool taskModal);

// The buttons a style word shows, in order, as reply codes. An unknown layout shows OK.
std::vector<int> buttonsOfStyle(uint32_t style);

// The answer (201 to 215) of a reply code; none for a reply without an answer.
std::optional<int> answerOfReply(int reply);

// The value of a button-set, icon or answer constant by its exact name; 0 otherwise.
int constantValue(std::string_view name);

// Caption map handed to the window: locale 1 French, 2 Spanish, 0 and above 2
// English; empty for a negative locale (the window keeps its own captions, English).
std::map<int, std::string> buttonCaptions(int locale);

} // namespace kel::ui
