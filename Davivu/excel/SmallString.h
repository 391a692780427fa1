#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace YExcel {

// Short string of the records (font and sheet names): count u8, option byte u8, then
// 8-bit or (option bit 0) 16-bit characters. At most 255 characters are written.
class SmallString {
public:
    static constexpr uint32_t kMaxChars = 255;

    SmallString();
    SmallString(const SmallString&) = default;
    SmallString& operator=(const SmallString&) = default;
    SmallString(SmallString&&) noexcept = default;
    SmallString& operator=(SmallString&&) noexcept = default;

    SmallString& operator=(const char* text);       // 8-bit text, option byte 0
    SmallString& operator=(const char16_t* text);   // 16-bit text, option byte 1

    // Bytes consumed, 0 when the string runs past `available`.
    uint32_t Read(const char* p, uint32_t available);
    uint32_t Write(char* p);
    uint32_t DataSize();
    uint32_t RecordSize();
    uint32_t StringSize();   // characters of the text of the current width
    void Reset();

    bool IsWide() const { return (optionFlags & 1) != 0; }

    std::optional<std::u16string> wideText;
    std::optional<std::string> narrowText;
    uint8_t optionFlags = 0;
};

} // namespace YExcel
