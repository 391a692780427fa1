#pragma once
#include "kelui/WinDefs.h"

class CWnd;

enum : DWORD { CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_ANYCOLOR = 0x100 };

// The system's colour window: a colour chosen from the basic ones, the 16 custom
// colours (kept for the whole program unless the caller gives its own) or any other.
class CColorDialog {
public:
    struct ChooseColor {
        DWORD Flags = 0;
        COLORREF rgbResult = 0;
        COLORREF* lpCustColors = nullptr;   // 16 colours, read and written
    };

    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;

    // IDOK when a colour was chosen.
    virtual intptr_t DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    static COLORREF* GetSavedCustomColors();

    ChooseColor m_cc;

private:
    CWnd* m_parent;
};
