#include "objects/PromptDouble.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

PromptDouble::PromptDouble()
    : PromptDialog(136, false)
{
}

bool PromptDouble::parse(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(parsed))
        return false;
    for (; *end != '\0'; ++end)
        if (*end != ' ' && *end != '\t')
            return false;
    value = parsed;
    return true;
}

std::string PromptDouble::fieldText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", m_value);
    return text;
}

bool PromptDouble::takeField(const std::string& text)
{
    return parse(text, m_value);
}
