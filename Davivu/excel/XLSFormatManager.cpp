#include "excel/XLSFormatManager.h"

#include "excel/BasicExcel.h"

namespace ExcelFormat {

namespace {

struct BuiltInFormat {
    int index;
    const char16_t* format;
};

constexpr BuiltInFormat kBuiltInFormats[] = {
    {0, u"General"},
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {4, u"#,##0.00"},
    {5, u"\"$\"#,##0_);(\"$\"#,##0)"},
    {6, u"\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, u"\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"# ?/?"},
    {13, u"# ?\?/??"},
    {14, u"M/D/YY"},
    {15, u"D-MMM-YY"},
    {16, u"D-MMM"},
    {17, u"MMM-YY"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"h:mm"},
    {21, u"h:mm:ss"},
    {22, u"M/D/YY h:mm"},
    {37, u"_(#,##0_);(#,##0)"},
    {38, u"_(#,##0_);[Red](#,##0)"},
    {39, u"_(#,##0.00_);(#,##0.00)"},
    {40, u"_(#,##0.00_);[Red](#,##0.00)"},
    {41, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {44, u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss.0"},
    {48, u"##0.0E+0"},
    {49, u"@"},
};

std::u16string formatText(const YExcel::LargeString& s)
{
    if (s.IsWide())
        return std::u16string(s.wideChars.begin(), s.wideChars.end());
    std::u16string wide;
    for (char c : s.narrowChars)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

int fontIndexOfPosition(size_t position)
{
    return position < 4 ? int(position) : int(position) + 1;
}

} // namespace

XLSFormatManager::XLSFormatManager(YExcel::BasicExcel& owner) : workbook(&owner)
{
    for (const BuiltInFormat& f : kBuiltInFormats)
        formats[f.index] = f.format;
    for (const auto& record : workbook->workbook.formats) {
        formats[record.index] = formatText(record.formatString);
        if (record.index >= next_fmt_idx)
            next_fmt_idx = record.index + 1;
    }
    // Ascending order: of two indices with one string, the higher stays.
    for (const auto& [index, text] : formats)
        formats_by_string[text] = index;
}

int XLSFormatManager::get_font_idx(const ExcelFont& font)
{
    auto& fonts = workbook->workbook.fonts;
    for (size_t p = 0; p < fonts.size(); ++p)
        if (font.matches(fonts[p]))
            return fontIndexOfPosition(p);
    YExcel::Workbook::Font& added = fonts.emplace_back();
    added.height = uint16_t(font.height);
    added.options = uint16_t(font.options);
    added.colourIndex = uint16_t(font.color_index);
    added.weight = uint16_t(font.weight);
    added.escapementType = uint16_t(font.escapement);
    added.underlineType = font.underline_type;
    added.family = font.family;
    added.characterSet = font.charset;
    added.name = font.font_name.c_str();
    return fontIndexOfPosition(fonts.size() - 1);
}

YExcel::Workbook::Font XLSFormatManager::get_font(const CellFormat& format) const
{
    const auto& fonts = workbook->workbook.fonts;
    if (fonts.empty())
        return YExcel::Workbook::Font();
    const int index = format.get_font_idx();
    const int position = index >= 5 ? index - 1 : index;
    if (position < 0 || size_t(position) >= fonts.size())
        return fonts.front();
    return fonts[size_t(position)];
}

std::u16string XLSFormatManager::get_format_string(const CellFormat& format) const
{
    auto it = formats.find(format.get_fmt_idx());
    return it != formats.end() ? it->second : std::u16string(u"General");
}

int XLSFormatManager::get_format_idx(const std::u16string& format)
{
    auto it = formats_by_string.find(format);
    if (it != formats_by_string.end())
        return it->second;
    const int index = next_fmt_idx++;
    formats[index] = format;
    formats_by_string[format] = index;
    YExcel::Workbook::Format& added = workbook->workbook.formats.emplace_back();
    added.index = uint16_t(index);
    added.formatString = format.c_str();
    return index;
}

int XLSFormatManager::get_xf_idx(const CellFormat& format)
{
    auto& xfs = workbook->workbook.XFs;
    for (size_t p = 0; p < xfs.size(); ++p)
        if (format.matches(xfs[p]))
            return int(p);
    YExcel::Workbook::XF& added = xfs.emplace_back();
    format.get_xf(added);
    added.protectionType = 0x0078;
    return int(xfs.size() - 1);
}

YExcel::Workbook::XF XLSFormatManager::get_XF(int index) const
{
    const auto& xfs = workbook->workbook.XFs;
    if (index < 0 || size_t(index) >= xfs.size())
        return YExcel::Workbook::XF();
    return xfs[size_t(index)];
}

} // namespace ExcelFormat
