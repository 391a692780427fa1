#pragma once
// Between the parts of the wx back end: the native window of a model window, and
// the screens of HTML views, put over their window once it has a native.
class CWnd;
class wxWindow;

namespace kel::ui::wx {

// The virtual-key code of a toolkit key code.
int virtualKeyOf(int keyCode);
// The wx window of a window's client area; null before it exists.
wxWindow* nativeWindowOf(const CWnd& window);
// Puts the web view of the window's HTML view over it, when the view has one.
void attachHtmlScreen(CWnd& window);

} // namespace kel::ui::wx
