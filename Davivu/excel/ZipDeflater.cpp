#include "excel/ZipDeflater.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr size_t kDeflateWSize = 32768;
constexpr size_t kDeflateWMask = kDeflateWSize - 1;
constexpr size_t kDeflateWindowSize = 2 * kDeflateWSize;
constexpr unsigned kDeflateMinMatch = 3;
constexpr unsigned kDeflateMaxMatch = 258;
constexpr size_t kDeflateMinLookahead = kDeflateMaxMatch + kDeflateMinMatch + 1;
constexpr unsigned kDeflateMaxDist = static_cast<unsigned>(kDeflateWSize - kDeflateMinLookahead);
constexpr unsigned kDeflateHashMask = 32767;
constexpr unsigned kDeflateTooFar = 4096;
constexpr size_t kDeflateLitBuffer = 32768;
constexpr size_t kDeflateOutBuffer = 16384;
constexpr int kDeflateMaxBits = 15;
constexpr int kDeflateMaxBlBits = 7;

struct DeflateLevel {
    unsigned good, lazy, nice, chain;
};
constexpr std::array<DeflateLevel, 9> kDeflateLevels = {{{0, 0, 0, 0},
                                                         {4, 4, 8, 4},
                                                         {4, 5, 16, 8},
                                                         {4, 6, 32, 32},
                                                         {4, 4, 16, 16},
                                                         {8, 16, 32, 32},
                                                         {8, 16, 128, 128},
                                                         {8, 32, 128, 256},
                                                         {32, 128, 258, 1024}}};

constexpr std::array<unsigned, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned, 30> kDistBase = {1,    2,    3,    4,     5,     7,     9,    13,
                                                17,   25,   33,   49,    65,    97,    129,  193,
                                                257,  385,  513,  769,   1025,  1537,  2049, 3073,
                                                4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<int, 19> kBlOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

struct DeflateTables {
    std::array<uint8_t, 256> lengthCode{};     // match length - 3 -> code - 257
    std::array<uint8_t, kDeflateWSize> distCode{};  // distance - 1 -> code
    std::array<uint32_t, 256> crc{};
    DeflateTables()
    {
        for (unsigned c = 0; c < 29; ++c) {
            const unsigned span = 1u << kLengthExtra[c];
            for (unsigned l = 0; l < span && kLengthBase[c] - 3 + l < 256; ++l)
                lengthCode[kLengthBase[c] - 3 + l] = static_cast<uint8_t>(c);
        }
        lengthCode[255] = 28;
        for (unsigned c = 0; c < 30; ++c) {
            const unsigned span = 1u << kDistExtra[c];
            for (unsigned d = 0; d < span; ++d)
                distCode[kDistBase[c] - 1 + d] = static_cast<uint8_t>(c);
        }
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crc[n] = c;
        }
    }
};

const DeflateTables& deflateTables()
{
    static const DeflateTables tables;
    return tables;
}

// Optimal code lengths limited to `limit` bits (package-merge). Symbols of frequency 0
// get length 0; a lone used symbol gets length 1.
std::vector<uint8_t> limitedCodeLengths(const std::vector<uint32_t>& freq, int limit)
{
    std::vector<uint8_t> lengths(freq.size(), 0);
    std::vector<int> used;
    for (size_t i = 0; i < freq.size(); ++i)
        if (freq[i] > 0)
            used.push_back(static_cast<int>(i));
    if (used.empty())
        return lengths;
    if (used.size() == 1) {
        lengths[static_cast<size_t>(used[0])] = 1;
        return lengths;
    }
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        return freq[static_cast<size_t>(a)] < freq[static_cast<size_t>(b)];
    });
    struct Node {
        uint64_t weight;
        int leaf;  // symbol, or -1 for a package
        int left, right;
    };
    std::vector<Node> nodes;
    std::vector<int> leaves;
    for (int s : used) {
        leaves.push_back(static_cast<int>(nodes.size()));
        nodes.push_back({freq[static_cast<size_t>(s)], s, -1, -1});
    }
    std::vector<int> list = leaves;
    for (int level = 1; level < limit; ++level) {
        std::vector<int> packages;
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            packages.push_back(static_cast<int>(nodes.size()));
            nodes.push_back({nodes[static_cast<size_t>(list[i])].weight +
                                 nodes[static_cast<size_t>(list[i + 1])].weight,
                             -1, list[i], list[i + 1]});
        }
        std::vector<int> merged;
        merged.reserve(leaves.size() + packages.size());
        std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(),
                   std::back_inserter(merged), [&](int a, int b) {
                       return nodes[static_cast<size_t>(a)].weight < nodes[static_cast<size_t>(b)].weight;
                   });
        list = std::move(merged);
    }
    std::vector<int> stack;
    for (size_t i = 0; i < 2 * used.size() - 2 && i < list.size(); ++i) {
        stack.push_back(list[i]);
        while (!stack.empty()) {
            const Node& n = nodes[static_cast<size_t>(stack.back())];
            stack.pop_back();
            if (n.leaf >= 0) {
                ++lengths[static_cast<size_t>(n.leaf)];
            } else {
                stack.push_back(n.left);
                stack.push_back(n.right);
            }
        }
    }
    return lengths;
}

// Canonical codes of the lengths, bit-reversed for sending least significant bit first.
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths)
{
    std::array<uint16_t, kDeflateMaxBits + 2> count{};
    for (uint8_t l : lengths)
        ++count[l];
    count[0] = 0;
    std::array<uint16_t, kDeflateMaxBits + 2> next{};
    uint16_t code = 0;
    for (int bits = 1; bits <= kDeflateMaxBits; ++bits) {
        code = static_cast<uint16_t>((code + count[static_cast<size_t>(bits - 1)]) << 1);
        next[static_cast<size_t>(bits)] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int len = lengths[i];
        if (len == 0)
            continue;
        uint16_t c = next[static_cast<size_t>(len)]++;
        uint16_t reversed = 0;
        for (int b = 0; b < len; ++b) {
            reversed = static_cast<uint16_t>((reversed << 1) | (c & 1));
            c = static_cast<uint16_t>(c >> 1);
        }
        codes[i] = reversed;
    }
    return codes;
}

// Run-length form of the literal/length and distance code lengths: (symbol, extra value).
std::vector<std::pair<int, int>> codeLengthRuns(const std::vector<uint8_t>& lengths)
{
    std::vector<std::pair<int, int>> runs;
    size_t i = 0;
    while (i < lengths.size()) {
        const int len = lengths[i];
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == len)
            ++run;
        size_t left = run;
        if (len == 0) {
            while (left >= 11) {
                const size_t n = std::min<size_t>(left, 138);
                runs.emplace_back(18, static_cast<int>(n - 11));
                left -= n;
            }
            if (left >= 3) {
                runs.emplace_back(17, static_cast<int>(left - 3));
                left = 0;
            }
        } else {
            runs.emplace_back(len, 0);
            --left;
            while (left >= 3) {
                const size_t n = std::min<size_t>(left, 6);
                runs.emplace_back(16, static_cast<int>(n - 3));
                left -= n;
            }
        }
        for (; left > 0; --left)
            runs.emplace_back(len, 0);
        i += run;
    }
    return runs;
}

int codeLengthExtraBits(int symbol)
{
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
}

} // namespace

uint32_t zipCrc32(uint32_t crc, const unsigned char* data, size_t size)
{
    const auto& table = deflateTables().crc;
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

ZipDeflater::ZipDeflater()
    : m_window(kDeflateWindowSize + kDeflateMaxMatch, 0), m_prev(kDeflateWSize, 0),
      m_head(kDeflateHashMask + 1, 0), m_litLen(kDeflateLitBuffer, 0), m_dist(kDeflateLitBuffer, 0),
      m_litFreq(286, 0), m_distFreq(30, 0)
{
    m_out.reserve(kDeflateOutBuffer);
}

uint16_t ZipDeflater::levelFlags(int level)
{
    return level == 8 ? 2 : (level == 1 || level == 2) ? 4 : 0;
}

void ZipDeflater::fillWindow()
{
    size_t more = kDeflateWindowSize - m_lookahead - m_strStart;
    if (m_strStart >= kDeflateWSize + kDeflateMaxDist) {
        std::memcpy(m_window.data(), m_window.data() + kDeflateWSize, kDeflateWSize);
        m_matchStart = m_matchStart >= kDeflateWSize ? m_matchStart - kDeflateWSize : 0;
        m_strStart -= kDeflateWSize;
        m_blockStart -= static_cast<long>(kDeflateWSize);
        for (uint16_t& h : m_head)
            h = static_cast<uint16_t>(h >= kDeflateWSize ? h - kDeflateWSize : 0);
        for (uint16_t& p : m_prev)
            p = static_cast<uint16_t>(p >= kDeflateWSize ? p - kDeflateWSize : 0);
        more += kDeflateWSize;
    }
    if (!m_eof && more > 0) {
        const size_t n = (*m_read)(m_window.data() + m_strStart + m_lookahead, more);
        if (n == 0)
            m_eof = true;
        else
            m_lookahead += n;
    }
}

void ZipDeflater::insertString(size_t s, unsigned& head)
{
    m_hash = ((m_hash << 5) ^ m_window[s + kDeflateMinMatch - 1]) & kDeflateHashMask;
    head = m_head[m_hash];
    m_prev[s & kDeflateWMask] = static_cast<uint16_t>(head);
    m_head[m_hash] = static_cast<uint16_t>(s);
}

unsigned ZipDeflater::longestMatch(unsigned current)
{
    unsigned chain = m_chain;
    const unsigned char* window = m_window.data();
    const size_t scan = m_strStart;
    unsigned best = m_prevLength;
    const unsigned limit =
        m_strStart > kDeflateMaxDist ? static_cast<unsigned>(m_strStart - kDeflateMaxDist) : 0;
    if (m_prevLength >= m_good)
        chain >>= 2;
    do {
        const size_t match = current;
        if (window[match + best] != window[scan + best] ||
            window[match + best - 1] != window[scan + best - 1] || window[match] != window[scan] ||
            window[match + 1] != window[scan + 1])
            continue;
        unsigned len = 2;
        while (len < kDeflateMaxMatch && window[scan + len] == window[match + len])
            ++len;
        if (len > best) {
            m_matchStart = current;
            best = len;
            if (len >= m_nice)
                break;
        }
    } while ((current = m_prev[current & kDeflateWMask]) > limit && --chain != 0);
    return best;
}

bool ZipDeflater::tally(unsigned distance, unsigned lengthOrLiteral)
{
    m_litLen[m_symbols] = static_cast<uint8_t>(lengthOrLiteral);
    m_dist[m_symbols] = static_cast<uint16_t>(distance);
    ++m_symbols;
    if (distance == 0) {
        ++m_litFreq[lengthOrLiteral];
    } else {
        ++m_matches;
        ++m_litFreq[257 + deflateTables().lengthCode[lengthOrLiteral]];
        ++m_distFreq[deflateTables().distCode[distance - 1]];
    }
    if (m_level > 2 && (m_symbols & 0xFFF) == 0) {
        uint64_t bits = m_symbols * 8;
        for (size_t c = 0; c < 30; ++c)
            bits += m_distFreq[c] * (5 + static_cast<uint64_t>(kDistExtra[c]));
        const long inLength = static_cast<long>(m_strStart) - m_blockStart;
        if (m_matches < m_symbols / 2 && static_cast<long>(bits / 8) < inLength / 2)
            return true;
    }
    return m_symbols == kDeflateLitBuffer - 1 || m_matches == kDeflateLitBuffer;
}

void ZipDeflater::sendBits(uint32_t value, int length)
{
    m_bitBuffer |= value << m_bitCount;
    m_bitCount += length;
    while (m_bitCount >= 8) {
        m_out.push_back(static_cast<unsigned char>(m_bitBuffer & 0xFF));
        m_bitBuffer >>= 8;
        m_bitCount -= 8;
        if (m_out.size() == kDeflateOutBuffer)
            flushOutput();
    }
}

void ZipDeflater::alignToByte()
{
    if (m_bitCount > 0)
        sendBits(0, 8 - m_bitCount);
}

void ZipDeflater::flushOutput()
{
    if (m_out.empty())
        return;
    if (!m_writeFailed && (*m_write)(m_out.data(), m_out.size()))
        m_written += m_out.size();
    else
        m_writeFailed = true;
    m_out.clear();
}

void ZipDeflater::flushBlock(bool last)
{
    const DeflateTables& t = deflateTables();
    std::vector<uint32_t> litFreq = m_litFreq;
    litFreq[256] = 1;
    std::vector<uint32_t> distFreq = m_distFreq;
    // Decoders want two codes at least in each tree.
    for (std::vector<uint32_t>* f : {&litFreq, &distFreq}) {
        int used = static_cast<int>(std::count_if(f->begin(), f->end(), [](uint32_t v) { return v > 0; }));
        for (size_t i = 0; used < 2; ++i)
            if ((*f)[i] == 0) {
                (*f)[i] = 1;
                ++used;
            }
    }
    const std::vector<uint8_t> litLengths = limitedCodeLengths(litFreq, kDeflateMaxBits);
    const std::vector<uint8_t> distLengths = limitedCodeLengths(distFreq, kDeflateMaxBits);
    size_t litCount = 286;
    while (litCount > 257 && litLengths[litCount - 1] == 0)
        --litCount;
    size_t distCount = 30;
    while (distCount > 1 && distLengths[distCount - 1] == 0)
        --distCount;
    std::vector<uint8_t> all(litLengths.begin(), litLengths.begin() + static_cast<long>(litCount));
    all.insert(all.end(), distLengths.begin(), distLengths.begin() + static_cast<long>(distCount));
    const auto runs = codeLengthRuns(all);
    std::vector<uint32_t> blFreq(19, 0);
    for (const auto& [symbol, extra] : runs)
        ++blFreq[static_cast<size_t>(symbol)];
    for (int used = static_cast<int>(std::count_if(blFreq.begin(), blFreq.end(), [](uint32_t v) { return v > 0; }));
         used < 2; ++used)
        *std::find(blFreq.begin(), blFreq.end(), 0u) = 1;
    const std::vector<uint8_t> blLengths = limitedCodeLengths(blFreq, kDeflateMaxBlBits);
    size_t blCount = 19;
    while (blCount > 4 && blLengths[static_cast<size_t>(kBlOrder[blCount - 1])] == 0)
        --blCount;

    // Bit counts of the three forms.
    uint64_t extraBits = 0;
    uint64_t dynamicBits = 0;
    uint64_t fixedBits = 0;
    for (size_t s = 0; s < 286; ++s) {
        const uint64_t f = s == 256 ? 1 : m_litFreq[s];
        if (f == 0)
            continue;
        dynamicBits += f * litLengths[s];
        fixedBits += f * (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
        if (s > 256)
            extraBits += f * static_cast<uint64_t>(kLengthExtra[s - 257]);
    }
    for (size_t d = 0; d < 30; ++d) {
        dynamicBits += static_cast<uint64_t>(m_distFreq[d]) * distLengths[d];
        fixedBits += static_cast<uint64_t>(m_distFreq[d]) * 5;
        extraBits += static_cast<uint64_t>(m_distFreq[d]) * static_cast<uint64_t>(kDistExtra[d]);
    }
    dynamicBits += extraBits + 14 + 3 * blCount;
    for (const auto& [symbol, extra] : runs)
        dynamicBits += blLengths[static_cast<size_t>(symbol)] + static_cast<uint64_t>(codeLengthExtraBits(symbol));
    fixedBits += extraBits;
    const uint64_t dynamicBytes = (dynamicBits + 3 + 7) / 8;
    const uint64_t fixedBytes = (fixedBits + 3 + 7) / 8;
    const uint64_t storedLength = m_strStart - static_cast<size_t>(std::max(m_blockStart, 0L));

    if (m_blockStart >= 0 && storedLength <= 65535 &&
        storedLength + 4 <= std::min(dynamicBytes, fixedBytes)) {
        sendBits(last ? 1 : 0, 3);
        alignToByte();
        sendBits(static_cast<uint32_t>(storedLength), 16);
        sendBits(static_cast<uint32_t>(~storedLength & 0xFFFF), 16);
        for (size_t i = 0; i < storedLength; ++i)
            sendBits(m_window[static_cast<size_t>(m_blockStart) + i], 8);
    } else {
        std::vector<uint8_t> useLit;
        std::vector<uint8_t> useDist;
        if (fixedBytes <= dynamicBytes) {
            useLit.assign(288, 8);
            std::fill(useLit.begin() + 144, useLit.begin() + 256, 9);
            std::fill(useLit.begin() + 256, useLit.begin() + 280, 7);
            useDist.assign(30, 5);
            sendBits(last ? 3 : 2, 3);
        } else {
            useLit = litLengths;
            useDist = distLengths;
            sendBits(last ? 5 : 4, 3);
            sendBits(static_cast<uint32_t>(litCount - 257), 5);
            sendBits(static_cast<uint32_t>(distCount - 1), 5);
            sendBits(static_cast<uint32_t>(blCount - 4), 4);
            for (size_t i = 0; i < blCount; ++i)
                sendBits(blLengths[static_cast<size_t>(kBlOrder[i])], 3);
            const std::vector<uint16_t> blCodes = canonicalCodes(blLengths);
            for (const auto& [symbol, extra] : runs) {
                sendBits(blCodes[static_cast<size_t>(symbol)], blLengths[static_cast<size_t>(symbol)]);
                if (codeLengthExtraBits(symbol) > 0)
                    sendBits(static_cast<uint32_t>(extra), codeLengthExtraBits(symbol));
            }
        }
        const std::vector<uint16_t> litCodes = canonicalCodes(useLit);
        const std::vector<uint16_t> distCodes = canonicalCodes(useDist);
        for (size_t i = 0; i < m_symbols; ++i) {
            const unsigned lc = m_litLen[i];
            const unsigned dist = m_dist[i];
            if (dist == 0) {
                sendBits(litCodes[lc], useLit[lc]);
                continue;
            }
            const size_t code = t.lengthCode[lc];
            sendBits(litCodes[257 + code], useLit[257 + code]);
            if (kLengthExtra[code] > 0)
                sendBits(lc + 3 - kLengthBase[code], kLengthExtra[code]);
            const size_t dcode = t.distCode[dist - 1];
            sendBits(distCodes[dcode], useDist[dcode]);
            if (kDistExtra[dcode] > 0)
                sendBits(dist - kDistBase[dcode], kDistExtra[dcode]);
        }
        sendBits(litCodes[256], useLit[256]);
    }
    m_symbols = 0;
    m_matches = 0;
    std::fill(m_litFreq.begin(), m_litFreq.end(), 0);
    std::fill(m_distFreq.begin(), m_distFreq.end(), 0);
    m_blockStart = static_cast<long>(m_strStart);
    if (last) {
        alignToByte();
        flushOutput();
    }
}

bool ZipDeflater::deflate(int level, const Reader& read, const Writer& write)
{
    m_error.clear();
    if (level < 1 || level > 8) {
        m_error = "bad pack level";
        return false;
    }
    m_level = level;
    const DeflateLevel& p = kDeflateLevels[static_cast<size_t>(level)];
    m_good = p.good;
    m_lazy = p.lazy;
    m_nice = p.nice;
    m_chain = p.chain;
    m_read = &read;
    m_write = &write;
    std::fill(m_head.begin(), m_head.end(), 0);
    std::fill(m_prev.begin(), m_prev.end(), 0);
    std::fill(m_window.begin(), m_window.end(), 0);
    std::fill(m_litFreq.begin(), m_litFreq.end(), 0);
    std::fill(m_distFreq.begin(), m_distFreq.end(), 0);
    m_symbols = m_matches = 0;
    m_strStart = 0;
    m_blockStart = 0;
    m_matchStart = 0;
    m_eof = false;
    m_out.clear();
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_writeFailed = false;
    m_written = 0;
    m_lookahead = read(m_window.data(), kDeflateWindowSize);
    if (m_lookahead == 0)
        m_eof = true;
    while (m_lookahead < kDeflateMinLookahead && !m_eof)
        fillWindow();
    m_hash = 0;
    for (size_t j = 0; j < kDeflateMinMatch - 1; ++j)
        m_hash = ((m_hash << 5) ^ m_window[j]) & kDeflateHashMask;

    unsigned head = 0;
    if (level <= 3) {
        // Greedy matching.
        while (m_lookahead != 0) {
            insertString(m_strStart, head);
            unsigned matchLength = 0;
            m_prevLength = kDeflateMinMatch - 1;
            if (head != 0 && m_strStart - head <= kDeflateMaxDist) {
                matchLength = longestMatch(head);
                matchLength = std::min<unsigned>(matchLength, static_cast<unsigned>(m_lookahead));
            }
            bool flush = false;
            if (matchLength >= kDeflateMinMatch) {
                flush = tally(static_cast<unsigned>(m_strStart - m_matchStart), matchLength - kDeflateMinMatch);
                m_lookahead -= matchLength;
                if (matchLength <= m_lazy) {
                    --matchLength;
                    do {
                        ++m_strStart;
                        insertString(m_strStart, head);
                    } while (--matchLength != 0);
                    ++m_strStart;
                } else {
                    m_strStart += matchLength;
                    m_hash = m_window[m_strStart];
                    m_hash = ((m_hash << 5) ^ m_window[m_strStart + 1]) & kDeflateHashMask;
                }
            } else {
                flush = tally(0, m_window[m_strStart]);
                --m_lookahead;
                ++m_strStart;
            }
            if (flush)
                flushBlock(false);
            while (m_lookahead < kDeflateMinLookahead && !m_eof)
                fillWindow();
        }
    } else {
        // Lazy matching: a match is taken only when the next position has no longer one.
        unsigned matchLength = kDeflateMinMatch - 1;
        bool matchAvailable = false;
        while (m_lookahead != 0) {
            insertString(m_strStart, head);
            m_prevLength = matchLength;
            const unsigned prevMatch = m_matchStart;
            matchLength = kDeflateMinMatch - 1;
            if (head != 0 && m_prevLength < m_lazy && m_strStart - head <= kDeflateMaxDist) {
                matchLength = longestMatch(head);
                matchLength = std::min<unsigned>(matchLength, static_cast<unsigned>(m_lookahead));
                if (matchLength == kDeflateMinMatch && m_strStart - m_matchStart > kDeflateTooFar)
                    --matchLength;
            }
            if (m_prevLength >= kDeflateMinMatch && matchLength <= m_prevLength) {
                const bool flush = tally(static_cast<unsigned>(m_strStart - 1 - prevMatch),
                                         m_prevLength - kDeflateMinMatch);
                m_lookahead -= m_prevLength - 1;
                unsigned left = m_prevLength - 2;
                do {
                    ++m_strStart;
                    insertString(m_strStart, head);
                } while (--left != 0);
                matchAvailable = false;
                matchLength = kDeflateMinMatch - 1;
                ++m_strStart;
                if (flush)
                    flushBlock(false);
            } else if (matchAvailable) {
                if (tally(0, m_window[m_strStart - 1]))
                    flushBlock(false);
                ++m_strStart;
                --m_lookahead;
            } else {
                matchAvailable = true;
                ++m_strStart;
                --m_lookahead;
            }
            while (m_lookahead < kDeflateMinLookahead && !m_eof)
                fillWindow();
        }
        if (matchAvailable)
            tally(0, m_window[m_strStart - 1]);
    }
    flushBlock(true);
    if (m_writeFailed)
        m_error = "write failed";
    return !m_writeFailed;
}
