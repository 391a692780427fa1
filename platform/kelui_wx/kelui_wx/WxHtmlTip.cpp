// The HTML tip on wxHtmlWindow. wxHtml follows only links with href, so a link that
// carries a message gets one of the private scheme "kelmsg:".
#include "kelui_wx/WxHtmlTip.h"

#include "kelui/CPPToolTip.h"

#include <wx/html/htmlcell.h>

#include <algorithm>
#include <regex>

namespace kel::ui::wx {

namespace {
const std::string kMessageScheme = "kelmsg:";
constexpr int kTipBorder = 6;
}

TipHost::TipHost(wxWindow* parent, CPPToolTip& model, const wxRect& rect)
    : wxHtmlWindow(parent, wxID_ANY, wxPoint(0, 0), rect.GetSize(), wxHW_SCROLLBAR_NEVER | wxBORDER_SIMPLE), m_model(&model)
{
    SetBorders(kTipBorder);
    SetStandardFonts(9);
}

std::string TipHost::toolkitPage(const std::string& text)
{
    // msg=value inside an <a ...> tag, quoted or not.
    static const std::regex anchor(R"(<a\b[^>]*>)", std::regex::icase);
    static const std::regex message(R"re(\bmsg\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re", std::regex::icase);
    std::string page;
    auto rest = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), anchor), end; it != end; ++it) {
        const std::smatch& tag = *it;
        page.append(rest, tag[0].first);
        std::string open = tag.str();
        std::smatch value;
        if (std::regex_search(open, value, message)) {
            const std::string msg = value[1].matched ? value[1].str() : value[2].matched ? value[2].str() : value[3].str();
            open = "<a href=\"" + kMessageScheme + msg + "\">";
        }
        page += open;
        rest = tag[0].second;
    }
    page.append(rest, text.cend());
    // Line feeds break lines, as in the model.
    std::string broken;
    for (const char c : page) {
        if (c == '\n')
            broken += "<br>";
        else if (c != '\r')
            broken += c;
    }
    return "<html><body bgcolor=\"#FFFFE1\">" + broken + "</body></html>";
}

void TipHost::syncFromModel()
{
    if (m_never || m_shown != m_model->text()) {
        m_never = false;
        m_shown = m_model->text();
        SetPage(wxString::FromUTF8(toolkitPage(m_shown).c_str()));
    }
    // The tip's window takes the page's own size.
    wxHtmlContainerCell* root = GetInternalRepresentation();
    if (!root)
        return;
    root->Layout(1000);
    const int width = std::max(root->GetMaxTotalWidth(), 20);
    root->Layout(width);
    const wxSize size(width + 2 * kTipBorder + 2, root->GetHeight() + 2 * kTipBorder + 2);
    if (GetParent() && GetParent()->IsTopLevel() && GetParent()->GetClientSize() != size)
        GetParent()->SetClientSize(size);
    if (GetSize() != size)
        SetSize(0, 0, size.x, size.y);
}

std::vector<wxRect> TipHost::linkScreenRects()
{
    std::vector<wxRect> rects;
    wxHtmlContainerCell* root = GetInternalRepresentation();
    if (!root)
        return rects;
    wxString current;
    for (wxHtmlTerminalCellsInterator it(root->GetFirstTerminal(), root->GetLastTerminal()); it; ++it) {
        const wxHtmlCell* cell = *it;
        wxHtmlLinkInfo* link = cell->GetLink();
        if (!link) {
            current.clear();
            continue;
        }
        const wxPoint at = ClientToScreen(CalcScrolledPosition(cell->GetAbsPos()));
        const wxRect box(at, wxSize(cell->GetWidth(), cell->GetHeight()));
        if (!rects.empty() && link->GetHref() == current)
            rects.back().Union(box);
        else
            rects.push_back(box);
        current = link->GetHref();
    }
    return rects;
}

void TipHost::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const std::string target(link.GetHref().utf8_str());
    if (target.rfind(kMessageScheme, 0) == 0)
        m_model->followLink(target.substr(kMessageScheme.size()), {});
    else
        m_model->followLink({}, target);
}

bool TipHost::OnCellClicked(wxHtmlCell* cell, wxCoord x, wxCoord y, const wxMouseEvent& event)
{
    if (wxHtmlWindow::OnCellClicked(cell, x, y, event))
        return true;
    // A click beside the links hides the tip, as in the model.
    m_model->HideTooltip();
    return false;
}

} // namespace kel::ui::wx
