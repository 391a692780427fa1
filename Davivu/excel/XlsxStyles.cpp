#include "excel/XlsxNamespaces.h"
#include "excel/XlsxWorkbook.h"

#include <clocale>
#include <locale>

namespace SimpleXlsx {

using namespace xmlw;

std::string CWorkbook::GetFormatCodeColor(int32_t color)
{
    return NumStyleColorToken(color);
}

namespace {

// The monetary symbol of the user's locale, quoted for an attribute value.
std::string quotedCurrencySymbol()
{
    std::string symbol;
    try {
        const std::locale user("");
        symbol = std::use_facet<std::moneypunct<char>>(user).curr_symbol();
    } catch (const std::exception&) {
        symbol.clear();
    }
    return "&quot;" + EscapeXml(symbol, true) + "&quot;";
}

} // namespace

std::string CWorkbook::GetFormatCodeString(const NumFormat& format)
{
    if (!format.formatString.empty())
        return format.formatString;
    const std::string thousands = format.showThousandsSeparator ? "#,##" : "";
    std::string digits = "0";
    if (format.numberOfDigitsAfterPoint > 0)
        digits += "." + std::string(format.numberOfDigitsAfterPoint, '0');
    const std::string positive = GetFormatCodeColor(format.positiveColor);
    const std::string negative = GetFormatCodeColor(format.negativeColor);
    const std::string zero = GetFormatCodeColor(format.zeroColor);
    std::string suffix;
    switch (format.numberStyle) {
    case NUMSTYLE_GENERAL:
    case NUMSTYLE_NUMERIC: break;
    case NUMSTYLE_PERCENTAGE: suffix = "%"; break;
    case NUMSTYLE_EXPONENTIAL: suffix = "E+00"; break;
    case NUMSTYLE_MONEY: suffix = quotedCurrencySymbol(); break;
    case NUMSTYLE_FINANCIAL: {
        const std::string currency = quotedCurrencySymbol();
        return positive + "_-* " + thousands + digits + currency + "_-;" + negative + "\\-* " + thousands +
               digits + currency + "_-;" + "_-* &quot;-&quot;??" + currency + "_-;_-@_-";
    }
    case NUMSTYLE_DATE: return "yyyy.mm.dd";
    case NUMSTYLE_TIME: return "hh:mm:ss";
    case NUMSTYLE_DATETIME: return "yyyy.mm.dd hh:mm:ss";
    default: return {};
    }
    std::string code = positive + thousands + digits + suffix;
    const bool negativeSection = !positive.empty() || !negative.empty();
    if (negativeSection)
        code += ";" + negative + "\\-" + thousands + digits + suffix;
    if (!positive.empty() || !zero.empty()) {
        if (!negativeSection)
            code += ";";
        code += ";" + zero + "0" + suffix;
    }
    return code;
}

void CWorkbook::AddNumberFormats(XmlStream& xml) const
{
    const std::vector<NumFormat> formats = m_styleList.GetNumFormats();
    size_t custom = 0;
    for (const NumFormat& f : formats)
        custom += f.id >= StyleList::BUILT_IN_STYLES_NUMBER;
    if (custom == 0)
        return;
    xml << startElement("numFmts") << attribute("count") << custom;
    for (const NumFormat& f : formats)
        if (f.id >= StyleList::BUILT_IN_STYLES_NUMBER)
            xml << startElement("numFmt") << attribute("numFmtId") << f.id << attribute("formatCode")
                << GetFormatCodeString(f) << endElement();
    xml << endElement("numFmts");
}

void CWorkbook::WriteFontFlags(XmlStream& xml, int32_t attributes)
{
    static const char* const names[] = {"b", "i", "u", "strike", "outline", "shadow", "condense", "extend"};
    for (int bit = 0; bit < 8; ++bit)
        if (attributes & (1 << bit))
            xml << startElement(names[bit]) << endElement();
}

void CWorkbook::WriteFontColor(XmlStream& xml, const Font& font)
{
    xml << startElement("color");
    if (font.theme || font.color.empty())
        xml << attribute("theme") << 1;
    else
        xml << attribute("rgb") << EscapeXml(font.color, true);
    xml << endElement();
}

void CWorkbook::AddFonts(XmlStream& xml) const
{
    const std::vector<Font> fonts = m_styleList.GetFonts();
    xml << startElement("fonts") << attribute("count") << fonts.size();
    for (const Font& font : fonts) {
        xml << startElement("font");
        WriteFontFlags(xml, font.attributes);
        xml << startElement("sz") << attribute("val") << font.size << endElement();
        xml << startElement("name") << attribute("val") << EscapeXml(font.name, true) << endElement();
        xml << startElement("charset") << attribute("val") << 204 << endElement();
        WriteFontColor(xml, font);
        xml << endElement("font");
    }
    xml << endElement("fonts");
}

void CWorkbook::AddFills(XmlStream& xml) const
{
    const std::vector<Fill> fills = m_styleList.GetFills();
    xml << startElement("fills") << attribute("count") << fills.size();
    for (const Fill& fill : fills) {
        xml << startElement("fill") << startElement("patternFill") << attribute("patternType")
            << PatternWord(fill.patternType);
        if (!fill.fgColor.empty())
            xml << startElement("fgColor") << attribute("rgb") << EscapeXml(fill.fgColor, true) << endElement();
        if (!fill.bgColor.empty())
            xml << startElement("bgColor") << attribute("rgb") << EscapeXml(fill.bgColor, true) << endElement();
        xml << endElement("fill");
    }
    xml << endElement("fills");
}

void CWorkbook::AddBorder(XmlStream& xml, const char* side, Border::BorderItem item) const
{
    xml << startElement(side);
    if (item.style >= BORDER_THIN && item.style <= BORDER_SLANT_DASH_DOT) {
        xml << attribute("style") << BorderStyleWord(item.style) << startElement("color");
        if (item.color.empty())
            xml << attribute("indexed") << 64;
        else
            xml << attribute("rgb") << EscapeXml(item.color, true);
        xml << endElement();
    }
    xml << endElement(side);
}

void CWorkbook::AddBorders(XmlStream& xml) const
{
    const std::vector<Border> borders = m_styleList.GetBorders();
    xml << startElement("borders") << attribute("count") << borders.size();
    for (const Border& border : borders) {
        xml << startElement("border");
        if (border.isDiagonalUp)
            xml << attribute("diagonalUp") << 1;
        if (border.isDiagonalDown)
            xml << attribute("diagonalDown") << 1;
        AddBorder(xml, "left", border.left);
        AddBorder(xml, "right", border.right);
        AddBorder(xml, "top", border.top);
        AddBorder(xml, "bottom", border.bottom);
        AddBorder(xml, "diagonal", border.diagonal);
        xml << endElement("border");
    }
    xml << endElement("borders");
}

bool CWorkbook::SaveStyles() const
{
    PartFile part(partPath(m_partFiles[5]));
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("styleSheet") << attribute("xmlns") << kNsMain << attribute("xmlns:mc")
        << kNsMarkupCompat << attribute("mc:Ignorable") << "x14ac" << attribute("xmlns:x14ac") << kNsX14ac;
    AddNumberFormats(xml);
    AddFonts(xml);
    AddFills(xml);
    AddBorders(xml);
    xml << startElement("cellStyleXfs") << attribute("count") << 1 << startElement("xf") << attribute("numFmtId")
        << 0 << attribute("fontId") << 0 << attribute("fillId") << 0 << attribute("borderId") << 0
        << endElement("cellStyleXfs");
    const auto indexes = m_styleList.GetIndexes();
    const auto positions = m_styleList.GetPositions();
    xml << startElement("cellXfs");
    for (size_t i = 0; i < indexes.size(); ++i) {
        const auto& links = indexes[i];
        const uint64_t formatId = links[StyleList::STYLE_LINK_NUM_FORMAT];
        xml << startElement("xf") << attribute("numFmtId") << formatId << attribute("fontId")
            << links[StyleList::STYLE_LINK_FONT] << attribute("fillId") << links[StyleList::STYLE_LINK_FILL]
            << attribute("borderId") << links[StyleList::STYLE_LINK_BORDER];
        if (links[StyleList::STYLE_LINK_FONT] != 0)
            xml << attribute("applyFont") << 1;
        if (links[StyleList::STYLE_LINK_FILL] != 0)
            xml << attribute("applyFill") << 1;
        if (links[StyleList::STYLE_LINK_BORDER] != 0)
            xml << attribute("applyBorder") << 1;
        if (formatId != 0)
            xml << attribute("applyNumberFormat") << 1;
        const auto& [horiz, vert, wrap] = positions[i];
        if (horiz != ALIGN_H_NONE || vert != ALIGN_V_NONE || wrap) {
            static const char* const hWords[] = {"", "left", "center", "right"};
            static const char* const vWords[] = {"", "top", "center", "bottom"};
            xml << startElement("alignment");
            if (horiz >= 1 && horiz <= 3)
                xml << attribute("horizontal") << hWords[horiz];
            if (vert >= 1 && vert <= 3)
                xml << attribute("vertical") << vWords[vert];
            if (wrap)
                xml << attribute("wrapText") << 1;
            xml << endElement();
        }
        xml << endElement("xf");
    }
    xml << endElement("cellXfs");
    xml << startElement("cellStyles") << attribute("count") << 1 << startElement("cellStyle") << attribute("name")
        << "Normal" << attribute("xfId") << 0 << attribute("builtinId") << 0 << endElement("cellStyles");
    xml << startElement("dxfs") << attribute("count") << 0 << endElement();
    xml << startElement("tableStyles") << attribute("count") << 0 << attribute("defaultTableStyle")
        << "TableStyleMedium2" << attribute("defaultPivotStyle") << "PivotStyleLight16" << endElement();
    xml << startElement("extLst") << startElement("ext") << attribute("uri")
        << "{EB79DEF2-80B8-43e5-95BD-54CBDDF9020C}" << attribute("xmlns:x14") << kNsX14
        << startElement("x14:slicerStyles") << attribute("defaultSlicerStyle") << "SlicerStyleLight1"
        << endElement("extLst");
    return part.close();
}

} // namespace SimpleXlsx
