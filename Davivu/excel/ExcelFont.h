#pragma once
#include "excel/Workbook.h"

#include <cstdint>
#include <string>

namespace ExcelFormat {

// A font by value, to be found or appended among the FONT records of a workbook.
class ExcelFont {
public:
    ExcelFont();
    explicit ExcelFont(const YExcel::Workbook::Font& font);

    ExcelFont& set_height(int height);
    ExcelFont& set_weight(int weight);
    ExcelFont& set_italic(bool italic);
    ExcelFont& set_color_index(int index);
    ExcelFont& set_underline_type(char type);
    ExcelFont& set_escapement(short type);
    ExcelFont& set_font_name(const char16_t* name);

    // Same name (case counts) and the same eight values.
    bool matches(const YExcel::Workbook::Font& font) const;

    std::u16string font_name = u"Arial";
    int16_t height = 200;          // twips
    int16_t weight = 400;
    int16_t options = 0;           // bit 1 italic
    int16_t color_index = 0x7FFF;
    int16_t escapement = 0;
    uint8_t underline_type = 0;
    uint8_t family = 0;
    uint8_t charset = 0;
};

} // namespace ExcelFormat
