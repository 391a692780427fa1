#include "excel/Worksheet.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

using CellTable = Worksheet::CellTable;
using RowBlock = CellTable::RowBlock;
using CellBlock = RowBlock::CellBlock;
using Formula = CellBlock::Formula;

namespace {

// A record of fixed data size: sizes set at construction.
void initFixed(Record& r, uint16_t id, uint32_t size)
{
    r.recordId = id;
    r.dataLength = size;
    r.recordLength = size + 4;
}

// A record whose data can grow: its framed size from its data size.
uint32_t setGrowable(Record& r, uint32_t dataSize)
{
    r.dataLength = dataSize;
    r.recordLength = Record::FramedSize(dataSize);
    return r.recordLength;
}

char narrowed(char16_t c)
{
    return c < 256 ? char(uint8_t(c)) : '?';
}

} // namespace

// ---- INDEX ----

Worksheet::Index::Index()
{
    recordId = kId;
    DataSize();
    RecordSize();
}

uint32_t Worksheet::Index::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    unused1 = getU32(d, n, 0);
    firstUsedRowIndex = getU32(d, n, 4);
    firstUnusedRowIndex = getU32(d, n, 8);
    unused2 = getU32(d, n, 12);
    // A sheet has at most 65536 rows, so at most 2048 blocks of 32 rows.
    long long count = (static_cast<long long>(firstUnusedRowIndex) - static_cast<long long>(firstUsedRowIndex) - 1) / 32 + 1;
    count = std::clamp<long long>(count, 0, 2048);
    DBCellPos.assign(size_t(count), 0);
    if (n > 16)
        for (size_t i = 0; i < DBCellPos.size() && 16 + 4 * i + 4 <= n; ++i)
            DBCellPos[i] = getU32(d + 16 + 4 * i);
    return consumed;
}

uint32_t Worksheet::Index::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU32(d, unused1);
    putU32(d + 4, uint32_t(firstUsedRowIndex));
    putU32(d + 8, uint32_t(firstUnusedRowIndex));
    putU32(d + 12, unused2);
    for (size_t i = 0; i < DBCellPos.size(); ++i)
        putU32(d + 16 + 4 * i, DBCellPos[i]);
    return Record::Write(p);
}

uint32_t Worksheet::Index::DataSize()
{
    return dataLength = 16 + 4 * uint32_t(DBCellPos.size());
}

uint32_t Worksheet::Index::RecordSize()
{
    return setGrowable(*this, DataSize());
}

// ---- COLINFO ----

Worksheet::ColInfos::ColInfo::ColInfo()
{
    initFixed(*this, kId, 12);
}

uint32_t Worksheet::ColInfos::ColInfo::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    firstColumnIndex = getU16(d, n, 0);
    lastColumnIndex = getU16(d, n, 2);
    columnWidth = getU16(d, n, 4);
    XFRecordIndex = getU16(d, n, 6);
    options = getU16(d, n, 8);
    unused = getU16(d, n, 10);
    FixLayout(12);
    return consumed;
}

uint32_t Worksheet::ColInfos::ColInfo::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, firstColumnIndex);
    putU16(d + 2, lastColumnIndex);
    putU16(d + 4, columnWidth);
    putU16(d + 6, XFRecordIndex);
    putU16(d + 8, options);
    putU16(d + 10, unused);
    return Record::Write(p);
}

Worksheet::ColInfos::ColInfos()
{
    recordId = ColInfo::kId;
}

uint32_t Worksheet::ColInfos::Write(char* p)
{
    uint32_t written = 0;
    for (ColInfo& c : colinfo)
        written += c.Write(p + written);
    return written;
}

uint32_t Worksheet::ColInfos::DataSize()
{
    uint32_t size = 0;
    for (ColInfo& c : colinfo)
        size += c.DataSize();
    return size;
}

uint32_t Worksheet::ColInfos::RecordSize()
{
    uint32_t size = 0;
    for (ColInfo& c : colinfo)
        size += c.RecordSize();
    return size;
}

// ---- DIMENSIONS ----

Worksheet::Dimensions::Dimensions()
{
    initFixed(*this, kId, 14);
}

uint32_t Worksheet::Dimensions::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    firstUsedRowIndex = getU32(d, n, 0);
    lastUsedRowIndexPlusOne = getU32(d, n, 4);
    firstUsedColIndex = getU16(d, n, 8);
    lastUsedColIndexPlusOne = getU16(d, n, 10);
    unused = getU16(d, n, 12);
    FixLayout(14);
    return consumed;
}

uint32_t Worksheet::Dimensions::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU32(d, firstUsedRowIndex);
    putU32(d + 4, lastUsedRowIndexPlusOne);
    putU16(d + 8, firstUsedColIndex);
    putU16(d + 10, lastUsedColIndexPlusOne);
    putU16(d + 12, unused);
    return Record::Write(p);
}

// ---- ROW ----

RowBlock::Row::Row()
{
    initFixed(*this, kId, 16);
}

uint32_t RowBlock::Row::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    rowIndex = getU16(d, n, 0);
    firstCellColIndex = getU16(d, n, 2);
    lastCellColIndexPlusOne = getU16(d, n, 4);
    height = getU16(d, n, 6);
    unused1 = getU16(d, n, 8);
    unused2 = getU16(d, n, 10);
    options = getU32(d, n, 12);
    FixLayout(16);
    return consumed;
}

uint32_t RowBlock::Row::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, firstCellColIndex);
    putU16(d + 4, lastCellColIndexPlusOne);
    putU16(d + 6, height);
    putU16(d + 8, unused1);
    putU16(d + 10, unused2);
    putU32(d + 12, options);
    return Record::Write(p);
}

// ---- Cell records of fixed size ----

CellBlock::Blank::Blank()
{
    initFixed(*this, kId, 6);
}

uint32_t CellBlock::Blank::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    rowIndex = getU16(data.data(), dataLength, 0);
    colIndex = getU16(data.data(), dataLength, 2);
    XFRecordIndex = getU16(data.data(), dataLength, 4);
    FixLayout(6);
    return consumed;
}

uint32_t CellBlock::Blank::Write(char* p)
{
    data.assign(dataLength, 0);
    putU16(data.data(), rowIndex);
    putU16(data.data() + 2, colIndex);
    putU16(data.data() + 4, XFRecordIndex);
    return Record::Write(p);
}

CellBlock::BoolErr::BoolErr()
{
    initFixed(*this, kId, 8);
}

uint32_t CellBlock::BoolErr::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d, dataLength, 0);
    colIndex = getU16(d, dataLength, 2);
    XFRecordIndex = getU16(d, dataLength, 4);
    value = getU8(d, dataLength, 6);
    error = getU8(d, dataLength, 7);
    FixLayout(8);
    return consumed;
}

uint32_t CellBlock::BoolErr::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, colIndex);
    putU16(d + 4, XFRecordIndex);
    putU8(d + 6, value);
    putU8(d + 7, error);
    return Record::Write(p);
}

CellBlock::LabelSST::LabelSST()
{
    initFixed(*this, kId, 10);
}

uint32_t CellBlock::LabelSST::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d, dataLength, 0);
    colIndex = getU16(d, dataLength, 2);
    XFRecordIndex = getU16(d, dataLength, 4);
    SSTRecordIndex = getU32(d, dataLength, 6);
    FixLayout(10);
    return consumed;
}

uint32_t CellBlock::LabelSST::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, colIndex);
    putU16(d + 4, XFRecordIndex);
    putU32(d + 6, SSTRecordIndex);
    return Record::Write(p);
}

CellBlock::Number::Number()
{
    initFixed(*this, kId, 14);
}

uint32_t CellBlock::Number::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d, dataLength, 0);
    colIndex = getU16(d, dataLength, 2);
    XFRecordIndex = getU16(d, dataLength, 4);
    char bits[8];
    putU32(bits, getU32(d, dataLength, 6));
    putU32(bits + 4, getU32(d, dataLength, 10));
    value = getDouble(bits);
    FixLayout(14);
    return consumed;
}

uint32_t CellBlock::Number::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, colIndex);
    putU16(d + 4, XFRecordIndex);
    putDouble(d + 6, value);
    return Record::Write(p);
}

CellBlock::RK::RK()
{
    initFixed(*this, kId, 10);
}

uint32_t CellBlock::RK::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d, dataLength, 0);
    colIndex = getU16(d, dataLength, 2);
    XFRecordIndex = getU16(d, dataLength, 4);
    value = getU32(d, dataLength, 6);
    FixLayout(10);
    return consumed;
}

uint32_t CellBlock::RK::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, colIndex);
    putU16(d + 4, XFRecordIndex);
    putU32(d + 6, value);
    return Record::Write(p);
}

// ---- MULBLANK, MULRK ----

CellBlock::MulBlank::MulBlank()
{
    recordId = kId;
    RecordSize();
}

uint32_t CellBlock::MulBlank::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 6)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d);
    firstColIndex = getU16(d + 2);
    lastColIndex = getU16(d + dataLength - 2);
    if (lastColIndex < firstColIndex)
        return 0;
    const uint32_t count = uint32_t(lastColIndex) - firstColIndex + 1;
    if (6 + 2 * uint64_t(count) > dataLength)
        return 0;
    XFRecordIndices.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        XFRecordIndices[i] = getU16(d + 4 + 2 * i);
    return consumed;
}

uint32_t CellBlock::MulBlank::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, firstColIndex);
    for (size_t i = 0; i < XFRecordIndices.size(); ++i)
        putU16(d + 4 + 2 * i, XFRecordIndices[i]);
    putU16(d + dataLength - 2, lastColIndex);
    return Record::Write(p);
}

uint32_t CellBlock::MulBlank::DataSize()
{
    return dataLength = 6 + 2 * uint32_t(XFRecordIndices.size());
}

uint32_t CellBlock::MulBlank::RecordSize()
{
    return setGrowable(*this, DataSize());
}

CellBlock::MulRK::MulRK()
{
    recordId = kId;
    RecordSize();
}

uint32_t CellBlock::MulRK::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 6)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d);
    firstColIndex = getU16(d + 2);
    lastColIndex = getU16(d + dataLength - 2);
    if (lastColIndex < firstColIndex)
        return 0;
    const uint32_t count = uint32_t(lastColIndex) - firstColIndex + 1;
    if (6 + 6 * uint64_t(count) > dataLength)
        return 0;
    XFRKs.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        XFRKs[i].XFRecordIndex = getU16(d + 4 + 6 * i);
        XFRKs[i].RKValue = getU32(d + 6 + 6 * i);
    }
    return consumed;
}

uint32_t CellBlock::MulRK::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, firstColIndex);
    for (size_t i = 0; i < XFRKs.size(); ++i) {
        putU16(d + 4 + 6 * i, XFRKs[i].XFRecordIndex);
        putU32(d + 6 + 6 * i, XFRKs[i].RKValue);
    }
    putU16(d + dataLength - 2, lastColIndex);
    return Record::Write(p);
}

uint32_t CellBlock::MulRK::DataSize()
{
    return dataLength = 6 + 6 * uint32_t(XFRKs.size());
}

uint32_t CellBlock::MulRK::RecordSize()
{
    return setGrowable(*this, DataSize());
}

// ---- Records following a FORMULA ----

Formula::Array::Array()
{
    recordId = kId;
    RecordSize();
}

uint32_t Formula::Array::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 12)
        return 0;
    const char* d = data.data();
    firstRowIndex = getU16(d);
    lastRowIndex = getU16(d + 2);
    firstColIndex = getU8(d + 4);
    lastColIndex = getU8(d + 5);
    options = getU16(d + 6);
    unused = getU32(d + 8);
    formula.assign(d + 12, d + dataLength);
    return consumed;
}

uint32_t Formula::Array::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, firstRowIndex);
    putU16(d + 2, lastRowIndex);
    putU8(d + 4, firstColIndex);
    putU8(d + 5, lastColIndex);
    putU16(d + 6, options);
    putU32(d + 8, unused);
    if (!formula.empty())
        std::memcpy(d + 12, formula.data(), formula.size());
    return Record::Write(p);
}

uint32_t Formula::Array::DataSize()
{
    return dataLength = 12 + uint32_t(formula.size());
}

uint32_t Formula::Array::RecordSize()
{
    return setGrowable(*this, DataSize());
}

Formula::ShrFmla::ShrFmla()
{
    recordId = kId;
    RecordSize();
}

uint32_t Formula::ShrFmla::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 8)
        return 0;
    const char* d = data.data();
    firstRowIndex = getU16(d);
    lastRowIndex = getU16(d + 2);
    firstColIndex = getU8(d + 4);
    lastColIndex = getU8(d + 5);
    unused = getU16(d + 6);
    formula.assign(d + 8, d + dataLength);
    return consumed;
}

uint32_t Formula::ShrFmla::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, firstRowIndex);
    putU16(d + 2, lastRowIndex);
    putU8(d + 4, firstColIndex);
    putU8(d + 5, lastColIndex);
    putU16(d + 6, unused);
    if (!formula.empty())
        std::memcpy(d + 8, formula.data(), formula.size());
    return Record::Write(p);
}

uint32_t Formula::ShrFmla::DataSize()
{
    return dataLength = 8 + uint32_t(formula.size());
}

uint32_t Formula::ShrFmla::RecordSize()
{
    return setGrowable(*this, DataSize());
}

Formula::ShrFmla1::ShrFmla1()
{
    recordId = kId;
}

Formula::Table::Table()
{
    initFixed(*this, kId, 16);
}

uint32_t Formula::Table::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    firstRowIndex = getU16(d, n, 0);
    lastRowIndex = getU16(d, n, 2);
    firstColIndex = getU8(d, n, 4);
    lastColIndex = getU8(d, n, 5);
    options = getU16(d, n, 6);
    inputCellRowIndex = getU16(d, n, 8);
    inputCellColIndex = getU16(d, n, 10);
    inputCellRowIndex2 = getU16(d, n, 12);
    inputCellColIndex2 = getU16(d, n, 14);
    FixLayout(16);
    return consumed;
}

uint32_t Formula::Table::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, firstRowIndex);
    putU16(d + 2, lastRowIndex);
    putU8(d + 4, firstColIndex);
    putU8(d + 5, lastColIndex);
    putU16(d + 6, options);
    putU16(d + 8, inputCellRowIndex);
    putU16(d + 10, inputCellColIndex);
    putU16(d + 12, inputCellRowIndex2);
    putU16(d + 14, inputCellColIndex2);
    return Record::Write(p);
}

Formula::String::String()
{
    recordId = kId;
    dataLength = 0;
    recordLength = 4;
}

uint32_t Formula::String::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 3)
        return 0;
    const char* d = data.data();
    const uint32_t count = getU16(d);
    flag = getU8(d + 2);
    const bool wide = (flag & 1) != 0;
    if (3 + uint64_t(count) * (wide ? 2 : 1) > dataLength)
        return 0;
    std::u16string t(count, u'\0');
    for (uint32_t i = 0; i < count; ++i)
        t[i] = wide ? char16_t(getU16(d + 3 + 2 * i)) : char16_t(getU8(d + 3 + i));
    text = std::move(t);
    return consumed;
}

uint32_t Formula::String::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    if (text) {
        char* d = data.data();
        const size_t count = std::min<size_t>(text->size(), 0xFFFF);
        putU16(d, uint16_t(count));
        putU8(d + 2, flag);
        for (size_t i = 0; i < count; ++i) {
            if (flag & 1)
                putU16(d + 3 + 2 * i, uint16_t((*text)[i]));
            else
                d[3 + i] = narrowed((*text)[i]);
        }
    }
    return Record::Write(p);
}

uint32_t Formula::String::DataSize()
{
    if (!text)
        return dataLength = 0;
    const uint32_t count = uint32_t(std::min<size_t>(text->size(), 0xFFFF));
    return dataLength = 3 + count * ((flag & 1) ? 2 : 1);
}

uint32_t Formula::String::RecordSize()
{
    return setGrowable(*this, DataSize());
}

// ---- FORMULA ----

Formula::Formula()
{
    recordId = kId;
    dataLength = 20;
    recordLength = 24;
}

uint32_t Formula::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 20)
        return 0;
    const char* d = data.data();
    rowIndex = getU16(d);
    colIndex = getU16(d + 2);
    XFRecordIndex = getU16(d + 4);
    std::memcpy(result.data(), d + 6, 8);
    options = getU16(d + 14);
    unused = getU32(d + 16);
    RPNtoken.assign(d + 20, d + dataLength);
    nextRecordId = -1;
    string = String();

    uint32_t pos = consumed;
    if (available - pos >= 4) {
        const uint16_t id = getU16(p + pos);
        Record* following = nullptr;
        switch (id) {
        case Table::kId: following = &table; break;
        case ShrFmla::kId: following = &shrfmla; break;
        case Array::kId: following = &array; break;
        case ShrFmla1::kId: following = &shrfmla1; break;
        default: break;
        }
        if (following) {
            const uint32_t n = following->Read(p + pos, available - pos);
            if (n == 0)
                return 0;
            nextRecordId = id;
            pos += n;
        }
    }
    if (available - pos >= 4 && getU16(p + pos) == String::kId) {
        const uint32_t n = string.Read(p + pos, available - pos);
        if (n == 0)
            return 0;
        pos += n;
    }
    return pos;
}

uint32_t Formula::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU16(d, rowIndex);
    putU16(d + 2, colIndex);
    putU16(d + 4, XFRecordIndex);
    std::memcpy(d + 6, result.data(), 8);
    putU16(d + 14, options);
    putU32(d + 16, 0);
    if (!RPNtoken.empty())
        std::memcpy(d + 20, RPNtoken.data(), RPNtoken.size());
    uint32_t written = Record::Write(p);
    switch (nextRecordId) {
    case Table::kId: written += table.Write(p + written); break;
    case ShrFmla::kId: written += shrfmla.Write(p + written); break;
    case Array::kId: written += array.Write(p + written); break;
    case ShrFmla1::kId: written += shrfmla1.Write(p + written); break;
    default: break;
    }
    if (string.text)
        written += string.Write(p + written);
    return written;
}

uint32_t Formula::DataSize()
{
    return dataLength = 20 + uint32_t(RPNtoken.size());
}

uint32_t Formula::RecordSize()
{
    uint32_t size = FramedSize(DataSize());
    switch (nextRecordId) {
    case Table::kId: size += table.RecordSize(); break;
    case ShrFmla::kId: size += shrfmla.RecordSize(); break;
    case Array::kId: size += array.RecordSize(); break;
    case ShrFmla1::kId: size += shrfmla1.RecordSize(); break;
    default: break;
    }
    if (string.text)
        size += string.RecordSize();
    return size;
}

// ---- Cell block ----

CellBlock::CellBlock() = default;
CellBlock::~CellBlock() = default;

bool CellBlock::IsCellType(int type)
{
    switch (type) {
    case Formula::kId:
    case MulRK::kId:
    case MulBlank::kId:
    case LabelSST::kId:
    case Blank::kId:
    case Number::kId:
    case BoolErr::kId:
    case RK::kId:
        return true;
    default:
        return false;
    }
}

void CellBlock::SetType(int newType)
{
    if (newType == type)
        return;
    Reset();
    type = newType;
    switch (newType) {
    case Formula::kId: record = std::make_unique<Formula>(); break;
    case MulRK::kId: record = std::make_unique<MulRK>(); break;
    case MulBlank::kId: record = std::make_unique<MulBlank>(); break;
    case LabelSST::kId: record = std::make_unique<LabelSST>(); break;
    case Blank::kId: record = std::make_unique<Blank>(); break;
    case Number::kId: record = std::make_unique<Number>(); break;
    case BoolErr::kId: record = std::make_unique<BoolErr>(); break;
    case RK::kId: record = std::make_unique<RK>(); break;
    default: break;
    }
}

void CellBlock::Reset()
{
    record.reset();
    type = -1;
}

uint32_t CellBlock::Read(const char* p, uint32_t available)
{
    if (available < 2)
        return 0;
    SetType(getU16(p));
    return record ? record->Read(p, available) : 0;
}

uint32_t CellBlock::Write(char* p)
{
    return record ? record->Write(p) : 0;
}

uint32_t CellBlock::DataSize()
{
    return record ? record->DataSize() : 0;
}

uint32_t CellBlock::RecordSize()
{
    return record ? record->RecordSize() : 0;
}

uint16_t CellBlock::RowIndex() const
{
    switch (type) {
    case Formula::kId: return static_cast<const Formula&>(*record).rowIndex;
    case MulRK::kId: return static_cast<const MulRK&>(*record).rowIndex;
    case MulBlank::kId: return static_cast<const MulBlank&>(*record).rowIndex;
    case LabelSST::kId: return static_cast<const LabelSST&>(*record).rowIndex;
    case Blank::kId: return static_cast<const Blank&>(*record).rowIndex;
    case Number::kId: return static_cast<const Number&>(*record).rowIndex;
    case BoolErr::kId: return static_cast<const BoolErr&>(*record).rowIndex;
    case RK::kId: return static_cast<const RK&>(*record).rowIndex;
    default: return 0;
    }
}

uint16_t CellBlock::ColIndex() const
{
    switch (type) {
    case Formula::kId: return static_cast<const Formula&>(*record).colIndex;
    case MulRK::kId: return static_cast<const MulRK&>(*record).firstColIndex;
    case MulBlank::kId: return static_cast<const MulBlank&>(*record).firstColIndex;
    case LabelSST::kId: return static_cast<const LabelSST&>(*record).colIndex;
    case Blank::kId: return static_cast<const Blank&>(*record).colIndex;
    case Number::kId: return static_cast<const Number&>(*record).colIndex;
    case BoolErr::kId: return static_cast<const BoolErr&>(*record).colIndex;
    case RK::kId: return static_cast<const RK&>(*record).colIndex;
    default: return 0;
    }
}

CellBlock::Blank* CellBlock::GetBlank() { return type == Blank::kId ? static_cast<Blank*>(record.get()) : nullptr; }
CellBlock::BoolErr* CellBlock::GetBoolErr() { return type == BoolErr::kId ? static_cast<BoolErr*>(record.get()) : nullptr; }
CellBlock::LabelSST* CellBlock::GetLabelSST() { return type == LabelSST::kId ? static_cast<LabelSST*>(record.get()) : nullptr; }
CellBlock::MulBlank* CellBlock::GetMulBlank() { return type == MulBlank::kId ? static_cast<MulBlank*>(record.get()) : nullptr; }
CellBlock::MulRK* CellBlock::GetMulRK() { return type == MulRK::kId ? static_cast<MulRK*>(record.get()) : nullptr; }
CellBlock::Number* CellBlock::GetNumber() { return type == Number::kId ? static_cast<Number*>(record.get()) : nullptr; }
CellBlock::RK* CellBlock::GetRK() { return type == RK::kId ? static_cast<RK*>(record.get()) : nullptr; }
Formula* CellBlock::GetFormula() { return type == Formula::kId ? static_cast<Formula*>(record.get()) : nullptr; }

// ---- DBCELL ----

RowBlock::DBCell::DBCell()
{
    recordId = kId;
    RecordSize();
}

uint32_t RowBlock::DBCell::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0 || dataLength < 4)
        return 0;
    const char* d = data.data();
    firstRowOffset = getU32(d);
    offsets.resize((dataLength - 4) / 2);
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = getU16(d + 4 + 2 * i);
    return consumed;
}

uint32_t RowBlock::DBCell::Write(char* p)
{
    continueOffsets.clear();
    data.assign(DataSize(), 0);
    char* d = data.data();
    putU32(d, firstRowOffset);
    for (size_t i = 0; i < offsets.size(); ++i)
        putU16(d + 4 + 2 * i, offsets[i]);
    return Record::Write(p);
}

uint32_t RowBlock::DBCell::DataSize()
{
    return dataLength = 4 + 2 * uint32_t(offsets.size());
}

uint32_t RowBlock::DBCell::RecordSize()
{
    return setGrowable(*this, DataSize());
}

// ---- Row block ----

uint32_t RowBlock::Read(const char* p, uint32_t available)
{
    uint32_t pos = 0;
    while (true) {
        if (available - pos < 4)
            return 0;
        const char* at = p + pos;
        const uint32_t left = available - pos;
        const uint16_t id = getU16(at);
        if (id == DBCell::kId) {
            const uint32_t n = dbcell.Read(at, left);
            return n == 0 ? 0 : pos + n;
        }
        uint32_t n;
        if (CellBlock::IsCellType(id)) {
            cellBlocks.push_back(std::make_shared<CellBlock>());
            n = cellBlocks.back()->Read(at, left);
        } else if (id == Row::kId) {
            n = rows.emplace_back().Read(at, left);
        } else {
            Record skipped;
            n = skipped.Read(at, left);
        }
        if (n == 0)
            return 0;
        pos += n;
        if (id == YEOF::kId)
            throw EXCEPTION_YEOF(pos);
    }
}

uint32_t RowBlock::Write(char* p)
{
    uint32_t written = 0;
    for (Row& r : rows)
        written += r.Write(p + written);
    for (auto& c : cellBlocks)
        written += c->Write(p + written);
    written += dbcell.Write(p + written);
    return written;
}

uint32_t RowBlock::DataSize()
{
    uint32_t size = 0;
    for (Row& r : rows)
        size += r.RecordSize();
    for (auto& c : cellBlocks)
        size += c->RecordSize();
    size += dbcell.RecordSize();
    return size;
}

uint32_t RowBlock::RecordSize()
{
    return DataSize();
}

// ---- Cell table ----

uint32_t CellTable::Read(const char* p, uint32_t available)
{
    uint32_t pos = 0;
    while (available - pos >= 4 && getU16(p + pos) == RowBlock::Row::kId) {
        rowBlocks.emplace_back();
        uint32_t n;
        try {
            n = rowBlocks.back().Read(p + pos, available - pos);
        } catch (const EXCEPTION_YEOF& e) {
            throw EXCEPTION_YEOF(pos + e.bytesConsumed);
        }
        if (n == 0)
            return 0;
        pos += n;
    }
    return pos;
}

uint32_t CellTable::Write(char* p)
{
    uint32_t written = 0;
    for (RowBlock& b : rowBlocks)
        written += b.Write(p + written);
    return written;
}

uint32_t CellTable::DataSize()
{
    uint32_t size = 0;
    for (RowBlock& b : rowBlocks)
        size += b.RecordSize();
    return size;
}

uint32_t CellTable::RecordSize()
{
    return DataSize();
}

// ---- WINDOW2 ----

Worksheet::Window2::Window2()
{
    initFixed(*this, kId, 18);
}

uint32_t Worksheet::Window2::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    const uint32_t n = dataLength;
    options = getU16(d, n, 0);
    firstVisibleRowIndex = getU16(d, n, 2);
    firstVisibleColIndex = getU16(d, n, 4);
    gridLineColourIndex = getU16(d, n, 6);
    unused1 = getU16(d, n, 8);
    magnificationFactorPageBreakPreview = getU16(d, n, 10);
    magnificationFactorNormalView = getU16(d, n, 12);
    unused2 = getU32(d, n, 14);
    FixLayout(18);
    return consumed;
}

uint32_t Worksheet::Window2::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, options);
    putU16(d + 2, firstVisibleRowIndex);
    putU16(d + 4, firstVisibleColIndex);
    putU16(d + 6, gridLineColourIndex);
    putU16(d + 8, unused1);
    putU16(d + 10, magnificationFactorPageBreakPreview);
    putU16(d + 12, magnificationFactorNormalView);
    putU32(d + 14, unused2);
    return Record::Write(p);
}

// ---- MERGEDCELLS ----

uint32_t Worksheet::MergedCells::MergedCell::Read(const char* p)
{
    firstRow = getU16(p);
    lastRow = getU16(p + 2);
    firstColumn = getU16(p + 4);
    lastColumn = getU16(p + 6);
    return 8;
}

uint32_t Worksheet::MergedCells::MergedCell::Write(char* p)
{
    putU16(p, firstRow);
    putU16(p + 2, lastRow);
    putU16(p + 4, firstColumn);
    putU16(p + 6, lastColumn);
    return 8;
}

Worksheet::MergedCells::MergedCells()
{
    recordId = kId;
    dataLength = 0;
    recordLength = 0;
}

uint32_t Worksheet::MergedCells::Read(const char* p, uint32_t available)
{
    uint32_t pos = 0;
    while (available - pos >= 4 && getU16(p + pos) == kId) {
        Record one;
        const uint32_t n = one.Read(p + pos, available - pos);
        if (n == 0 || one.dataLength < 2)
            return 0;
        const uint32_t count = getU16(one.data.data());
        if (2 + 8 * uint64_t(count) > one.dataLength)
            return 0;
        for (uint32_t i = 0; i < count; ++i)
            mergedCellsVector.emplace_back().Read(one.data.data() + 2 + 8 * i);
        pos += n;
    }
    return pos;
}

uint32_t Worksheet::MergedCells::Write(char* p)
{
    uint32_t written = 0;
    for (size_t first = 0; first < mergedCellsVector.size(); first += kMaxRangesPerRecord) {
        const size_t count = std::min(kMaxRangesPerRecord, mergedCellsVector.size() - first);
        Record one;
        one.recordId = kId;
        one.dataLength = uint32_t(2 + 8 * count);
        one.data.assign(one.dataLength, 0);
        putU16(one.data.data(), uint16_t(count));
        for (size_t i = 0; i < count; ++i)
            mergedCellsVector[first + i].Write(one.data.data() + 2 + 8 * i);
        written += one.Write(p + written);
    }
    return written;
}

uint32_t Worksheet::MergedCells::DataSize()
{
    return dataLength = 8 * uint32_t(mergedCellsVector.size());
}

uint32_t Worksheet::MergedCells::RecordSize()
{
    const size_t ranges = mergedCellsVector.size();
    if (ranges == 0)
        return recordLength = 0;
    const size_t records = (ranges + kMaxRangesPerRecord - 1) / kMaxRangesPerRecord;
    return recordLength = uint32_t(8 * ranges + 6 * records);
}

// ---- Worksheet ----

Worksheet::Worksheet()
{
    bof.version = 0x0600;
    bof.type = BOF::kWorksheet;
    bof.buildIdentifier = 0x19A0;
    bof.buildYear = 0x07CD;
    bof.fileHistoryFlags = 0xC0C9;
    bof.lowestExcelVersion = 0x0306;
}

uint32_t Worksheet::Read(const char* p, uint32_t available)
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
        case Index::kId: n = index.Read(at, left); break;
        case ColInfo::kId: n = colinfos.colinfo.emplace_back().Read(at, left); break;
        case Dimensions::kId: n = dimensions.Read(at, left); break;
        case CellTable::RowBlock::Row::kId:
            try {
                n = cellTable.Read(at, left);
            } catch (const EXCEPTION_YEOF& e) {
                return pos + e.bytesConsumed;
            }
            break;
        case Window2::kId: n = window2.Read(at, left); break;
        case MergedCells::kId: n = mergedCells.Read(at, left); break;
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

uint32_t Worksheet::Write(char* p)
{
    uint32_t written = 0;
    written += bof.Write(p + written);
    written += index.Write(p + written);
    written += colinfos.Write(p + written);
    written += dimensions.Write(p + written);
    written += cellTable.Write(p + written);
    written += window2.Write(p + written);
    written += mergedCells.Write(p + written);
    written += eof.Write(p + written);
    return written;
}

uint32_t Worksheet::DataSize()
{
    return bof.RecordSize() + index.RecordSize() + colinfos.RecordSize() + dimensions.RecordSize()
        + cellTable.RecordSize() + window2.RecordSize() + mergedCells.RecordSize() + eof.RecordSize();
}

uint32_t Worksheet::RecordSize()
{
    return DataSize();
}

} // namespace YExcel
