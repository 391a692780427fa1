#include "excel/Style.h"

#include <array>

namespace SimpleXlsx {

const char* PatternWord(int32_t pattern)
{
    static const std::array<const char*, 19> words = {
        "none",          "solid",           "mediumGray",    "darkGray",       "lightGray",
        "darkHorizontal", "darkVertical",   "darkDown",      "darkUp",         "darkGrid",
        "darkTrellis",   "lightHorizontal", "lightVertical", "lightDown",      "lightUp",
        "lightGrid",     "lightTrellis",    "gray125",       "gray0625"};
    return pattern >= 0 && pattern < 19 ? words[static_cast<size_t>(pattern)] : "";
}

const char* BorderStyleWord(int32_t style)
{
    static const std::array<const char*, 14> words = {
        "",       "thin",         "medium",  "dashed",        "dotted",        "thick",
        "double", "hair",         "mediumDashed", "dashDot",  "mediumDashDot", "dashDotDot",
        "mediumDashDotDot", "slantDashDot"};
    return style >= 0 && style < 14 ? words[static_cast<size_t>(style)] : "";
}

const char* NumStyleColorToken(int32_t color)
{
    static const std::array<const char*, 9> tokens = {
        "", "[BLACK]", "[Green]", "[White]", "[Blue]", "[Magenta]", "[Yellow]", "[Cyan]", "[Red]"};
    return color >= 0 && color < 9 ? tokens[static_cast<size_t>(color)] : "";
}

bool NumFormat::operator==(const NumFormat& other) const
{
    return formatString == other.formatString && numberStyle == other.numberStyle &&
           positiveColor == other.positiveColor && negativeColor == other.negativeColor &&
           zeroColor == other.zeroColor && showThousandsSeparator == other.showThousandsSeparator &&
           numberOfDigitsAfterPoint == other.numberOfDigitsAfterPoint;
}

void Style::Clear()
{
    font.Clear();
    fill.Clear();
    border.Clear();
    horizAlign = ALIGN_H_NONE;
    vertAlign = ALIGN_V_NONE;
    wrapText = false;
}

} // namespace SimpleXlsx
