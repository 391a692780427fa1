#pragma once
#include "excel/BasicExcelCell.h"
#include "excel/BasicExcelWorksheet.h"
#include "excel/CompoundFile.h"
#include "excel/Workbook.h"
#include "excel/Worksheet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace YExcel {

// An .xls workbook: the "Workbook" stream of a compound file as globals, worksheet
// substreams and one grid handle per sheet. A sheet name is narrow (8-bit) or wide
// (16-bit); names are compared only with names of the same kind.
//
// Handles returned by GetWorksheet and AddWorksheet stay valid until the sheet is
// deleted or the workbook rebuilds its handles (New, Load).
class BasicExcel {
public:
    static constexpr const char* kStreamName = "Workbook";

    BasicExcel();
    explicit BasicExcel(const char* filename);
    ~BasicExcel();
    BasicExcel(const BasicExcel&) = delete;
    BasicExcel& operator=(const BasicExcel&) = delete;

    void New(int sheets = 3);
    // False when the file is no compound file or its workbook stream is damaged; the
    // model is then left as it was.
    bool Load(const char* filename);
    bool Load(const char16_t* filename);
    bool Save();
    bool SaveAs(const char* filename);
    bool SaveAs(const char16_t* filename);
    void Close();

    int GetTotalWorkSheets() const;
    BasicExcelWorksheet* GetWorksheet(int sheetIndex);
    BasicExcelWorksheet* GetWorksheet(const char* name);
    BasicExcelWorksheet* GetWorksheet(const char16_t* name);
    BasicExcelWorksheet* AddWorksheet(int sheetIndex = -1);
    BasicExcelWorksheet* AddWorksheet(const char* name, int sheetIndex = -1);
    BasicExcelWorksheet* AddWorksheet(const char16_t* name, int sheetIndex = -1);
    bool DeleteWorksheet(int sheetIndex);
    bool DeleteWorksheet(const char* name);
    bool DeleteWorksheet(const char16_t* name);

    const char* GetAnsiSheetName(int sheetIndex) const;
    const char16_t* GetUnicodeSheetName(int sheetIndex) const;
    // Copies the name with its NUL; false when it is of the other kind or does not fit.
    bool GetSheetName(int sheetIndex, char* buffer, size_t size) const;
    bool GetSheetName(int sheetIndex, char16_t* buffer, size_t size) const;
    bool RenameWorksheet(int sheetIndex, const char* to);
    bool RenameWorksheet(int sheetIndex, const char16_t* to);
    bool RenameWorksheet(const char* from, const char* to);
    bool RenameWorksheet(const char16_t* from, const char16_t* to);

    WinCompFiles::CompoundFile file;
    Workbook workbook;
    std::vector<Worksheet> worksheets;
    std::vector<std::shared_ptr<BasicExcelWorksheet>> handles;

private:
    template <class Char>
    bool LoadFile(const Char* filename);
    template <class Char>
    bool SaveFile(const Char* filename);
    template <class Char>
    BasicExcelWorksheet* AddNamed(const Char* name, int sheetIndex);
    template <class Char>
    int FindSheet(const Char* name) const;
    template <class Char>
    bool RenameAt(int sheetIndex, const Char* to);

    // Bytes consumed; none when a substream is cut short or damaged.
    std::optional<uint32_t> Read(const char* data, uint32_t size);
    uint32_t Write(char* data);
    void AdjustBoundSheetBOFPositions();
    void AdjustDBCellPositions();
    void UpdateYExcelWorksheet();
    void UpdateWorksheets();
    void Renumber();
};

} // namespace YExcel
