#pragma once
#include "objects/PromptDialog.h"

// The real-number prompt in single precision: OK only; Esc leaves the value as it was.
// A new prompt holds 0 and an empty label.
class PromptFloat : public PromptDialog {
public:
    PromptFloat();
    float m_value = 0.0f;

protected:
    std::string fieldText() const override;
    bool takeField(const std::string& text) override;
    std::string invalidText() const override { return "Please enter a number."; }
};
