#pragma once
#include "kelui/CWnd.h"

enum : DWORD { CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFM_STRIKEOUT = 0x8, CFM_PROTECTED = 0x10, CFM_SIZE = 0x80000000u, CFM_FACE = 0x20000000u };

struct CHARFORMAT {
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    int32_t yHeight = 0;   // twips
    std::string szFaceName;
};

// A read-only rich text control: a text that begins with an RTF header is shown as
// the plain text it holds, any other text as it is, in the default character format.
class CRichEditCtrl : public CWnd {
public:
    bool SetDefaultCharFormat(const CHARFORMAT& format);
    const CHARFORMAT& defaultCharFormat() const { return m_format; }
    // The text as the control shows it.
    std::string shownText() const;
    // The plain text of an RTF text: control words and groups of destinations dropped,
    // \par as a line break, escapes \'hh and \uN decoded.
    static std::string rtfToText(const std::string& rtf);

private:
    CHARFORMAT m_format;
};
