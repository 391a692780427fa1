#include "excel/Workbook.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

namespace workbook_records {

// True when the characters before `at` end with the first half of a surrogate pair
// whose second half stands at `at`.
bool splitsSurrogatePair(const std::vector<char16_t>& chars, size_t at)
{
    return at > 0 && at < chars.size() && chars[at - 1] >= 0xD800 && chars[at - 1] <= 0xDBFF
        && chars[at] >= 0xDC00 && chars[at] <= 0xDFFF;
}

} // namespace workbook_records

// ---- Records holding a name ----

Workbook::Font::Font()
{
    name = u"Arial";
    RecordSize();
}

Workbook::Format::Format()
{
    formatString = u"General";
    RecordSize();
}

Workbook::BoundSheet::BoundSheet()
{
    name = "Sheet1";
    RecordSize();
}

// ---- STYLE ----

Workbook::Style::Style()
{
    recordId = kId;
    dataLength = DataSize();
    recordLength = dataLength + 4;
}

uint32_t Workbook::Style::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 2)
        return 0;
    const char* d = data.data();
    xfIndex = getU16(d);
    if (IsBuiltIn()) {
        builtInId = getU8(d, dataLength, 2);
        outlineLevel = getU8(d, dataLength, 3);
    } else {
        name = LargeString();
        if (name.Read(d + 2, dataLength - 2) == 0)
            return 0;
    }
    return consumed;
}

uint32_t Workbook::Style::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, xfIndex);
    if (IsBuiltIn()) {
        putU8(d + 2, builtInId);
        putU8(d + 3, outlineLevel);
    } else {
        name.Write(d + 2);
    }
    return Record::Write(p);
}

uint32_t Workbook::Style::DataSize()
{
    return dataLength = IsBuiltIn() ? 4 : 2 + name.DataSize();
}

uint32_t Workbook::Style::RecordSize()
{
    return recordLength = FramedSize(DataSize());
}

// ---- SST ----

Workbook::SharedStringTable::SharedStringTable()
{
    recordId = kId;
    dataLength = 8;
    recordLength = 12;
}

uint32_t Workbook::SharedStringTable::DataSize()
{
    continueOffsets.clear();
    uint32_t s = 8;
    uint32_t limit = kMaxDataPiece;
    const size_t count = std::min<size_t>(uniqueCount, strings.size());
    for (size_t i = 0; i < count; ++i) {
        LargeString& str = strings[i];
        const uint32_t n = str.StringSize();
        const bool wide = str.IsWide();
        if (s + 3 + n <= limit) {
            s += 3 + n;
            continue;
        }
        if (limit - s < 12) {
            // Too little room for a useful first piece: the string opens a CONTINUE.
            continueOffsets.push_back(s);
            limit = s + kMaxDataPiece;
            if (s + 3 + n <= limit) {
                s += 3 + n;
                continue;
            }
        }
        // Split inside the characters: only whole characters precede a split point, and
        // never the first half of a surrogate pair (readers decode each piece alone).
        const uint32_t width = wide ? 2 : 1;
        const uint32_t length = n / width;
        uint32_t charsAt = s + 3;    // the current piece's first character
        uint32_t placed = 0;         // characters in the pieces before it
        while (true) {
            uint32_t fit = (limit - charsAt) / width;
            if (placed + fit >= length) {
                s = charsAt + (length - placed) * width;
                break;
            }
            if (wide && workbook_records::splitsSurrogatePair(str.wideChars, placed + fit))
                --fit;
            const uint32_t b = charsAt + fit * width;
            continueOffsets.push_back(b);
            placed += fit;
            charsAt = b + 1;
            limit = b + kMaxDataPiece;
        }
    }
    return dataLength = s;
}

uint32_t Workbook::SharedStringTable::RecordSize()
{
    uint32_t size = DataSize();
    return recordLength = size + 4 * uint32_t(continueOffsets.size() + 1);
}

uint32_t Workbook::SharedStringTable::Write(char* p)
{
    const uint32_t size = DataSize();
    data.assign(size, 0);
    char* d = data.data();
    putU32(d, totalCount);
    putU32(d + 4, uniqueCount);
    uint32_t s = 8;
    size_t split = 0;
    std::vector<char> buffer;
    const size_t count = std::min<size_t>(uniqueCount, strings.size());
    for (size_t i = 0; i < count; ++i) {
        LargeString& str = strings[i];
        buffer.assign(str.DataSize(), 0);
        const uint32_t length = str.Write(buffer.data());
        while (split < continueOffsets.size() && continueOffsets[split] <= s)
            ++split;
        uint32_t from = 0;
        while (from < length) {
            const uint32_t next = split < continueOffsets.size() ? continueOffsets[split] : UINT32_MAX;
            const uint32_t chunk = std::min(length - from, next - s);
            std::memcpy(d + s, buffer.data() + from, chunk);
            s += chunk;
            from += chunk;
            if (from < length && s == next) {
                putU8(d + s, str.optionFlags);
                ++s;
                ++split;
            }
        }
    }
    recordLength = size + 4 * uint32_t(continueOffsets.size() + 1);
    return Record::Write(p);
}

uint32_t Workbook::SharedStringTable::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 8)
        return 0;
    const char* d = data.data();
    totalCount = getU32(d);
    uniqueCount = getU32(d + 4);
    // Every string takes at least its 3-byte header.
    if (uniqueCount > (dataLength - 8) / 3)
        return 0;
    strings.assign(uniqueCount, LargeString());
    uint32_t s = 8;
    size_t split = 0;
    for (uint32_t i = 0; i < uniqueCount; ++i) {
        LargeString& str = strings[i];
        if (dataLength - s < 3)
            return 0;
        const uint16_t count = getU16(d + s);
        const uint8_t flags = getU8(d + s + 2);
        uint32_t header = 3 + ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
        if (dataLength - s < header)
            return 0;
        if (int16_t(count) <= 0) {
            if (str.Read(d + s, dataLength - s) == 0)
                return 0;
            s += 3;
            continue;
        }
        str.optionFlags = flags;
        str.runCount = (flags & 8) ? getU16(d + s + 3) : 0;
        str.phoneticSize = (flags & 4) ? getU32(d + s + 3 + ((flags & 8) ? 2 : 0)) : 0;

        uint32_t pieceAt = s + 2;              // the piece's option byte
        uint32_t charsAt = s + header;
        uint32_t width = (flags & 1) ? 2 : 1;
        uint32_t remaining = count;
        bool first = true;
        while (true) {
            while (split < continueOffsets.size() && continueOffsets[split] < charsAt)
                ++split;
            const bool splitInside = split < continueOffsets.size()
                && uint64_t(continueOffsets[split]) < charsAt + uint64_t(remaining) * width;
            const uint32_t here = splitInside ? (continueOffsets[split] - charsAt) / width : remaining;
            if (splitInside && (continueOffsets[split] - charsAt) % width != 0)
                return 0;
            const bool last = !splitInside;
            if (here > 0 || last) {
                uint32_t n = str.ContinueRead(d + pieceAt, int(here), dataLength - pieceAt, first, last);
                if (n == 0)
                    return 0;
                if (last) {
                    s = pieceAt + n;
                    break;
                }
            }
            remaining -= here;
            pieceAt = continueOffsets[split];
            charsAt = pieceAt + 1;
            width = (getU8(d + pieceAt) & 1) ? 2 : 1;
            first = false;
            ++split;
        }
    }
    return consumed;
}

// ---- EXTSST ----

Workbook::ExtSST::ExtSST()
{
    recordId = kId;
    dataLength = 2;
    recordLength = 6;
}

uint32_t Workbook::ExtSST::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 2)
        return 0;
    const char* d = data.data();
    stringsTotal = getU16(d);
    const uint32_t n = (dataLength - 2) / 8;
    streamPos.resize(n);
    firstStringPos.resize(n);
    unused.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        streamPos[i] = getU32(d + 2 + 8 * i);
        firstStringPos[i] = getU16(d + 6 + 8 * i);
        unused[i] = getU16(d + 8 + 8 * i);
    }
    return consumed;
}

uint32_t Workbook::ExtSST::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, stringsTotal);
    for (size_t i = 0; i < streamPos.size(); ++i) {
        putU32(d + 2 + 8 * i, streamPos[i]);
        putU16(d + 6 + 8 * i, i < firstStringPos.size() ? firstStringPos[i] : 0);
        putU16(d + 8 + 8 * i, i < unused.size() ? unused[i] : 0);
    }
    return Record::Write(p);
}

uint32_t Workbook::ExtSST::DataSize()
{
    return dataLength = 2 + 8 * uint32_t(streamPos.size());
}

uint32_t Workbook::ExtSST::RecordSize()
{
    return recordLength = FramedSize(DataSize());
}

// ---- Globals ----

Workbook::Workbook() : bof(BOF::kGlobals) {}

uint32_t Workbook::Read(const char* p, uint32_t available)
{
    return ReadSubstream(p, available, [this](uint16_t id, const char* at, uint32_t left) -> std::optional<uint32_t> {
        switch (id) {
        case BOF::kId: return bof.Read(at, left);
        case Window1::kId: return window1.Read(at, left);
        case Font::kId: return fonts.emplace_back().Read(at, left);
        case Format::kId: return formats.emplace_back().Read(at, left);
        case XF::kId: return XFs.emplace_back().Read(at, left);
        case Style::kId: return styles.emplace_back().Read(at, left);
        case BoundSheet::kId: return boundSheets.emplace_back().Read(at, left);
        case SharedStringTable::kId: return sst.Read(at, left);
        default: return std::nullopt;
        }
    });
}

} // namespace YExcel
