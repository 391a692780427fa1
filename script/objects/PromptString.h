#pragma once
#include "objects/PromptDialog.h"

// The text prompt: OK and Cancel.
class PromptString : public PromptDialog {
public:
    PromptString();
    std::string m_value;

protected:
    std::string fieldText() const override { return m_value; }
    bool takeField(const std::string& text) override;
};
