#include "excel/Workbook.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

// ---- WINDOW1 ----

namespace {
constexpr uint32_t kWindow1Size = 18;
constexpr uint32_t kXFSize = 20;
}

Workbook::Window1::Window1()
{
    recordId = kId;
    dataLength = kWindow1Size;
    recordLength = kWindow1Size + 4;
}

uint32_t Workbook::Window1::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    uint16_t* fields[] = {&horizontalPos, &verticalPos, &width, &height, &options,
                          &activeSheet, &firstVisibleTab, &selectedSheets, &tabBarWidthRatio};
    for (uint32_t i = 0; i < 9; ++i)
        *fields[i] = getU16(d, dataLength, 2 * i);
    FixLayout(kWindow1Size);
    return consumed;
}

uint32_t Workbook::Window1::Write(char* p)
{
    data.assign(dataLength, 0);
    const uint16_t fields[] = {horizontalPos, verticalPos, width, height, options,
                               activeSheet, firstVisibleTab, selectedSheets, tabBarWidthRatio};
    for (uint32_t i = 0; i < 9; ++i)
        putU16(data.data() + 2 * i, fields[i]);
    return Record::Write(p);
}

// ---- FONT ----

Workbook::Font::Font()
{
    recordId = kId;
    name = u"Arial";
    dataLength = DataSize();
    recordLength = dataLength + 4;
}

uint32_t Workbook::Font::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 14)
        return 0;
    const char* d = data.data();
    height = getU16(d);
    options = getU16(d + 2);
    colourIndex = getU16(d + 4);
    weight = getU16(d + 6);
    escapementType = getU16(d + 8);
    underlineType = getU8(d + 10);
    family = getU8(d + 11);
    characterSet = getU8(d + 12);
    unused = getU8(d + 13);
    if (name.Read(d + 14, dataLength - 14) == 0)
        return 0;
    return consumed;
}

uint32_t Workbook::Font::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, height);
    putU16(d + 2, options);
    putU16(d + 4, colourIndex);
    putU16(d + 6, weight);
    putU16(d + 8, escapementType);
    putU8(d + 10, underlineType);
    putU8(d + 11, family);
    putU8(d + 12, characterSet);
    putU8(d + 13, unused);
    name.Write(d + 14);
    return Record::Write(p);
}

uint32_t Workbook::Font::DataSize()
{
    return dataLength = 14 + name.DataSize();
}

uint32_t Workbook::Font::RecordSize()
{
    return recordLength = DataSize() + 4;
}

// ---- FORMAT ----

Workbook::Format::Format()
{
    recordId = kId;
    formatString = u"General";
    dataLength = DataSize();
    recordLength = dataLength + 4;
}

uint32_t Workbook::Format::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 2)
        return 0;
    index = getU16(data.data());
    formatString = LargeString();
    if (formatString.Read(data.data() + 2, dataLength - 2) == 0)
        return 0;
    return consumed;
}

uint32_t Workbook::Format::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    putU16(data.data(), index);
    formatString.Write(data.data() + 2);
    return Record::Write(p);
}

uint32_t Workbook::Format::DataSize()
{
    return dataLength = 2 + formatString.DataSize();
}

uint32_t Workbook::Format::RecordSize()
{
    return recordLength = DataSize() + 4;
}

// ---- XF ----

Workbook::XF::XF()
{
    recordId = kId;
    dataLength = kXFSize;
    recordLength = kXFSize + 4;
}

uint32_t Workbook::XF::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    fontIndex = getU16(d, n, 0);
    formatIndex = getU16(d, n, 2);
    protectionType = getU16(d, n, 4);
    alignment = getU8(d, n, 6);
    rotation = getU8(d, n, 7);
    textProperties = getU8(d, n, 8);
    usedAttributes = getU8(d, n, 9);
    borderLines = getU32(d, n, 10);
    colour1 = getU32(d, n, 14);
    colour2 = getU16(d, n, 18);
    FixLayout(kXFSize);
    return consumed;
}

uint32_t Workbook::XF::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, fontIndex);
    putU16(d + 2, formatIndex);
    putU16(d + 4, protectionType);
    putU8(d + 6, alignment);
    putU8(d + 7, rotation);
    putU8(d + 8, textProperties);
    putU8(d + 9, usedAttributes);
    putU32(d + 10, borderLines);
    putU32(d + 14, colour1);
    putU16(d + 18, colour2);
    return Record::Write(p);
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
    return recordLength = DataSize() + 4;
}

// ---- BOUNDSHEET ----

Workbook::BoundSheet::BoundSheet()
{
    recordId = kId;
    name = "Sheet1";
    dataLength = DataSize();
    recordLength = dataLength + 4;
}

uint32_t Workbook::BoundSheet::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 6)
        return 0;
    const char* d = data.data();
    bofPosition = getU32(d);
    visibility = getU8(d + 4);
    type = getU8(d + 5);
    if (name.Read(d + 6, dataLength - 6) == 0)
        return 0;
    return consumed;
}

uint32_t Workbook::BoundSheet::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU32(d, bofPosition);
    putU8(d + 4, visibility);
    putU8(d + 5, type);
    name.Write(d + 6);
    return Record::Write(p);
}

uint32_t Workbook::BoundSheet::DataSize()
{
    return dataLength = 6 + name.DataSize();
}

uint32_t Workbook::BoundSheet::RecordSize()
{
    return recordLength = DataSize() + 4;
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
        // Split inside the characters; only whole characters precede a split point.
        uint32_t b = limit;
        if (wide && (limit - s - 3) % 2 == 1)
            b = limit - 1;
        continueOffsets.push_back(b);
        uint32_t rest = s + 3 + n - b;
        const uint32_t room = wide ? kMaxDataPiece - 2 : kMaxDataPiece - 1;
        while (rest > room) {
            b = b + 1 + room;
            continueOffsets.push_back(b);
            rest -= room;
        }
        s = b + 1 + rest;
        limit = b + kMaxDataPiece;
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

Workbook::Workbook()
{
    bof.version = 0x0600;
    bof.type = BOF::kGlobals;
    bof.buildIdentifier = 0x19A0;
    bof.buildYear = 0x07CD;
    bof.fileHistoryFlags = 0xC0C9;
    bof.lowestExcelVersion = 0x0306;
}

uint32_t Workbook::Read(const char* p, uint32_t available)
{
    uint32_t pos = 0;
    while (true) {
        if (available - pos < 4)
            return 0;
        const char* at = p + pos;
        const uint32_t left = available - pos;
        const uint16_t id = getU16(at);
        uint32_t n = 0;
        switch (id) {
        case YEOF::kId: {
            Record end;
            n = end.Read(at, left);
            return n == 0 ? 0 : pos + n;
        }
        case BOF::kId: n = bof.Read(at, left); break;
        case Window1::kId: n = window1.Read(at, left); break;
        case Font::kId: n = fonts.emplace_back().Read(at, left); break;
        case Format::kId: n = formats.emplace_back().Read(at, left); break;
        case XF::kId: n = XFs.emplace_back().Read(at, left); break;
        case Style::kId: n = styles.emplace_back().Read(at, left); break;
        case BoundSheet::kId: n = boundSheets.emplace_back().Read(at, left); break;
        case SharedStringTable::kId: n = sst.Read(at, left); break;
        default: {
            Record skipped;
            n = skipped.Read(at, left);
            break;
        }
        }
        if (n == 0)
            return 0;
        pos += n;
    }
}

uint32_t Workbook::Write(char* p)
{
    char* out = p;
    out += bof.Write(out);
    out += window1.Write(out);
    for (Font& f : fonts)
        out += f.Write(out);
    for (Format& f : formats)
        if (f.index >= 164)
            out += f.Write(out);
    for (XF& x : XFs)
        out += x.Write(out);
    for (Style& s : styles)
        out += s.Write(out);
    for (BoundSheet& b : boundSheets)
        out += b.Write(out);
    out += sst.Write(out);
    out += eof.Write(out);
    return uint32_t(out - p);
}

uint32_t Workbook::DataSize()
{
    uint32_t size = bof.RecordSize() + window1.RecordSize();
    for (Font& f : fonts)
        size += f.RecordSize();
    for (Format& f : formats)
        if (f.index >= 164)
            size += f.RecordSize();
    for (XF& x : XFs)
        size += x.RecordSize();
    for (Style& s : styles)
        size += s.RecordSize();
    for (BoundSheet& b : boundSheets)
        size += b.RecordSize();
    size += sst.RecordSize();
    size += eof.RecordSize();
    return size;
}

uint32_t Workbook::RecordSize()
{
    return DataSize();
}

} // namespace YExcel
