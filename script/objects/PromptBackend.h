#pragma once
#include <string>

namespace kel::script {

// What a prompt window shows: a label above one edit field, OK and, for the text
// prompt, Cancel.
struct PromptRequest {
    int resource = 0;          // the dialog: 130 text, 131 whole number, 132 float, 136 double
    std::string label;
    std::string field;         // the edit field's text when the window opens
    bool hasCancel = false;
};

// How it closed: OK with the field's text, or cancelled (Cancel, Esc, or the window
// could not be shown).
struct PromptReply {
    bool ok = false;
    std::string field;
};

// Shows a prompt window modally.
class PromptBackend {
public:
    virtual ~PromptBackend() = default;
    virtual PromptReply show(const PromptRequest& request) = 0;
};

} // namespace kel::script
