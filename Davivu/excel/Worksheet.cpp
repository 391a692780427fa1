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

namespace worksheet_records {

template <class... T>
struct TypeList {};

using CellRecords = TypeList<Formula, CellBlock::MulRK, CellBlock::MulBlank, CellBlock::LabelSST, CellBlock::Blank,
                             CellBlock::Number, CellBlock::BoolErr, CellBlock::RK>;

// Calls f with a null pointer of the cell record type whose id is `id`; false when no
// cell record has that id.
template <class F, class... T>
bool withCellType(int id, F&& f, TypeList<T...>)
{
    return ((id == T::kId ? (f(static_cast<T*>(nullptr)), true) : false) || ...);
}

template <class F>
bool withCellType(int id, F&& f)
{
    return withCellType(id, std::forward<F>(f), CellRecords{});
}

template <class T>
uint16_t firstColumn(const T& r)
{
    if constexpr (requires { r.firstColIndex; })
        return r.firstColIndex;
    else
        return r.colIndex;
}

// MULBLANK and MULRK: the entries between the first and the last column.
template <class R, class E>
uint32_t readColumnEntries(R& r, std::vector<E>& entries, const char* p, uint32_t available)
{
    const uint32_t consumed = r.Record::Read(p, available);
    constexpr uint32_t kFrame = R::Layout::kSize + R::Tail::kSize;
    if (consumed == 0 || r.dataLength < kFrame)
        return 0;
    const char* d = r.data.data();
    R::Layout::Get(r, d, r.dataLength);
    R::Tail::Get(r, d + r.dataLength - R::Tail::kSize, R::Tail::kSize);
    if (r.lastColIndex < r.firstColIndex)
        return 0;
    const uint32_t count = uint32_t(r.lastColIndex) - r.firstColIndex + 1;
    const uint64_t width = layout::widthOf<E>();
    if (kFrame + width * count > r.dataLength)
        return 0;
    layout::getBody(entries, d + R::Layout::kSize, uint32_t(width * count));
    return consumed;
}

template <class T>
T& recordOf(T& r)
{
    return r;
}

template <class T>
T& recordOf(std::shared_ptr<T>& r)
{
    return *r;
}

// Writes the records of a list one after another; the bytes written.
template <class List>
uint32_t writeEach(List& list, char* p)
{
    uint32_t written = 0;
    for (auto& r : list)
        written += recordOf(r).Write(p + written);
    return written;
}

template <class List>
uint32_t recordSizeOfEach(List& list)
{
    uint32_t size = 0;
    for (auto& r : list)
        size += recordOf(r).RecordSize();
    return size;
}

char narrowed(char16_t c)
{
    return c < 256 ? char(uint8_t(c)) : '?';
}

} // namespace worksheet_records

// ---- INDEX ----

Worksheet::Index::Index()
{
    RecordSize();
}

uint32_t Worksheet::Index::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const uint32_t n = dataLength;
    Layout::Get(*this, data.data(), n);
    // A sheet has at most 65536 rows, so at most 2048 blocks of 32 rows.
    long long count = (static_cast<long long>(firstUnusedRowIndex) - static_cast<long long>(firstUsedRowIndex) - 1) / 32 + 1;
    count = std::clamp<long long>(count, 0, 2048);
    DBCellPos.assign(size_t(count), 0);
    if (n > Layout::kSize) {
        std::vector<uint32_t> stored;
        layout::getBody(stored, data.data() + Layout::kSize, n - Layout::kSize);
        std::copy_n(stored.begin(), std::min(stored.size(), DBCellPos.size()), DBCellPos.begin());
    }
    return consumed;
}

// ---- COLINFO ----

Worksheet::ColInfos::ColInfos()
{
    recordId = ColInfo::kId;
}

uint32_t Worksheet::ColInfos::Write(char* p)
{
    return worksheet_records::writeEach(colinfo, p);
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
    return worksheet_records::recordSizeOfEach(colinfo);
}

// ---- MULBLANK, MULRK ----

uint32_t CellBlock::MulBlank::Read(const char* p, uint32_t available)
{
    return worksheet_records::readColumnEntries(*this, XFRecordIndices, p, available);
}

uint32_t CellBlock::MulRK::Read(const char* p, uint32_t available)
{
    return worksheet_records::readColumnEntries(*this, XFRKs, p, available);
}

// ---- Records following a FORMULA ----

Formula::ShrFmla1::ShrFmla1()
{
    recordId = kId;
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
                d[3 + i] = worksheet_records::narrowed((*text)[i]);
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
    return recordLength = FramedSize(DataSize());
}

// ---- FORMULA ----

Record* Formula::Following(int id)
{
    switch (id) {
    case Table::kId: return &table;
    case ShrFmla::kId: return &shrfmla;
    case Array::kId: return &array;
    case ShrFmla1::kId: return &shrfmla1;
    default: return nullptr;
    }
}

uint32_t Formula::Read(const char* p, uint32_t available)
{
    const uint32_t consumed = GrowableRecord::Read(p, available);
    if (consumed == 0)
        return 0;
    nextRecordId = -1;
    string = String();

    uint32_t pos = consumed;
    if (available - pos >= 4) {
        const uint16_t id = getU16(p + pos);
        if (Record* following = Following(id)) {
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
    uint32_t written = GrowableRecord::Write(p);
    if (Record* following = Following(nextRecordId))
        written += following->Write(p + written);
    if (string.text)
        written += string.Write(p + written);
    return written;
}

uint32_t Formula::RecordSize()
{
    uint32_t size = GrowableRecord::RecordSize();
    if (Record* following = Following(nextRecordId))
        size += following->RecordSize();
    if (string.text)
        size += string.RecordSize();
    return size;
}

// ---- Cell block ----

CellBlock::CellBlock() = default;
CellBlock::~CellBlock() = default;

bool CellBlock::IsCellType(int type)
{
    return worksheet_records::withCellType(type, [](auto*) {});
}

void CellBlock::SetType(int newType)
{
    if (newType == type)
        return;
    Reset();
    type = newType;
    worksheet_records::withCellType(newType, [&](auto* kind) {
        record = std::make_unique<std::remove_pointer_t<decltype(kind)>>();
    });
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
    uint16_t row = 0;
    worksheet_records::withCellType(type, [&](auto* kind) {
        row = static_cast<const std::remove_pointer_t<decltype(kind)>&>(*record).rowIndex;
    });
    return row;
}

uint16_t CellBlock::ColIndex() const
{
    uint16_t col = 0;
    worksheet_records::withCellType(type, [&](auto* kind) {
        col = worksheet_records::firstColumn(static_cast<const std::remove_pointer_t<decltype(kind)>&>(*record));
    });
    return col;
}

template <class T>
T* CellBlock::Held()
{
    return type == T::kId ? static_cast<T*>(record.get()) : nullptr;
}

CellBlock::Blank* CellBlock::GetBlank() { return Held<Blank>(); }
CellBlock::BoolErr* CellBlock::GetBoolErr() { return Held<BoolErr>(); }
CellBlock::LabelSST* CellBlock::GetLabelSST() { return Held<LabelSST>(); }
CellBlock::MulBlank* CellBlock::GetMulBlank() { return Held<MulBlank>(); }
CellBlock::MulRK* CellBlock::GetMulRK() { return Held<MulRK>(); }
CellBlock::Number* CellBlock::GetNumber() { return Held<Number>(); }
CellBlock::RK* CellBlock::GetRK() { return Held<RK>(); }
Formula* CellBlock::GetFormula() { return Held<Formula>(); }

// ---- Row block ----

uint32_t RowBlock::Read(const char* p, uint32_t available)
{
    return ReadRecords(p, available, [this](uint16_t id, const char* at, uint32_t left, uint32_t pos) -> RecordStep {
        if (id == DBCell::kId)
            return {dbcell.Read(at, left), true};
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
        if (n != 0 && id == YEOF::kId)
            throw EXCEPTION_YEOF(pos + n);
        return {n};
    });
}

uint32_t RowBlock::Write(char* p)
{
    uint32_t written = worksheet_records::writeEach(rows, p);
    written += worksheet_records::writeEach(cellBlocks, p + written);
    return written + dbcell.Write(p + written);
}

uint32_t RowBlock::DataSize()
{
    return worksheet_records::recordSizeOfEach(rows) + worksheet_records::recordSizeOfEach(cellBlocks)
        + dbcell.RecordSize();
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
    return worksheet_records::writeEach(rowBlocks, p);
}

uint32_t CellTable::DataSize()
{
    return worksheet_records::recordSizeOfEach(rowBlocks);
}

uint32_t CellTable::RecordSize()
{
    return DataSize();
}

// ---- MERGEDCELLS ----

uint32_t Worksheet::MergedCells::MergedCell::Read(const char* p)
{
    Layout::Get(*this, p, Layout::kSize);
    return Layout::kSize;
}

uint32_t Worksheet::MergedCells::MergedCell::Write(char* p)
{
    Layout::Put(*this, p);
    return Layout::kSize;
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

Worksheet::Worksheet() : bof(BOF::kWorksheet) {}

uint32_t Worksheet::Read(const char* p, uint32_t available)
{
    return ReadSubstream(p, available, [this](uint16_t id, const char* at, uint32_t left) -> std::optional<uint32_t> {
        switch (id) {
        case BOF::kId: return bof.Read(at, left);
        case Index::kId: return index.Read(at, left);
        case ColInfo::kId: return colinfos.colinfo.emplace_back().Read(at, left);
        case Dimensions::kId: return dimensions.Read(at, left);
        case RowBlock::Row::kId: return cellTable.Read(at, left);
        case Window2::kId: return window2.Read(at, left);
        case MergedCells::kId: return mergedCells.Read(at, left);
        default: return std::nullopt;
        }
    });
}

} // namespace YExcel
