#include "excel/BasicExcel.h"

#include "excel/ByteOrder.h"

#include "kelplat/Utf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace YExcel {

using CellTable = Worksheet::CellTable;
using RowBlock = CellTable::RowBlock;
using CellBlock = RowBlock::CellBlock;

namespace {

// Narrow text is UTF-8, while the format's 8-bit characters are Latin-1: text with
// bytes beyond ASCII goes out as 16-bit characters. Text that is not valid UTF-8
// keeps its bytes.
std::optional<std::u16string> wideForFile(const std::string& narrow)
{
    if (std::all_of(narrow.begin(), narrow.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return std::nullopt;
    std::u16string wide = kel::utf8ToUtf16(narrow);
    if (wide.empty())
        return std::nullopt;
    return wide;
}

const char* nameOf(const SmallString& s, const char*)
{
    return (!s.IsWide() && s.narrowText) ? s.narrowText->c_str() : nullptr;
}

const char16_t* nameOf(const SmallString& s, const char16_t*)
{
    return (s.IsWide() && s.wideText) ? s.wideText->c_str() : nullptr;
}

template <class Char>
bool sameText(const Char* a, const Char* b)
{
    return a && b && std::basic_string_view<Char>(a) == std::basic_string_view<Char>(b);
}

// Sheet names go into a one-byte character count.
template <class Char>
bool acceptableName(const Char* name)
{
    return name && std::basic_string_view<Char>(name).size() <= SmallString::kMaxChars;
}

template <class Char>
bool copyName(const Char* name, Char* buffer, size_t size)
{
    if (!name || !buffer)
        return false;
    const size_t n = std::basic_string_view<Char>(name).size();
    if (size < n + 1)
        return false;
    std::memcpy(buffer, name, (n + 1) * sizeof(Char));
    return true;
}

} // namespace

BasicExcel::BasicExcel() = default;

BasicExcel::BasicExcel(const char* filename)
{
    Load(filename);
}

BasicExcel::~BasicExcel() = default;

void BasicExcel::New(int sheets)
{
    workbook = Workbook();
    worksheets.clear();
    workbook.fonts.assign(1, Workbook::Font());
    workbook.XFs.assign(21, Workbook::XF());
    workbook.styles.assign(6, Workbook::Style());
    workbook.boundSheets.assign(1, Workbook::BoundSheet());
    worksheets.resize(1);
    UpdateYExcelWorksheet();
    for (int i = 0; i < sheets - 1; ++i)
        AddWorksheet(-1);
}

template <class Char>
bool BasicExcel::LoadFile(const Char* filename)
{
    file.Close();
    if (!filename || !file.Open(filename, 3))
        return false;

    Workbook previousWorkbook = std::move(workbook);
    std::vector<Worksheet> previousSheets = std::move(worksheets);
    workbook = Workbook();
    worksheets.clear();

    bool intact = true;
    uint64_t size = 0;
    if (file.FileSize(kStreamName, size) == WinCompFiles::CF_OK && size > 0 && size <= UINT32_MAX) {
        std::vector<char> buffer(size_t(size), 0);
        intact = file.ReadFile(kStreamName, buffer.data(), uint32_t(size)) == WinCompFiles::CF_OK
            && Read(buffer.data(), uint32_t(size)).has_value();
    }
    if (!intact) {
        workbook = std::move(previousWorkbook);
        worksheets = std::move(previousSheets);
        file.Close();
        return false;
    }
    UpdateYExcelWorksheet();
    return true;
}

bool BasicExcel::Load(const char* filename)
{
    return LoadFile(filename);
}

bool BasicExcel::Load(const char16_t* filename)
{
    return LoadFile(filename);
}

bool BasicExcel::Save()
{
    if (!file.IsOpen())
        return false;
    UpdateWorksheets();
    // Sheet names beyond ASCII are written as 16-bit text; the workbook keeps the
    // names it was given.
    std::vector<std::pair<size_t, SmallString>> givenNames;
    for (size_t i = 0; i < workbook.boundSheets.size(); ++i) {
        SmallString& name = workbook.boundSheets[i].name;
        if (name.IsWide() || !name.narrowText)
            continue;
        if (const auto wide = wideForFile(*name.narrowText)) {
            givenNames.emplace_back(i, name);
            name = wide->c_str();
        }
    }
    AdjustBoundSheetBOFPositions();
    AdjustDBCellPositions();
    uint64_t size = workbook.DataSize();
    for (Worksheet& w : worksheets)
        size += w.DataSize();
    std::vector<char> buffer;
    if (size <= UINT32_MAX) {
        buffer.assign(size_t(size), 0);
        Write(buffer.data());
    }
    for (auto& [i, name] : givenNames)
        workbook.boundSheets[i].name = std::move(name);
    if (size > UINT32_MAX)
        return false;
    return file.WriteFile(kStreamName, buffer, uint32_t(size)) == WinCompFiles::CF_OK;
}

template <class Char>
bool BasicExcel::SaveFile(const Char* filename)
{
    file.Close();
    if (!filename || !file.Create(filename))
        return false;
    if (file.MakeFile(kStreamName) != WinCompFiles::CF_OK)
        return false;
    return Save();
}

bool BasicExcel::SaveAs(const char* filename)
{
    return SaveFile(filename);
}

bool BasicExcel::SaveAs(const char16_t* filename)
{
    return SaveFile(filename);
}

void BasicExcel::Close()
{
    file.Close();
}

int BasicExcel::GetTotalWorkSheets() const
{
    return int(worksheets.size());
}

BasicExcelWorksheet* BasicExcel::GetWorksheet(int sheetIndex)
{
    if (sheetIndex < 0 || size_t(sheetIndex) >= handles.size())
        return nullptr;
    return handles[size_t(sheetIndex)].get();
}

template <class Char>
int BasicExcel::FindSheet(const Char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < workbook.boundSheets.size(); ++i)
        if (sameText(nameOf(workbook.boundSheets[i].name, name), name))
            return int(i);
    return -1;
}

BasicExcelWorksheet* BasicExcel::GetWorksheet(const char* name)
{
    return GetWorksheet(FindSheet(name));
}

BasicExcelWorksheet* BasicExcel::GetWorksheet(const char16_t* name)
{
    return GetWorksheet(FindSheet(name));
}

BasicExcelWorksheet* BasicExcel::AddWorksheet(int sheetIndex)
{
    for (size_t n = worksheets.size() + 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Sheet%zu", n);
        if (BasicExcelWorksheet* sheet = AddWorksheet(name, sheetIndex))
            return sheet;
    }
}

template <class Char>
BasicExcelWorksheet* BasicExcel::AddNamed(const Char* name, int sheetIndex)
{
    if (!acceptableName(name) || FindSheet(name) >= 0)
        return nullptr;
    // Any position outside the list appends.
    size_t at = (sheetIndex < 0 || size_t(sheetIndex) > worksheets.size()) ? worksheets.size()
                                                                              : size_t(sheetIndex);
    auto bound = workbook.boundSheets.insert(workbook.boundSheets.begin() + at, Workbook::BoundSheet());
    bound->name = name;
    auto sheet = worksheets.insert(worksheets.begin() + at, Worksheet());
    sheet->window2.options &= ~Worksheet::Window2::kSelected;
    handles.insert(handles.begin() + at, std::make_shared<BasicExcelWorksheet>(this, int(at)));
    Renumber();
    return handles[at].get();
}

BasicExcelWorksheet* BasicExcel::AddWorksheet(const char* name, int sheetIndex)
{
    return AddNamed(name, sheetIndex);
}

BasicExcelWorksheet* BasicExcel::AddWorksheet(const char16_t* name, int sheetIndex)
{
    return AddNamed(name, sheetIndex);
}

bool BasicExcel::DeleteWorksheet(int sheetIndex)
{
    if (sheetIndex < 0 || size_t(sheetIndex) >= worksheets.size())
        return false;
    workbook.boundSheets.erase(workbook.boundSheets.begin() + sheetIndex);
    worksheets.erase(worksheets.begin() + sheetIndex);
    if (size_t(sheetIndex) < handles.size())
        handles.erase(handles.begin() + sheetIndex);
    Renumber();
    return true;
}

bool BasicExcel::DeleteWorksheet(const char* name)
{
    return DeleteWorksheet(FindSheet(name));
}

bool BasicExcel::DeleteWorksheet(const char16_t* name)
{
    return DeleteWorksheet(FindSheet(name));
}

const char* BasicExcel::GetAnsiSheetName(int sheetIndex) const
{
    if (sheetIndex < 0 || size_t(sheetIndex) >= workbook.boundSheets.size())
        return nullptr;
    return nameOf(workbook.boundSheets[size_t(sheetIndex)].name, static_cast<const char*>(nullptr));
}

const char16_t* BasicExcel::GetUnicodeSheetName(int sheetIndex) const
{
    if (sheetIndex < 0 || size_t(sheetIndex) >= workbook.boundSheets.size())
        return nullptr;
    return nameOf(workbook.boundSheets[size_t(sheetIndex)].name, static_cast<const char16_t*>(nullptr));
}

bool BasicExcel::GetSheetName(int sheetIndex, char* buffer, size_t size) const
{
    return copyName(GetAnsiSheetName(sheetIndex), buffer, size);
}

bool BasicExcel::GetSheetName(int sheetIndex, char16_t* buffer, size_t size) const
{
    return copyName(GetUnicodeSheetName(sheetIndex), buffer, size);
}

template <class Char>
bool BasicExcel::RenameAt(int sheetIndex, const Char* to)
{
    if (sheetIndex < 0 || size_t(sheetIndex) >= workbook.boundSheets.size())
        return false;
    if (!acceptableName(to) || FindSheet(to) >= 0)
        return false;
    workbook.boundSheets[size_t(sheetIndex)].name = to;
    return true;
}

bool BasicExcel::RenameWorksheet(int sheetIndex, const char* to)
{
    return RenameAt(sheetIndex, to);
}

bool BasicExcel::RenameWorksheet(int sheetIndex, const char16_t* to)
{
    return RenameAt(sheetIndex, to);
}

bool BasicExcel::RenameWorksheet(const char* from, const char* to)
{
    return RenameAt(FindSheet(from), to);
}

bool BasicExcel::RenameWorksheet(const char16_t* from, const char16_t* to)
{
    return RenameAt(FindSheet(from), to);
}

void BasicExcel::Renumber()
{
    for (size_t i = 0; i < handles.size(); ++i)
        handles[i]->sheetIndex = int(i);
}

std::optional<uint32_t> BasicExcel::Read(const char* data, uint32_t size)
{
    if (size < 4 || byteorder::getU16(data) != BOF::kId)
        return 0u;
    std::vector<uint32_t> sheetPositions;
    uint32_t pos = 0;
    do {
        BOF bof;
        uint32_t n = bof.Read(data + pos, size - pos);
        if (n == 0)
            return std::nullopt;
        if (bof.type == BOF::kGlobals) {
            n = workbook.Read(data + pos, size - pos);
        } else if (bof.type == BOF::kWorksheet) {
            sheetPositions.push_back(pos);
            n = worksheets.emplace_back().Read(data + pos, size - pos);
        }
        if (n == 0)
            return std::nullopt;
        pos += n;
    } while (size - pos >= 4 && byteorder::getU16(data + pos) == BOF::kId);

    // Pair the sheet records with the worksheets read: by stream position, which also
    // drops the records of chart and macro sheets; failing that, in order.
    auto& bound = workbook.boundSheets;
    std::vector<Workbook::BoundSheet> paired;
    for (uint32_t at : sheetPositions) {
        auto it = std::find_if(bound.begin(), bound.end(),
                               [at](const Workbook::BoundSheet& b) { return b.bofPosition == at; });
        if (it == bound.end())
            break;
        paired.push_back(*it);
    }
    if (paired.size() == worksheets.size()) {
        bound = std::move(paired);
    } else {
        const size_t n = std::min(bound.size(), worksheets.size());
        bound.resize(n);
        worksheets.resize(n);
    }
    return pos;
}

uint32_t BasicExcel::Write(char* data)
{
    uint32_t written = workbook.Write(data);
    for (Worksheet& w : worksheets)
        written += w.Write(data + written);
    return written;
}

void BasicExcel::AdjustBoundSheetBOFPositions()
{
    uint32_t p = workbook.DataSize();
    for (size_t i = 0; i < workbook.boundSheets.size() && i < worksheets.size(); ++i) {
        workbook.boundSheets[i].bofPosition = p;
        p += worksheets[i].DataSize();
    }
}

void BasicExcel::AdjustDBCellPositions()
{
    uint32_t start = workbook.DataSize();
    for (Worksheet& sheet : worksheets) {
        uint32_t p = start + sheet.bof.RecordSize() + sheet.index.RecordSize()
            + sheet.colinfos.RecordSize() + sheet.dimensions.RecordSize();
        auto& blocks = sheet.cellTable.rowBlocks;
        for (size_t k = 0; k < blocks.size(); ++k) {
            RowBlock& block = blocks[k];
            uint32_t rowBytes = 0;
            for (auto& row : block.rows)
                rowBytes += row.RecordSize();
            uint32_t cellBytes = 0;
            for (auto& cell : block.cellBlocks)
                cellBytes += cell->RecordSize();
            p += rowBytes + cellBytes;
            if (k < sheet.index.DBCellPos.size())
                sheet.index.DBCellPos[k] = p;
            block.dbcell.firstRowOffset = rowBytes + cellBytes;

            size_t cursor = 0;
            for (size_t i = 0; i < block.rows.size(); ++i) {
                uint32_t d = (i == 0) ? rowBytes - 20 : 0;
                const uint16_t rowNumber = block.rows[i].rowIndex;
                while (cursor < block.cellBlocks.size() && block.cellBlocks[cursor]->RowIndex() < rowNumber) {
                    d += block.cellBlocks[cursor]->RecordSize();
                    ++cursor;
                }
                if (cursor < block.cellBlocks.size() && i < block.dbcell.offsets.size())
                    block.dbcell.offsets[i] = uint16_t(d);
            }
            p += block.dbcell.RecordSize();
        }
        p += sheet.window2.RecordSize() + sheet.mergedCells.RecordSize() + sheet.eof.RecordSize();
        start = p;
    }
}

void BasicExcel::UpdateYExcelWorksheet()
{
    handles.clear();
    for (size_t i = 0; i < worksheets.size(); ++i) {
        auto handle = std::make_shared<BasicExcelWorksheet>(this, int(i));
        handle->colInfos.colinfo = worksheets[i].colinfos.colinfo;
        handles.push_back(std::move(handle));
    }
}

void BasicExcel::UpdateWorksheets()
{
    auto& sst = workbook.sst;
    sst.totalCount = 0;
    sst.uniqueCount = 0;
    sst.strings.clear();
    std::map<std::string, uint32_t> narrowIndex;
    std::map<std::u16string, uint32_t> wideIndex;
    auto sstIndex = [&](auto& index, const auto& text) {
        ++sst.totalCount;
        auto it = index.find(text);
        if (it != index.end())
            return it->second;
        const uint32_t i = uint32_t(sst.strings.size());
        index.emplace(text, i);
        LargeString& s = sst.strings.emplace_back();
        s = text.c_str();
        ++sst.uniqueCount;
        return i;
    };

    worksheets.assign(handles.size(), Worksheet());
    for (size_t i = 0; i < handles.size(); ++i) {
        BasicExcelWorksheet& handle = *handles[i];
        Worksheet& sheet = worksheets[i];
        const int rows = handle.rows;
        const int cols = handle.columns;

        sheet.index.firstUsedRowIndex = 0;
        sheet.index.firstUnusedRowIndex = uint64_t(rows);
        sheet.index.DBCellPos.assign(size_t((rows - 1) / 32 + 1), 0);
        sheet.colinfos.colinfo = handle.colInfos.colinfo;
        sheet.dimensions.firstUsedRowIndex = 0;
        sheet.dimensions.lastUsedRowIndexPlusOne = uint32_t(rows);
        sheet.dimensions.firstUsedColIndex = 0;
        sheet.dimensions.lastUsedColIndexPlusOne = uint16_t(cols);
        if (i > 0)
            sheet.window2.options &= ~Worksheet::Window2::kSelected;

        auto& blocks = sheet.cellTable.rowBlocks;
        blocks.resize(size_t((rows + 31) / 32));
        for (int r = 0; r < rows && cols > 0; ++r) {
            RowBlock& block = blocks[size_t(r / 32)];
            RowBlock::Row& row = block.rows.emplace_back();
            row.rowIndex = uint16_t(r);
            row.firstCellColIndex = 0;
            row.lastCellColIndexPlusOne = uint16_t(cols);
            block.dbcell.offsets.push_back(0);

            auto cellAt = [&](int c) -> const BasicExcelCell& { return handle.CellAt(r, c); };
            auto add = [&](int type) {
                auto cb = std::make_shared<CellBlock>();
                cb->SetType(type);
                block.cellBlocks.push_back(cb);
                return cb;
            };
            // Kind of RK run a cell may join: 1 integers, 2 doubles, 0 none.
            auto rkKind = [&](const BasicExcelCell& cell) {
                if (cell.Type() == BasicExcelCell::INT && BasicExcelCell::IsRKInteger(cell.integerValue))
                    return 1;
                if (cell.Type() == BasicExcelCell::DOUBLE && BasicExcelCell::CanStoreAsRKValue(cell.doubleValue))
                    return 2;
                return 0;
            };
            auto rkValue = [](const BasicExcelCell& cell) {
                return cell.Type() == BasicExcelCell::INT ? BasicExcelCell::RKValueFromInteger(cell.integerValue)
                                                          : BasicExcelCell::RKValueFromDouble(cell.doubleValue);
            };

            for (int c = 0; c < cols;) {
                const BasicExcelCell& cell = cellAt(c);
                const uint16_t xf = uint16_t(cell.xfIndex & 0xFFFF);
                if (const int kind = rkKind(cell)) {
                    int end = c + 1;
                    while (end < cols && rkKind(cellAt(end)) == kind)
                        ++end;
                    if (end - c >= 2) {
                        auto* m = add(CellBlock::MulRK::kId)->GetMulRK();
                        m->rowIndex = uint16_t(r);
                        m->firstColIndex = uint16_t(c);
                        for (int k = c; k < end; ++k)
                            m->XFRKs.push_back({uint16_t(cellAt(k).xfIndex & 0xFFFF), rkValue(cellAt(k))});
                        m->lastColIndex = uint16_t(end - 1);
                    } else {
                        auto* rk = add(CellBlock::RK::kId)->GetRK();
                        rk->rowIndex = uint16_t(r);
                        rk->colIndex = uint16_t(c);
                        rk->XFRecordIndex = xf;
                        rk->value = rkValue(cell);
                    }
                    c = end;
                    continue;
                }
                switch (cell.Type()) {
                case BasicExcelCell::INT:
                case BasicExcelCell::DOUBLE: {
                    auto* number = add(CellBlock::Number::kId)->GetNumber();
                    number->rowIndex = uint16_t(r);
                    number->colIndex = uint16_t(c);
                    number->XFRecordIndex = xf;
                    number->value = cell.Type() == BasicExcelCell::INT ? double(cell.integerValue) : cell.doubleValue;
                    break;
                }
                case BasicExcelCell::STRING:
                case BasicExcelCell::WSTRING: {
                    auto* label = add(CellBlock::LabelSST::kId)->GetLabelSST();
                    label->rowIndex = uint16_t(r);
                    label->colIndex = uint16_t(c);
                    label->XFRecordIndex = xf;
                    if (cell.Type() == BasicExcelCell::WSTRING)
                        label->SSTRecordIndex = sstIndex(wideIndex, cell.wideText);
                    else if (const auto wide = wideForFile(cell.narrowText))
                        label->SSTRecordIndex = sstIndex(wideIndex, *wide);
                    else
                        label->SSTRecordIndex = sstIndex(narrowIndex, cell.narrowText);
                    break;
                }
                case BasicExcelCell::FORMULA:
                    if (cell.formula) {
                        auto* f = add(CellBlock::Formula::kId)->GetFormula();
                        f->rowIndex = uint16_t(r);
                        f->colIndex = uint16_t(c);
                        f->XFRecordIndex = xf;
                        cell.get_formula(f);
                        break;
                    }
                    [[fallthrough]];
                default: {
                    auto* blank = add(CellBlock::Blank::kId)->GetBlank();
                    blank->rowIndex = uint16_t(r);
                    blank->colIndex = uint16_t(c);
                    blank->XFRecordIndex = xf;
                    break;
                }
                }
                ++c;
            }
        }

        for (const auto& [r, inRow] : handle.cells) {
            for (const auto& [c, cell] : inRow) {
                if (cell.mergedRows > 1 || cell.mergedColumns > 1) {
                    auto& range = sheet.mergedCells.mergedCellsVector.emplace_back();
                    range.firstRow = uint16_t(r);
                    range.lastRow = uint16_t(r + cell.mergedRows - 1);
                    range.firstColumn = uint16_t(c);
                    range.lastColumn = uint16_t(c + cell.mergedColumns - 1);
                }
            }
        }
    }
}

} // namespace YExcel
