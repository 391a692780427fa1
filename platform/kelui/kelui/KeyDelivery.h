#pragma once
#include "kelui/WinDefs.h"

#include <string>

class CWnd;

namespace kel::ui {

// Delivers a message as input from the user: key messages pass the windows'
// PreTranslateKey and the dialog keys (Tab, Enter, Escape) first. Returns whether the
// handlers asked for the default processing (a toolkit then does its own part).
bool deliverMessage(CWnd& target, UINT message, WPARAM wParam, LPARAM lParam);

// Called by a PreTranslateKey that has acted on the key: the message being delivered
// becomes WM_NULL, so the target never sees it and no default processing follows.
void discardKeyMessage();

// Moves the focus to the next (or previous) tab stop of the window's dialog.
void focusNextTabStop(CWnd& from, bool previous);

// DefWindowProc ran for the message being delivered.
void markDefaultProcessing();
bool emulatesControls();

void appendUtf8(std::string& out, char32_t c);

// The behaviour of the tab control: tabs drawn and chosen with the mouse.
LRESULT tabControlProc(CWnd& tab, UINT message, WPARAM wParam, LPARAM lParam);
// The rectangle of tab i in the tab control's client coordinates.
CRect tabRect(const CWnd& tab, int index);

} // namespace kel::ui
