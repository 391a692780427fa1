#include "excel/StyleList.h"

#include <algorithm>

namespace SimpleXlsx {

namespace {

template <typename T>
uint64_t styleEntryOf(std::vector<T>& list, const T& item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        return static_cast<uint64_t>(it - list.begin());
    list.push_back(item);
    return list.size() - 1;
}

} // namespace

uint64_t StyleList::Add(const Style& style)
{
    std::vector<uint64_t> links(STYLE_LINK_NUMBER);
    links[STYLE_LINK_BORDER] = styleEntryOf(borders, style.border);
    links[STYLE_LINK_FONT] = styleEntryOf(fonts, style.font);
    links[STYLE_LINK_FILL] = styleEntryOf(fills, style.fill);
    const auto same = std::find(numFormats.begin(), numFormats.end(), style.numFormat);
    if (style.numFormat.id < BUILT_IN_STYLES_NUMBER) {
        links[STYLE_LINK_NUM_FORMAT] = style.numFormat.id;
        if (same == numFormats.end())
            numFormats.push_back(style.numFormat);
    } else if (same != numFormats.end()) {
        links[STYLE_LINK_NUM_FORMAT] = same->id;
    } else {
        NumFormat custom = style.numFormat;
        custom.id = nextNumFormatId++;
        numFormats.push_back(custom);
        links[STYLE_LINK_NUM_FORMAT] = custom.id;
    }
    const Position position{style.horizAlign, style.vertAlign, style.wrapText};
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] == links && positions[i] == position)
            return i;
    indexes.push_back(std::move(links));
    positions.push_back(position);
    return indexes.size() - 1;
}

} // namespace SimpleXlsx
