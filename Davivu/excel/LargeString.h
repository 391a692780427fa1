#pragma once
#include <cstdint>
#include <vector>

namespace YExcel {

// Long string of the records (FORMAT, STYLE, SST, ...): count u16, option byte u8
// (bit 0 16-bit characters, bit 2 phonetic block, bit 3 formatting runs), run count
// u16 and phonetic size u32 when announced, the characters, then the runs and the
// phonetic block. Runs and phonetic blocks are skipped on reading and never written.
// At most 32767 characters are written.
class LargeString {
public:
    static constexpr uint32_t kMaxChars = 32767;
    static constexpr uint8_t kUnset = 255;

    LargeString();
    LargeString(const LargeString&) = default;
    LargeString& operator=(const LargeString&) = default;
    LargeString(LargeString&&) noexcept = default;
    LargeString& operator=(LargeString&&) noexcept = default;

    LargeString& operator=(const char* text);       // 8-bit characters, option byte 0
    LargeString& operator=(const char16_t* text);   // 16-bit characters, option byte 1

    // Bytes consumed, 0 when the string runs past `available`.
    uint32_t Read(const char* p, uint32_t available);
    // Appends `count` characters of one piece whose option byte is at p. The first
    // piece of a string carries the run count and phonetic size behind that byte; the
    // runs and the phonetic block are skipped after the last piece. Returns the bytes
    // consumed; 0 for a count of 0 or when the piece runs past `available`.
    uint32_t ContinueRead(const char* p, int count, uint32_t available, bool firstPiece, bool lastPiece);
    uint32_t Write(char* p);
    uint32_t DataSize();
    uint32_t RecordSize();
    uint32_t StringSize();   // bytes of the characters

    bool IsWide() const { return (optionFlags & 1) != 0; }
    uint32_t Length() const;  // characters of the text of the current width

    std::vector<char16_t> wideChars;
    std::vector<char> narrowChars;
    uint8_t optionFlags = kUnset;
    uint16_t runCount = 0;
    uint32_t phoneticSize = 0;
};

} // namespace YExcel
