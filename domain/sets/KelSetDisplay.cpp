// Display properties, layer membership and the set editor's state.
#include "sets/KelSet.h"

#include "constants/TextHelpers.h"
#include "sets/KelLayers.h"
#include "sets/KelSetLayersAccess.h"

#include "kelplat/Utf.h"

#include <sstream>

namespace kel::sets {

bool layersInUse()
{
    const KelLayers* layers = KelLayers::getMaster(nullptr);
    return layers && layers->isUsingLayer();
}

std::string currentLayers()
{
    const KelLayers* layers = KelLayers::getMaster(nullptr);
    return layers ? layers->getCurrentLayers() : std::string();
}

bool isActiveLayer(const std::string& id)
{
    const KelLayers* layers = KelLayers::getMaster(nullptr);
    return layers && layers->isActive(id);
}

} // namespace kel::sets

int32_t KelSet::getShow(int32_t index)
{
    if (index < 0 || index >= sizeInfo())
        return SHOW_VISIBLE;
    return m_infoRows[static_cast<size_t>(index)]->m_show;
}

void KelSet::setShow(int32_t index, int32_t value)
{
    if (index < 0 || index >= sizeInfo())
        return;
    m_infoRows[static_cast<size_t>(index)]->m_show = value;
}

void KelSet::getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index)
{
    const KelSetInfo* row = m_infoRows[static_cast<size_t>(index)];
    *red = row->m_red;
    *green = row->m_green;
    *blue = row->m_blue;
}

void KelSet::setColor(int32_t red, int32_t green, int32_t blue, int32_t index)
{
    KelSetInfo* row = m_infoRows[static_cast<size_t>(index)];
    row->m_red = red;
    row->m_green = green;
    row->m_blue = blue;
}

int32_t KelSet::getTransparency(int32_t index)
{
    return m_infoRows[static_cast<size_t>(index)]->m_transparency;
}

void KelSet::setTransparency(int32_t index, int32_t value)
{
    m_infoRows[static_cast<size_t>(index)]->m_transparency = value;
}

void KelSet::setRendering(int32_t index, int32_t value)
{
    m_infoRows[static_cast<size_t>(index)]->m_rendering = value;
}

int32_t KelSet::getRendering(int32_t index)
{
    return m_infoRows[static_cast<size_t>(index)]->m_rendering;
}

void KelSet::setDisplay(int32_t index, int32_t value)
{
    m_infoRows[static_cast<size_t>(index)]->m_display = value;
}

int32_t KelSet::getDisplay(int32_t index)
{
    return m_infoRows[static_cast<size_t>(index)]->m_display;
}

// ---- Layer membership -----------------------------------------------------------------------

std::string KelSet::getLayer(int32_t index)
{
    return m_infoRows[static_cast<size_t>(index)]->m_layers;
}

void KelSet::setLayerID(int32_t index, std::string layers)
{
    m_infoRows[static_cast<size_t>(index)]->m_layers = std::move(layers);
}

void KelSet::setLayer(int32_t index, std::string layer)
{
    const std::string list = getLayer(index);
    if (list.empty())
        setLayerID(index, layer);
    else if (list.find(layer) == std::string::npos)
        setLayerID(index, list + "," + layer);
}

void KelSet::removeFromLayer(int32_t index, std::string layer)
{
    std::string list = getLayer(index);
    if (layer.empty())
        return;
    const size_t at = list.find(layer);
    if (at == std::string::npos)
        return;
    list.erase(at, layer.size());
    setLayerID(index, list);
}

bool KelSet::isInLayer(int32_t index, std::string layer)
{
    return getLayer(index).find(layer) != std::string::npos;
}

bool KelSet::isInLayer(std::vector<int32_t> indexes, std::string layer)
{
    for (int32_t index : indexes)
        if (isInLayer(index, layer))
            return true;
    return false;
}

bool KelSet::isNotInLayer(std::vector<int32_t> indexes, std::string layer)
{
    for (int32_t index : indexes)
        if (!isInLayer(index, layer))
            return false;
    return true;
}

bool KelSet::isInCurrentLayer(int32_t index)
{
    if (!kel::sets::layersInUse())
        return true;
    std::istringstream pieces(trimString(getLayer(index), " \t\r\n"));
    std::string piece;
    while (std::getline(pieces, piece, ','))
        if (!piece.empty() && kel::sets::isActiveLayer(piece))
            return true;
    return false;
}

bool KelSet::isInCurrentLayer(std::string name)
{
    if (!kel::sets::layersInUse())
        return true;
    const int32_t index = findName(std::move(name));
    return index >= 0 && isInCurrentLayer(index);
}

void KelSet::setToCurrentLayer(int32_t index)
{
    if (!getLayer(index).empty() || !kel::sets::layersInUse())
        return;
    const std::string current = kel::sets::currentLayers();
    if (!current.empty())
        setLayerID(index, current);
}

void KelSet::setLayerToVisibleElement(std::string layer)
{
    const int32_t count = size();
    for (int32_t i = 0; i < count; ++i)
        if (getShow(i) == SHOW_VISIBLE)
            setLayer(i, layer);
}

// ---- Capabilities, repaint, editor state ---------------------------------------------------

bool KelSet::isUsingColor()
{
    return m_infoRows.empty() ? false : m_infoRows.front()->m_usingColor;
}

bool KelSet::isUsingTransparency()
{
    return true;
}

bool KelSet::isUsingShading()
{
    return true;
}

bool KelSet::isUsingDisplay()
{
    return true;
}

bool KelSet::isUsingVisibility()
{
    return true;
}

bool KelSet::isUsingLayer()
{
    return true;
}

std::vector<std::string> KelSet::getDisplayMode()
{
    return {};
}

std::string KelSet::getCustomMenu()
{
    return "";
}

void KelSet::setNeedRepaint(bool value)
{
    m_repaintNeeded = value;
}

bool KelSet::needRepaint()
{
    return m_repaintNeeded;
}

int32_t KelSet::getSort(bool* ascending)
{
    if (ascending)
        *ascending = m_sortAscending;
    return m_sortColumn;
}

void KelSet::setSort(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
}

std::u16string KelSet::getFileNameW() const
{
    return kel::utf8ToUtf16(m_fileName);
}
