// The editing component on wxStyledTextCtrl: the pane's messages go to the control
// with the same numbers, its events come back to the model as notifications.
#include "kelui_wx/WxStyledText.h"

#include "kelui_wx/WxNative.h"

#include "kelui/CWnd.h"
#include "kelui/EditComponent.h"
#include "kelui/KeyDelivery.h"

#include <wx/stc/stc.h>

namespace kel::ui::wx {

namespace {

constexpr UINT kSetLexer = 4001;

class StyledTextEngine : public EditEngine {
public:
    explicit StyledTextEngine(wxStyledTextCtrl* control) : m_control(control) {}

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The control predates lexer objects: it takes the lexer by number.
        if (message == SCI_SETILEXER) {
            if (lexerName(reinterpret_cast<const ILexer5*>(lParam)) == "cpp")
                m_control->SendMsg(static_cast<int>(kSetLexer), wxSTC_LEX_CPP, 0);
            return 0;
        }
        return static_cast<LRESULT>(m_control->SendMsg(static_cast<int>(message), static_cast<wxUIntPtr>(wParam),
                                                       static_cast<wxIntPtr>(lParam)));
    }

private:
    wxStyledTextCtrl* m_control;
};

void notifyEditParent(CWnd& pane, SCNotification& n)
{
    n.nmhdr.hwndFrom = &pane;
    n.nmhdr.idFrom = static_cast<UINT>(pane.GetDlgCtrlID());
    if (CWnd* parent = pane.GetParent(); parent && CWnd::isLive(parent))
        parent->SendMessage(WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

} // namespace

wxWindow* createStyledText(wxWindow* parent, CWnd& pane, const wxRect& rect)
{
    auto* control = new wxStyledTextCtrl(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE);
    setEditEngine(pane, std::make_unique<StyledTextEngine>(control));
    CWnd* model = &pane;
    const auto forward = [model](int code) {
        return [model, code](wxStyledTextEvent& e) {
            e.Skip();
            if (!CWnd::isLive(model))
                return;
            SCNotification n;
            n.nmhdr.code = code;
            n.position = e.GetPosition();
            n.modificationType = e.GetModificationType();
            n.length = e.GetLength();
            n.linesAdded = e.GetLinesAdded();
            n.line = e.GetLine();
            n.margin = e.GetMargin();
            notifyEditParent(*model, n);
        };
    };
    control->Bind(wxEVT_STC_MODIFIED, forward(SCN_MODIFIED));
    control->Bind(wxEVT_STC_UPDATEUI, forward(SCN_UPDATEUI));
    control->Bind(wxEVT_STC_DOUBLECLICK, forward(SCN_DOUBLECLICK));
    control->Bind(wxEVT_STC_MARGINCLICK, forward(SCN_MARGINCLICK));
    control->Bind(wxEVT_SET_FOCUS, [model](wxFocusEvent& e) {
        e.Skip();
        if (CWnd::isLive(model) && CWnd::GetFocus() != model)
            model->SetFocus();
    });
    // Keys pass the dialog's key handling first; a key it took never reaches the control.
    control->Bind(wxEVT_KEY_DOWN, [model](wxKeyEvent& e) {
        if (!CWnd::isLive(model) || deliverMessage(*model, WM_KEYDOWN, static_cast<WPARAM>(virtualKeyOf(e.GetKeyCode())), 0))
            e.Skip();
    });
    return control;
}

} // namespace kel::ui::wx
