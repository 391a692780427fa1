#include "kelui/CFont.h"

#include <cmath>
#include <cstdlib>

bool CFont::CreateFontIndirect(const LOGFONTW* font)
{
    if (!font)
        return false;
    m_font = *font;
    m_exists = true;
    return true;
}

bool CFont::CreatePointFont(int tenths, const std::string& face)
{
    LOGFONTW font;
    // Character height in pixels at 96 dpi, negative as LOGFONT keeps it.
    font.lfHeight = -MulDiv(tenths, 96, 720);
    font.lfFaceName = face;
    return CreateFontIndirect(&font);
}

bool CFont::GetLogFont(LOGFONTW* out) const
{
    if (!m_exists || !out)
        return false;
    *out = m_font;
    return true;
}

kel::canvas::Font CFont::canvasFont() const
{
    kel::canvas::Font font;
    if (!m_font.lfFaceName.empty())
        font.face = m_font.lfFaceName;
    if (m_font.lfHeight != 0)
        font.points = std::abs(m_font.lfHeight) * 72.0 / 96.0;
    font.weight = m_font.lfWeight > 0 ? m_font.lfWeight : FW_NORMAL;
    font.italic = m_font.lfItalic != 0;
    font.underline = m_font.lfUnderline != 0;
    font.strikeOut = m_font.lfStrikeOut != 0;
    return font;
}
