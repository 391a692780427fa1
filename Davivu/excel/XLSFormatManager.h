#pragma once
#include "excel/CellFormat.h"
#include "excel/ExcelFont.h"
#include "excel/Workbook.h"

#include <map>
#include <string>

namespace YExcel {
class BasicExcel;
}

namespace ExcelFormat {

// Finds fonts, number formats and XF records of a workbook by value, appending a
// record when no equal one exists. The workbook must outlive the manager.
class XLSFormatManager {
public:
    explicit XLSFormatManager(YExcel::BasicExcel& workbook);

    // FONT indices skip 4: list position p has index p below 4 and p + 1 from 4 on.
    int get_font_idx(const ExcelFont& font);
    YExcel::Workbook::Font get_font(const CellFormat& format) const;
    std::u16string get_format_string(const CellFormat& format) const;
    int get_format_idx(const std::u16string& format);
    int get_xf_idx(const CellFormat& format);
    // The XF at that list position; an XF with construction values outside the list.
    YExcel::Workbook::XF get_XF(int index) const;

private:
    YExcel::BasicExcel* workbook;
    int next_fmt_idx = 164;
    std::map<int, std::u16string> formats;
    std::map<std::u16string, int> formats_by_string;
};

} // namespace ExcelFormat
