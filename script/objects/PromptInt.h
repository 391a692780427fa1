#pragma once
#include "objects/PromptDialog.h"

#include <cstdint>

// The whole-number prompt: OK only; Esc leaves the value as it was.
class PromptInt : public PromptDialog {
public:
    PromptInt();
    int32_t m_value = 0;

    // A whole number between optional blanks; false for anything else or out of range.
    static bool parse(const std::string& text, int32_t& value);

protected:
    std::string fieldText() const override;
    bool takeField(const std::string& text) override;
    std::string invalidText() const override { return "Please enter an integer."; }
};
