#pragma once
#include "kelui/MessageBoxBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kel::ui {

class HeadlessMessageBoxes;

// The process's message-box window: every box of the system goes through it to the
// back end in force, the headless one unless a program installs another.
class MessageBoxService {
public:
    // Shows the box and returns the window's reply code.
    static int show(const MessageBoxRequest& request);

    // Hands the window the title, the text, the details, the style word and the
    // button captions of the locale (none for a negative locale); returns its reply.
    static int showMessageWindow(const std::string& title, const std::string& text,
                                 const std::string& details, uint32_t style, int locale);

    static std::shared_ptr<MessageBoxBackend> backend();
    // Null restores the default headless back end.
    static void setBackend(std::shared_ptr<MessageBoxBackend> backend);
    // The default back end, whether in force or not.
    static HeadlessMessageBoxes& headless();
};

} // namespace kel::ui
