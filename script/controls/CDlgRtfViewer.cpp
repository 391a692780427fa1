#include "controls/CDlgRtfViewer.h"

#include "kelui/DataExchange.h"

#include <cstring>

DialogTemplate CDlgRtfViewer::resource()
{
    DialogTemplate t;
    t.caption = "";
    t.cx = 590;
    t.cy = 190;
    t.style = 0x80C008C2;   // pop-up, caption, modal frame, system-modal, centred
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {"BUTTON", "OK", IDOK, CRect(533, 169, 583, 183), 0x50010001, 0},
        {"RichEdit20A", "", 1010, CRect(7, 7, 583, 167), 0x50A128C4, 0},
    };
    return t;
}

CDlgRtfViewer::CDlgRtfViewer(CWnd* parent)
    : CDialog(resource(), parent)
{
}

void CDlgRtfViewer::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1010, m_text);
    DDX_Control(dx, IDOK, m_ok);
}

bool CDlgRtfViewer::OnInitDialog()
{
    CDialog::OnInitDialog();
    CHARFORMAT format;
    format.dwMask = CFM_SIZE | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
    format.dwEffects = 0;
    format.yHeight = 180;
    format.szFaceName = "Lucida console";
    m_text.SetDefaultCharFormat(format);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, window.left, window.top, m_width, m_height, SWP_NOZORDER);
    m_text.MoveWindow(10, 10, m_width - 40, m_height - 85);
    m_ok.MoveWindow(m_width - 100, m_height - 70, 70, 25);
    // The texts are read as C strings: they end at their first NUL byte.
    m_text.SetWindowText(std::string(m_textValue.c_str(), std::strlen(m_textValue.c_str())));
    SetWindowText(std::string(m_titleValue.c_str(), std::strlen(m_titleValue.c_str())));
    SetForegroundWindow();
    return true;
}
