#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Raw Deflate (RFC 1951) of one source, levels 1 to 8: LZ77 over a 32 KiB window with
// hash chains (greedy matching at levels 1 to 3, lazy above), blocks sent stored, with
// the fixed codes or with dynamic codes, whichever is smallest. One object serves the
// entries of an archive in turn.
class ZipDeflater {
public:
    // Fills up to `size` bytes; returns the count, 0 at the end of the source.
    using Reader = std::function<size_t(unsigned char* data, size_t size)>;
    // Writes the bytes whole or returns false.
    using Writer = std::function<bool(const unsigned char* data, size_t size)>;

    ZipDeflater();

    // Compresses the whole source. False with the reason in `error` on an internal
    // error or a failed write. `written` counts the bytes handed to the writer.
    bool deflate(int level, const Reader& read, const Writer& write);
    const std::string& error() const { return m_error; }
    uint64_t written() const { return m_written; }
    // General purpose flag bits of the level: 2 for level 8, 4 for levels 1 and 2.
    static uint16_t levelFlags(int level);

private:
    void fillWindow();
    void insertString(size_t s, unsigned& head);
    unsigned longestMatch(unsigned current);
    bool tally(unsigned distance, unsigned lengthOrLiteral);
    void flushBlock(bool last);
    void sendBits(uint32_t value, int length);
    void alignToByte();
    void flushOutput();

    // Window and matching.
    std::vector<unsigned char> m_window;
    std::vector<uint16_t> m_prev;
    std::vector<uint16_t> m_head;
    unsigned m_hash = 0;
    size_t m_strStart = 0;
    size_t m_lookahead = 0;
    long m_blockStart = 0;
    unsigned m_matchStart = 0;
    unsigned m_prevLength = 0;
    bool m_eof = false;
    unsigned m_good = 0;
    unsigned m_lazy = 0;
    unsigned m_nice = 0;
    unsigned m_chain = 0;
    int m_level = 8;
    const Reader* m_read = nullptr;

    // Symbols of the current block.
    std::vector<uint8_t> m_litLen;
    std::vector<uint16_t> m_dist;
    size_t m_symbols = 0;
    size_t m_matches = 0;
    std::vector<uint32_t> m_litFreq;
    std::vector<uint32_t> m_distFreq;

    // Output.
    const Writer* m_write = nullptr;
    std::vector<unsigned char> m_out;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
    bool m_writeFailed = false;
    uint64_t m_written = 0;
    std::string m_error;
};

// CRC-32 of the zip format, continued from `crc` (0 to start).
uint32_t zipCrc32(uint32_t crc, const unsigned char* data, size_t size);
