#include "objects/PromptFloat.h"

#include "objects/PromptDouble.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

PromptFloat::PromptFloat()
    : PromptDialog(132, false)
{
}

std::string PromptFloat::fieldText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(m_value));
    return text;
}

bool PromptFloat::takeField(const std::string& text)
{
    double value = 0.0;
    if (!PromptDouble::parse(text, value) || std::fabs(value) > FLT_MAX)
        return false;
    m_value = static_cast<float>(value);
    return true;
}
