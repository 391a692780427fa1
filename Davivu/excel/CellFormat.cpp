#include "excel/CellFormat.h"

#include "excel/BasicExcelCell.h"
#include "excel/XLSFormatManager.h"

namespace ExcelFormat {

CellFormat::CellFormat(XLSFormatManager& manager) : format_manager(&manager)
{
    init();
}

CellFormat::CellFormat(XLSFormatManager& manager, const ExcelFont& font) : format_manager(&manager)
{
    init();
    font_idx = manager.get_font_idx(font);
    xf_idx = -1;
}

CellFormat::CellFormat(XLSFormatManager& manager, const YExcel::Workbook::XF& xf, int xfIndex)
    : format_manager(&manager)
{
    init(xf, xfIndex);
}

CellFormat::CellFormat(XLSFormatManager& manager, const YExcel::BasicExcelCell* cell)
    : format_manager(&manager)
{
    const int index = cell ? cell->GetXFormatIdx() : 0;
    init(manager.get_XF(index), index);
}

void CellFormat::init()
{
    xf_idx = 0;
    font_idx = 0;
    fmt_idx = 0;
    alignment = 0x20;
    rotation = 0;
    text_props = 0;
    borderlines = 0;
    color1 = 0;
    color2 = 0x20C0;
}

void CellFormat::init(const YExcel::Workbook::XF& xf, int xfIndex)
{
    xf_idx = xfIndex;
    font_idx = xf.fontIndex;
    fmt_idx = xf.formatIndex;
    alignment = xf.alignment;
    rotation = xf.rotation;
    text_props = xf.textProperties;
    borderlines = xf.borderLines;
    color1 = xf.colour1;
    color2 = xf.colour2;
}

CellFormat& CellFormat::changed()
{
    xf_idx = -1;
    return *this;
}

int CellFormat::get_xf_idx() const
{
    if (xf_idx == -1)
        xf_idx = format_manager->get_xf_idx(*this);
    return xf_idx;
}

CellFormat& CellFormat::set_font(const ExcelFont& font)
{
    font_idx = format_manager->get_font_idx(font);
    return changed();
}

ExcelFont CellFormat::get_font() const
{
    return ExcelFont(format_manager->get_font(*this));
}

std::u16string CellFormat::get_format_string() const
{
    return format_manager->get_format_string(*this);
}

CellFormat& CellFormat::set_format_string(const std::u16string& format)
{
    fmt_idx = format_manager->get_format_idx(format);
    return changed();
}

CellFormat& CellFormat::set_format_string(const char* format)
{
    std::u16string wide;
    for (const char* p = format ? format : ""; *p; ++p)
        wide.push_back(char16_t(static_cast<unsigned char>(*p)));
    return set_format_string(wide);
}

CellFormat& CellFormat::set_color1(uint32_t value)
{
    color1 = value;
    return changed();
}

CellFormat& CellFormat::set_color2(uint16_t value)
{
    color2 = value;
    return changed();
}

CellFormat& CellFormat::set_background(uint16_t colors, uint32_t pattern)
{
    color2 = colors;
    color1 = pattern;
    return changed();
}

CellFormat& CellFormat::set_alignment(char value)
{
    alignment = uint8_t(value);
    return changed();
}

CellFormat& CellFormat::set_wrapping(bool wrap)
{
    alignment = uint8_t(wrap ? (alignment | 0x08) : (alignment & ~0x08));
    return changed();
}

CellFormat& CellFormat::set_rotation(char value)
{
    rotation = uint8_t(value);
    return changed();
}

CellFormat& CellFormat::set_text_props(char value)
{
    text_props = uint8_t(value);
    return changed();
}

CellFormat& CellFormat::set_borderlines(int value)
{
    borderlines = uint32_t(value);
    return changed();
}

CellFormat& CellFormat::set_borderlines(EXCEL_LS left, EXCEL_LS right, EXCEL_LS top, EXCEL_LS bottom,
                                        unsigned leftColor, unsigned rightColor)
{
    borderlines = uint32_t(left) | (uint32_t(right) << 4) | (uint32_t(top) << 8) | (uint32_t(bottom) << 12)
        | (uint32_t(leftColor) << 16) | (uint32_t(rightColor) << 23);
    return changed();
}

CellFormat& CellFormat::set_borderlines(EXCEL_LS left, EXCEL_LS right, EXCEL_LS top, EXCEL_LS bottom,
                                        unsigned leftColor, unsigned rightColor, unsigned topColor,
                                        unsigned bottomColor, EXCEL_LS diagonal, COLOR1_PAT pattern)
{
    set_borderlines(left, right, top, bottom, leftColor, rightColor);
    color1 = uint32_t(topColor) | (uint32_t(bottomColor) << 7) | (uint32_t(diagonal) << 14) | uint32_t(pattern);
    return changed();
}

bool CellFormat::matches(const YExcel::Workbook::XF& xf) const
{
    return xf.fontIndex == uint16_t(font_idx)
        && xf.formatIndex == uint16_t(fmt_idx)
        && xf.alignment == alignment
        && xf.rotation == rotation
        && xf.textProperties == text_props
        && xf.borderLines == borderlines
        && xf.colour1 == color1
        && xf.colour2 == color2;
}

void CellFormat::get_xf(YExcel::Workbook::XF& xf) const
{
    xf.fontIndex = uint16_t(font_idx);
    xf.formatIndex = uint16_t(fmt_idx);
    xf.alignment = alignment;
    xf.rotation = rotation;
    xf.textProperties = text_props;
    xf.borderLines = borderlines;
    xf.colour1 = color1;
    xf.colour2 = color2;
}

} // namespace ExcelFormat
