#include "objects/PromptInt.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

PromptInt::PromptInt()
    : PromptDialog(131, false)
{
}

bool PromptInt::parse(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || parsed < std::numeric_limits<int32_t>::min()
        || parsed > std::numeric_limits<int32_t>::max())
        return false;
    for (; *end != '\0'; ++end)
        if (*end != ' ' && *end != '\t')
            return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

std::string PromptInt::fieldText() const
{
    return std::to_string(m_value);
}

bool PromptInt::takeField(const std::string& text)
{
    return parse(text, m_value);
}
