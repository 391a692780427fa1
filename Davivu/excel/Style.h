#pragma once
#include <cstdint>
#include <string>

// The formatting a cell of an .xlsx workbook refers to by its style index. Texts are
// UTF-8; colours are ARGB as eight hexadecimal digits ("FF000000").
namespace SimpleXlsx {

enum EFontFlag : int32_t {
    FONT_NORMAL = 0,
    FONT_BOLD = 0x01,
    FONT_ITALIC = 0x02,
    FONT_UNDERLINED = 0x04,
    FONT_STRIKE = 0x08,
    FONT_OUTLINE = 0x10,
    FONT_SHADOW = 0x20,
    FONT_CONDENSE = 0x40,
    FONT_EXTEND = 0x80,
};

enum EPatternType : int32_t {
    PATTERN_NONE = 0, PATTERN_SOLID, PATTERN_MEDIUM_GRAY, PATTERN_DARK_GRAY, PATTERN_LIGHT_GRAY,
    PATTERN_DARK_HORIZ, PATTERN_DARK_VERT, PATTERN_DARK_DOWN, PATTERN_DARK_UP, PATTERN_DARK_GRID,
    PATTERN_DARK_TRELLIS, PATTERN_LIGHT_HORIZ, PATTERN_LIGHT_VERT, PATTERN_LIGHT_DOWN,
    PATTERN_LIGHT_UP, PATTERN_LIGHT_GRID, PATTERN_LIGHT_TRELLIS, PATTERN_GRAY_125, PATTERN_GRAY_0625
};

enum EBorderStyle : int32_t {
    BORDER_NONE = 0, BORDER_THIN, BORDER_MEDIUM, BORDER_DASHED, BORDER_DOTTED, BORDER_THICK,
    BORDER_DOUBLE, BORDER_HAIR, BORDER_MEDIUM_DASHED, BORDER_DASH_DOT, BORDER_MEDIUM_DASH_DOT,
    BORDER_DASH_DOT_DOT, BORDER_MEDIUM_DASH_DOT_DOT, BORDER_SLANT_DASH_DOT
};

enum ENumericStyle : int32_t {
    NUMSTYLE_GENERAL = 0, NUMSTYLE_NUMERIC, NUMSTYLE_PERCENTAGE, NUMSTYLE_EXPONENTIAL,
    NUMSTYLE_FINANCIAL, NUMSTYLE_MONEY, NUMSTYLE_DATE, NUMSTYLE_TIME, NUMSTYLE_DATETIME
};

enum ENumericStyleColor : int32_t {
    NUMSTYLE_COLOR_DEFAULT = 0, NUMSTYLE_COLOR_BLACK, NUMSTYLE_COLOR_GREEN, NUMSTYLE_COLOR_WHITE,
    NUMSTYLE_COLOR_BLUE, NUMSTYLE_COLOR_MAGENTA, NUMSTYLE_COLOR_YELLOW, NUMSTYLE_COLOR_CYAN,
    NUMSTYLE_COLOR_RED
};

enum EAlignHoriz : int32_t { ALIGN_H_NONE = 0, ALIGN_H_LEFT, ALIGN_H_CENTER, ALIGN_H_RIGHT };
enum EAlignVert : int32_t { ALIGN_V_NONE = 0, ALIGN_V_TOP, ALIGN_V_CENTER, ALIGN_V_BOTTOM };

// The word written for a fill pattern; empty outside the table.
const char* PatternWord(int32_t pattern);
// The word written for a border line; empty for no line and outside the table.
const char* BorderStyleWord(int32_t style);
// The colour token of a number-format section ("[Red]"); empty for none or unknown.
const char* NumStyleColorToken(int32_t color);

struct Font {
    int32_t size = 11;
    std::string name = "Calibri";
    bool theme = true;  // colour is theme colour 1 and `color` is ignored
    std::string color;
    int32_t attributes = FONT_NORMAL;

    void Clear() { *this = Font(); }
    bool operator==(const Font& other) const = default;
};

struct Fill {
    int32_t patternType = PATTERN_NONE;
    std::string fgColor;
    std::string bgColor;

    void Clear() { *this = Fill(); }
    bool operator==(const Fill& other) const = default;
};

struct Border {
    struct BorderItem {
        int32_t style = BORDER_NONE;
        std::string color;

        void Clear() { *this = BorderItem(); }
        bool operator==(const BorderItem& other) const = default;
    };

    BorderItem left;
    BorderItem right;
    BorderItem bottom;
    BorderItem top;
    BorderItem diagonal;
    bool isDiagonalUp = false;
    bool isDiagonalDown = false;

    void Clear() { *this = Border(); }
    bool operator==(const Border& other) const = default;
};

struct NumFormat {
    uint64_t id = 164;
    std::string formatString;  // when not empty, the format code itself
    int32_t numberStyle = NUMSTYLE_GENERAL;
    int32_t positiveColor = NUMSTYLE_COLOR_DEFAULT;
    int32_t negativeColor = NUMSTYLE_COLOR_DEFAULT;
    int32_t zeroColor = NUMSTYLE_COLOR_DEFAULT;
    bool showThousandsSeparator = false;
    uint64_t numberOfDigitsAfterPoint = 2;

    void Clear() { *this = NumFormat(); }
    // Every field but the id.
    bool operator==(const NumFormat& other) const;
};

struct Style {
    Font font;
    Fill fill;
    Border border;
    NumFormat numFormat;
    int32_t horizAlign = ALIGN_H_NONE;
    int32_t vertAlign = ALIGN_V_NONE;
    bool wrapText = false;

    // Restores every default but the number format.
    void Clear();
};

} // namespace SimpleXlsx
