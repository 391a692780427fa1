#include "kelui/MessageBoxBackend.h"

#include "kelui/MessageBoxCodes.h"

namespace kel::ui {

std::vector<int> MessageBoxRequest::buttons() const
{
    return buttonsOfStyle(style);
}

uint32_t MessageBoxRequest::iconBits() const
{
    return style & StyleIconMask;
}

std::string MessageBoxRequest::captionOf(int key) const
{
    if (const auto it = captions.find(key); it != captions.end())
        return it->second;
    const auto own = buttonCaptions(0);
    const auto it = own.find(key);
    return it == own.end() ? std::string() : it->second;
}

} // namespace kel::ui
