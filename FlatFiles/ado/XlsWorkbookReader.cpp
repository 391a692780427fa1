// Reads the cells of a BIFF8 workbook (.xls) through the kernel's workbook reader.
#include "ado/AdoRecords.h"

#include "excel/BasicExcel.h"
#include "excel/BasicExcelCell.h"
#include "excel/BasicExcelWorksheet.h"
#include "kelplat/Utf.h"

namespace kel::ado {

bool readXlsWorkbook(const std::string& path, Workbook& workbook, std::string& error)
{
    YExcel::BasicExcel excel;
    if (!excel.Load(path.c_str())) {
        error = "Not a workbook: " + path;
        return false;
    }
    workbook = Workbook();
    for (int index = 0; index < excel.GetTotalWorkSheets(); ++index) {
        YExcel::BasicExcelWorksheet* source = excel.GetWorksheet(index);
        if (!source)
            continue;
        Sheet sheet;
        if (const char* ansi = excel.GetAnsiSheetName(index))
            sheet.name = ansi;
        else if (const char16_t* wide = excel.GetUnicodeSheetName(index))
            sheet.name = kel::utf16ToUtf8(wide);
        for (int r = 0; r < source->GetTotalRows(); ++r)
            for (int c = 0; c < source->GetTotalCols(); ++c) {
                const YExcel::BasicExcelCell* cell = source->Cell(r, c);
                if (!cell)
                    continue;
                const auto row = static_cast<size_t>(r);
                const auto column = static_cast<size_t>(c);
                switch (cell->Type()) {
                case YExcel::BasicExcelCell::INT:
                    sheet.set(row, column, std::to_string(cell->GetInteger()));
                    break;
                case YExcel::BasicExcelCell::DOUBLE:
                    sheet.set(row, column, numberText(cell->GetDouble()));
                    break;
                case YExcel::BasicExcelCell::STRING:
                    sheet.set(row, column, cell->GetString());
                    break;
                case YExcel::BasicExcelCell::WSTRING:
                    sheet.set(row, column, kel::utf16ToUtf8(cell->GetWString()));
                    break;
                default:
                    break;
                }
            }
        workbook.sheets.push_back(std::move(sheet));
    }
    return true;
}

} // namespace kel::ado
