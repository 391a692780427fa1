#pragma once
#include "excel/ExcelFont.h"
#include "excel/Workbook.h"

#include <cstdint>
#include <string>

namespace YExcel {
class BasicExcelCell;
}

namespace ExcelFormat {

class XLSFormatManager;

// Border line styles of an XF record.
enum EXCEL_LS {
    EXCEL_LS_NO_LINE = 0,
    EXCEL_LS_THIN = 1,
    EXCEL_LS_MEDIUM = 2,
    EXCEL_LS_DASHED = 3,
    EXCEL_LS_DOTTED = 4,
    EXCEL_LS_THICK = 5,
    EXCEL_LS_DOUBLE = 6,
    EXCEL_LS_HAIR = 7,
    EXCEL_LS_MEDIUM_DASHED = 8,
    EXCEL_LS_THIN_DASH_DOTTED = 9,
    EXCEL_LS_MEDIUM_DASH_DOTTED = 10,
    EXCEL_LS_THIN_DASH_DOT_DOTTED = 11,
    EXCEL_LS_MEDIUM_DASH_DOT_DOTTED = 12,
    EXCEL_LS_SLANTED_MEDIUM_DASH_DOTTED = 13,
};

// Fill patterns already placed in bits 26 to 31 of the border-colours word.
enum COLOR1_PAT : uint32_t {
    COLOR1_PAT_NONE = 0u,
    COLOR1_PAT_SOLID = 1u << 26,
    COLOR1_PAT_2 = 2u << 26,
    COLOR1_PAT_3 = 3u << 26,
    COLOR1_PAT_4 = 4u << 26,
    COLOR1_PAT_5 = 5u << 26,
    COLOR1_PAT_6 = 6u << 26,
    COLOR1_PAT_7 = 7u << 26,
    COLOR1_PAT_8 = 8u << 26,
    COLOR1_PAT_9 = 9u << 26,
    COLOR1_PAT_10 = 10u << 26,
    COLOR1_PAT_11 = 11u << 26,
    COLOR1_PAT_12 = 12u << 26,
    COLOR1_PAT_13 = 13u << 26,
    COLOR1_PAT_14 = 14u << 26,
    COLOR1_PAT_15 = 15u << 26,
    COLOR1_PAT_16 = 16u << 26,
    COLOR1_PAT_17 = 17u << 26,
    COLOR1_PAT_18 = 18u << 26,
};

// A cell's look by value: the eight fields of an XF record, with the index of the
// XF that holds them cached (-1: ask the manager on the next get_xf_idx).
class CellFormat {
public:
    explicit CellFormat(XLSFormatManager& manager);
    CellFormat(XLSFormatManager& manager, const ExcelFont& font);
    CellFormat(XLSFormatManager& manager, const YExcel::Workbook::XF& xf, int xfIndex);
    CellFormat(XLSFormatManager& manager, const YExcel::BasicExcelCell* cell);

    XLSFormatManager& get_format_manager() const { return *format_manager; }
    int get_xf_idx() const;
    void flush() { xf_idx = -1; }

    int get_font_idx() const { return font_idx; }
    CellFormat& set_font(const ExcelFont& font);
    ExcelFont get_font() const;

    int get_fmt_idx() const { return fmt_idx; }
    std::u16string get_format_string() const;
    CellFormat& set_format_string(const std::u16string& format);
    CellFormat& set_format_string(const char* format);

    uint32_t get_color1() const { return color1; }
    CellFormat& set_color1(uint32_t value);
    uint16_t get_color2() const { return color2; }
    CellFormat& set_color2(uint16_t value);
    CellFormat& set_background(uint16_t colors, uint32_t pattern);

    char get_alignment() const { return char(alignment); }
    CellFormat& set_alignment(char value);
    bool is_wrapping() const { return (alignment & 0x08) != 0; }
    CellFormat& set_wrapping(bool wrap);
    char get_rotation() const { return char(rotation); }
    CellFormat& set_rotation(char value);
    char get_text_props() const { return char(text_props); }
    CellFormat& set_text_props(char value);

    int get_borderlines() const { return int(borderlines); }
    CellFormat& set_borderlines(int value);
    CellFormat& set_borderlines(EXCEL_LS left, EXCEL_LS right, EXCEL_LS top, EXCEL_LS bottom,
                                unsigned leftColor, unsigned rightColor);
    CellFormat& set_borderlines(EXCEL_LS left, EXCEL_LS right, EXCEL_LS top, EXCEL_LS bottom,
                                unsigned leftColor, unsigned rightColor, unsigned topColor,
                                unsigned bottomColor, EXCEL_LS diagonal, COLOR1_PAT pattern);

    bool matches(const YExcel::Workbook::XF& xf) const;
    void get_xf(YExcel::Workbook::XF& xf) const;

private:
    void init();
    void init(const YExcel::Workbook::XF& xf, int xfIndex);
    CellFormat& changed();

    XLSFormatManager* format_manager;
    mutable int xf_idx = 0;
    int font_idx = 0;
    int fmt_idx = 0;
    uint8_t alignment = 0x20;
    uint8_t rotation = 0;
    uint8_t text_props = 0;
    uint32_t borderlines = 0;
    uint32_t color1 = 0;
    uint16_t color2 = 0x20C0;
};

} // namespace ExcelFormat
