#pragma once
// The wx back end of kelui: windows of the widget model shown by wxGTK. The header
// keeps wx out of its includers.
#include "kelui/WinDefs.h"

#include <functional>
#include <string>

class CWnd;

namespace kel::ui::wx {

// Starts wx once (on the calling thread, which becomes the UI thread) and installs the
// wx back end for windows and message boxes. False when no display can be opened.
bool install();
// Puts the headless back ends back in force.
void uninstall();

// Called once each time a modal window has been shown and painted; GUI tests drive
// the window from there.
void setModalShownHook(std::function<void(CWnd& window)> hook);
// Runs the task on the UI loop after the events now pending.
void later(std::function<void()> task);
// Handles the events now pending.
void yield();
// Where the window is on the screen, as the toolkit placed it.
CRect screenRectOf(CWnd& window);

// Real input through the X server: the pointer moved to a screen point and clicked,
// text and keys typed into the window that has the focus.
void mouseClick(CPoint screenPoint);
void typeText(const std::string& text);
void pressKey(int virtualKey);

} // namespace kel::ui::wx
