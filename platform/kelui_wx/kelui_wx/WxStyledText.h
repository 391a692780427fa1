#pragma once
// Between the parts of the wx back end: panes of the editing component shown by the
// toolkit's styled-text control.
class CWnd;
class wxWindow;
class wxRect;

namespace kel::ui::wx {

// The toolkit's editing control for a pane of class "Scintilla": it becomes the
// pane's engine, and its notifications and keys go to the model.
wxWindow* createStyledText(wxWindow* parent, CWnd& pane, const wxRect& rect);

} // namespace kel::ui::wx
