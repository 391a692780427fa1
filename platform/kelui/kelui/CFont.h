#pragma once
#include "kelui/WinDefs.h"

#include "kelcanvas/Geometry.h"

// A font object: a logical font that device contexts select.
class CFont {
public:
    CFont() = default;
    bool CreateFontIndirect(const LOGFONTW* font);
    // Height in tenths of a point.
    bool CreatePointFont(int tenths, const std::string& face);
    bool GetLogFont(LOGFONTW* out) const;
    bool exists() const { return m_exists; }
    void DeleteObject() { m_exists = false; }

    // The canvas font at 96 pixels per inch; a face the machine lacks falls back to
    // the sans-serif face.
    kel::canvas::Font canvasFont() const;

private:
    LOGFONTW m_font;
    bool m_exists = false;
};
