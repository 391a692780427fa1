#pragma once
// The wx back end of kelui: windows of the widget model shown by wxGTK. The header
// keeps wx out of its includers.
#include "kelui/WinDefs.h"

#include <functional>
#include <optional>
#include <string>

class CDockablePane;
class CWnd;

namespace kel::ui {
class HtmlElement;
}

namespace kel::ui::wx {

// Starts wx once (on the calling thread, which becomes the UI thread) and installs the
// wx back end for windows, message boxes and the screens of HTML views. False when no
// display can be opened.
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
// The tab of the index-th pane of the pane's tab group (in the group's order) on the
// screen; empty when the group shows no tabs.
CRect tabScreenRect(CDockablePane& pane, int index);
// The entry of a window's menu bar on the screen; empty when it shows none.
CRect menuBarItemScreenRect(CWnd& window, int index);
// The index-th link of an HTML tip on the screen; empty when there is none.
CRect linkScreenRect(CWnd& tip, int index);
// Whether the toolkit's window takes input (it exists and is enabled).
bool takesInput(CWnd& window);

// Real input through the X server: the pointer moved to a screen point and clicked,
// text and keys typed into the window that has the focus.
void mouseClick(CPoint screenPoint);
// The left button held down at one point, the pointer moved to another, let go.
void dragPointer(CPoint from, CPoint to);
void typeText(const std::string& text);
void pressKey(int virtualKey);

// The HTML view of a window on screen: whether the page shows every change of the
// program and every input that reached it has been handled; a script run in the page
// (its text result); where an element of the view is on the screen.
bool htmlSettled(CWnd& window);
std::optional<std::string> runPageScript(CWnd& window, const std::string& script);
CRect screenRectOf(const HtmlElement& element);

} // namespace kel::ui::wx
