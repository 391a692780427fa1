#pragma once
#include "kelui/CommandItemBar.h"

#include <string>
#include <vector>

// A tool bar of command buttons, as panes carry them. A click sends the button's
// command to the frame, or to the owner (the pane) when commands do not go via the
// frame; on idle each button's command updates it through the same target.
class CMFCToolBar : public CommandItemBar {
public:
    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE800);
    // ids of 0 are separators.
    bool SetButtons(const UINT* ids, int count);
    bool SetButtonText(int index, const std::string& text);
    std::string GetButtonText(int index) const;
    bool IsButtonEnabled(int index) const;
    bool IsButtonChecked(int index) const;
    void SetRouteCommandsViaFrame(bool viaFrame) { m_viaFrame = viaFrame; }
    // The rectangle of a button, in client coordinates.
    CRect buttonRect(int index) const;
    // The user pressed the button: sends its command unless it is disabled or a
    // separator; true when sent.
    bool clickButton(int index);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWnd* commandTarget();
    bool m_viaFrame = true;
};
