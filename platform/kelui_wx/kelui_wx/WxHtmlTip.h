#pragma once
// Between the parts of the wx back end: the HTML tip window of the model shown by a
// wxHtmlWindow, whose link clicks go back to the model.
#include <wx/html/htmlwin.h>

#include <string>
#include <vector>

class CPPToolTip;

namespace kel::ui::wx {

class TipHost : public wxHtmlWindow {
public:
    TipHost(wxWindow* parent, CPPToolTip& model, const wxRect& rect);
    // Shows the model's text when it changed; the tip's window takes the page's size.
    void syncFromModel();
    // The links on the screen, in the order of the text.
    std::vector<wxRect> linkScreenRects();
    // The page the toolkit is given for a text of the tip: links with msg become links
    // the toolkit follows, on the tip's colour.
    static std::string toolkitPage(const std::string& text);

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    bool OnCellClicked(wxHtmlCell* cell, wxCoord x, wxCoord y, const wxMouseEvent& event) override;

private:
    CPPToolTip* m_model;
    std::string m_shown;
    bool m_never = true;
};

} // namespace kel::ui::wx
