#include "excel/Record.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

Record::Record() = default;
Record::~Record() = default;

Record::Record(uint16_t id, uint32_t dataSize) : recordId(id), dataLength(dataSize), recordLength(dataSize + 4) {}

uint32_t Record::Read(const char* p, uint32_t available)
{
    if (!p || available < 4)
        return 0;
    uint32_t length = getU16(p + 2);
    if (length > available - 4)
        return 0;
    recordId = getU16(p);
    data.assign(p + 4, p + 4 + length);
    dataLength = length;
    recordLength = length + 4;
    continueOffsets.clear();
    while (available - recordLength >= 2 && getU16(p + recordLength) == kContinueId) {
        if (available - recordLength < 4)
            return 0;
        uint32_t n = getU16(p + recordLength + 2);
        if (n > available - recordLength - 4)
            return 0;
        continueOffsets.push_back(dataLength);
        const char* piece = p + recordLength + 4;
        data.insert(data.end(), piece, piece + n);
        dataLength += n;
        recordLength += n + 4;
    }
    return recordLength;
}

uint32_t Record::Write(char* p)
{
    if (data.size() < dataLength)
        data.resize(dataLength);
    putU16(p, recordId);
    char* out = p + 2;
    auto piece = [&](uint32_t from, uint32_t to, bool first) {
        if (!first) {
            putU16(out, kContinueId);
            out += 2;
        }
        putU16(out, uint16_t(to - from));
        if (to > from)
            std::memcpy(out + 2, data.data() + from, to - from);
        out += 2 + (to - from);
    };

    bool offsetsUsable = !continueOffsets.empty()
        && std::is_sorted(continueOffsets.begin(), continueOffsets.end())
        && continueOffsets.back() <= dataLength;
    if (offsetsUsable) {
        uint32_t from = 0;
        bool first = true;
        for (uint32_t offset : continueOffsets) {
            piece(from, offset, first);
            first = false;
            from = offset;
        }
        piece(from, dataLength, false);
    } else {
        uint32_t from = 0;
        bool first = true;
        do {
            uint32_t to = from + std::min(kMaxDataPiece, dataLength - from);
            piece(from, to, first);
            first = false;
            from = to;
        } while (from < dataLength);
    }
    return uint32_t(out - p);
}

uint32_t Record::DataSize()
{
    return dataLength;
}

uint32_t Record::RecordSize()
{
    return recordLength;
}

uint32_t Record::FramedSize(uint32_t dataSize)
{
    uint32_t pieces = dataSize == 0 ? 1 : (dataSize + kMaxDataPiece - 1) / kMaxDataPiece;
    return dataSize + 4 * pieces;
}

void Record::FixLayout(uint32_t size)
{
    data.resize(size, 0);
    dataLength = size;
    recordLength = size + 4;
    continueOffsets.clear();
}

} // namespace YExcel
