#pragma once
#include "kelui/CDialog.h"

// One page of a property sheet: a child dialog shown under the sheet's tab.
class CPropertyPage : public CDialog {
public:
    CPropertyPage() = default;
    explicit CPropertyPage(DialogTemplate dialogTemplate) : CDialog(std::move(dialogTemplate)) {}

    // The tab title; the template's caption when empty.
    void setTitle(const std::string& title) { m_title = title; }
    std::string title() const { return m_title.empty() ? m_template.caption : m_title; }

    // The page becomes the active one; false keeps the old page.
    virtual bool OnSetActive() { return true; }
    // The page is left; false keeps it active.
    virtual bool OnKillActive() { return UpdateData(true); }
    void OnOK() override {}
    void OnCancel() override {}

private:
    std::string m_title;
};
