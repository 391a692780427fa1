#pragma once
#include "kelui/CButton.h"
#include "kelui/CDialog.h"
#include "kelui/CRichEditCtrl.h"

#include <string>

// A modal window for one long read-only text (rich text or plain text) with a title
// and an OK button, in a fixed-pitch font.
class CDlgRtfViewer : public CDialog {
public:
    explicit CDlgRtfViewer(CWnd* parent = nullptr);

    void setText(std::string text) { m_textValue = std::move(text); }
    void setTitle(std::string title) { m_titleValue = std::move(title); }
    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    // The dialog resource: a 590 by 190 unit window with the text control and OK.
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CRichEditCtrl m_text;
    CButton m_ok;

private:
    std::string m_titleValue;
    std::string m_textValue;
    int m_width = 1000;
    int m_height = 350;
};
