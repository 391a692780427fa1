#pragma once
#include <string>

// The common part of the prompt dialogs: a label (control 1010) above one edit field
// (control 1009), exchanged with the dialog's value when it opens and on OK. A number
// field that does not hold a number keeps the dialog open after a message box that
// asks for one.
class PromptDialog {
public:
    enum Result : int { IDOK = 1, IDCANCEL = 2 };

    PromptDialog(int resource, bool hasCancel);
    virtual ~PromptDialog() = default;

    // Shows the dialog modally: IDOK after a valid OK, IDCANCEL after Cancel or Esc.
    int DoModal();

    std::string m_label;

protected:
    // The value as the edit field shows it.
    virtual std::string fieldText() const = 0;
    // Takes the field's text as the value; false when it is not valid.
    virtual bool takeField(const std::string& text) = 0;
    // The message that asks for a valid value.
    virtual std::string invalidText() const { return {}; }

private:
    int m_resource;
    bool m_hasCancel;
};
