#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The message boxes of the pit optimiser go through this seam. The application installs
// a handler that shows the box and returns the answer; without one every box answers
// RT_CANCEL, as a box closed without a choice does.
class PitMessageBox {
public:
    // Button sets, icon and answers, numbered as the script library numbers them.
    static constexpr int32_t BU_CONTINUE_ABORT = 3;
    static constexpr int32_t IC_ERROR = 101;
    static constexpr int32_t RT_ABORT = 201;
    static constexpr int32_t RT_CANCEL = 202;

    using Handler = std::function<int32_t(const std::string& title, const std::string& text,
                                          int32_t buttons, int32_t icon,
                                          const std::string& extra)>;

    // Installs the handler of every later box; an empty one restores the default.
    static void setHandler(Handler handler);
    static int32_t show(const std::string& title, const std::string& text, int32_t buttons,
                        int32_t icon, const std::string& extra);
};
