#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kel::ui {

// What a message-box window is handed.
struct MessageBoxRequest {
    std::string title;                    // empty: the window takes its owner's title
    std::string text;                     // may carry the small HTML-like markup
    std::string details;                  // behind "More >>"; empty: no such button
    uint32_t style = 0;                   // see MessageBoxCodes.h
    std::map<int, std::string> captions;  // reply code → caption; empty: the window's own

    std::vector<int> buttons() const;     // reply codes in the order shown
    uint32_t iconBits() const;            // 0x10 error ... 0x40 information, 0 none
    // The caption a key shows: the handed one, else the window's own (English).
    std::string captionOf(int key) const;
};

// Shows a message-box window modally and returns its reply code (2 when it cannot
// be shown).
class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

} // namespace kel::ui
