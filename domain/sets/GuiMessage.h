#pragma once
#include <cstdint>
#include <string>

// The message boxes of the domain library: notices, yes/no questions and the group
// question of code that has no window of its own. Every box is a script object's
// message box. The process-wide switch that silences them is kelui's verbose gate,
// shared with every other caller of the switch.
class GuiMessage {
public:
    // Answers of apply.
    static constexpr int NO = 0;
    static constexpr int YES = 1;
    static constexpr int YESALL = 2;
    static constexpr int NOALL = 3;
    static constexpr int CANCEL = 4;

    static void warning(std::string text);
    static void warning(std::string title, std::string text);
    static void error(std::string text);
    static void error(std::string title, std::string text);
    static void information(std::string text);
    static void information(std::string title, std::string text);

    // False only for No (or Abort), and without a box while silenced; true for any
    // other answer, and when an outside interface suppresses the box.
    static bool question(std::string text);
    static bool question(std::string title, std::string text);
    // A yes/no question with the warning icon; the flag does not change the box.
    static bool hotQuestion(std::string text, bool flag);
    static bool hotQuestion(std::string title, std::string text, bool flag);

    // Yes and No, with Yes to All and No to All when toAll, with Cancel when cancel.
    // NO, YES, YESALL, NOALL or CANCEL; -1 when no box was shown or for any other answer.
    static int32_t apply(std::string text, bool toAll, bool cancel);
    static int32_t apply(std::string title, std::string text, bool toAll, bool cancel);

    // Mode 0 silences, 1 allows boxes, any other mode only reads the switch; returns it.
    static bool isVerbose(int32_t mode);
    // While the value is not 0 no box is shown.
    static void setGuiApi(int32_t value);

private:
    // 1 for OK, Yes or Continue; 0 for No or Abort; -1 otherwise or when not shown.
    static int32_t message(std::string title, std::string text, bool question, int icon);
};
