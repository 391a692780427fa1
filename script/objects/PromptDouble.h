#pragma once
#include "objects/PromptDialog.h"

// The real-number prompt: OK only; Esc leaves the value as it was.
class PromptDouble : public PromptDialog {
public:
    PromptDouble();
    double m_value = 0.0;

    // A finite number between optional blanks; false for anything else.
    static bool parse(const std::string& text, double& value);

protected:
    std::string fieldText() const override;
    bool takeField(const std::string& text) override;
    std::string invalidText() const override { return "Please enter a number."; }
};
