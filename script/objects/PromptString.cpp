#include "objects/PromptString.h"

PromptString::PromptString()
    : PromptDialog(130, true)
{
}

bool PromptString::takeField(const std::string& text)
{
    m_value = text;
    return true;
}
