#pragma once
#include "excel/Style.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace SimpleXlsx {

// The distinct borders, fonts, fills and number formats of a workbook and the style
// indexes its cells carry. Only grows: an index once handed out never changes.
class StyleList {
public:
    static constexpr uint64_t BUILT_IN_STYLES_NUMBER = 164;
    static constexpr size_t STYLE_LINK_NUMBER = 4;
    // Positions of the links of one style index.
    enum StyleLink { STYLE_LINK_BORDER = 0, STYLE_LINK_FONT, STYLE_LINK_FILL, STYLE_LINK_NUM_FORMAT };
    // Horizontal alignment, vertical alignment, wrap flag.
    using Position = std::tuple<int32_t, int32_t, bool>;

    StyleList() = default;

    std::vector<Border> GetBorders() const { return borders; }
    std::vector<Font> GetFonts() const { return fonts; }
    std::vector<Fill> GetFills() const { return fills; }
    std::vector<NumFormat> GetNumFormats() const { return numFormats; }
    std::vector<std::vector<uint64_t>> GetIndexes() const { return indexes; }
    std::vector<Position> GetPositions() const { return positions; }

    // The style's index, registering what is new. Custom number formats (id 164 and
    // above) get ids 164, 165, ... in order of first registration.
    uint64_t Add(const Style& style);

private:
    uint64_t nextNumFormatId = BUILT_IN_STYLES_NUMBER;
    std::vector<Border> borders;
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<NumFormat> numFormats;
    std::vector<std::vector<uint64_t>> indexes;
    std::vector<Position> positions;
};

} // namespace SimpleXlsx
