#include "excel/ExcelFont.h"

namespace ExcelFormat {

namespace {

// The name of a FONT record as 16-bit text; 8-bit names are the first 256 characters.
std::u16string fontName(const YExcel::Workbook::Font& font)
{
    if (font.name.wideText)
        return *font.name.wideText;
    std::u16string wide;
    if (font.name.narrowText)
        for (char c : *font.name.narrowText)
            wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

ExcelFont::ExcelFont() = default;

ExcelFont::ExcelFont(const YExcel::Workbook::Font& font)
    : font_name(fontName(font)),
      height(int16_t(font.height)),
      weight(int16_t(font.weight)),
      options(int16_t(font.options)),
      color_index(int16_t(font.colourIndex)),
      escapement(int16_t(font.escapementType)),
      underline_type(font.underlineType),
      family(font.family),
      charset(font.characterSet)
{
}

ExcelFont& ExcelFont::set_height(int value)
{
    height = int16_t(value);
    return *this;
}

ExcelFont& ExcelFont::set_weight(int value)
{
    weight = int16_t(value);
    return *this;
}

ExcelFont& ExcelFont::set_italic(bool italic)
{
    options = int16_t(italic ? (options | 2) : (options & ~2));
    return *this;
}

ExcelFont& ExcelFont::set_color_index(int index)
{
    color_index = int16_t(index);
    return *this;
}

ExcelFont& ExcelFont::set_underline_type(char type)
{
    underline_type = uint8_t(type);
    return *this;
}

ExcelFont& ExcelFont::set_escapement(short type)
{
    escapement = type;
    return *this;
}

ExcelFont& ExcelFont::set_font_name(const char16_t* name)
{
    font_name = name ? name : u"";
    return *this;
}

bool ExcelFont::matches(const YExcel::Workbook::Font& font) const
{
    return fontName(font) == font_name
        && font.height == uint16_t(height)
        && font.weight == uint16_t(weight)
        && font.options == uint16_t(options)
        && font.colourIndex == uint16_t(color_index)
        && font.escapementType == uint16_t(escapement)
        && font.underlineType == underline_type
        && font.family == family
        && font.characterSet == charset;
}

} // namespace ExcelFormat
