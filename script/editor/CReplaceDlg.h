#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"

#include <string>

class CEditorDlg;

// The modeless search-and-replace dialog of the script editor.
class CReplaceDlg : public CDialog {
public:
    enum : UINT { IDC_SEARCH = 1013, IDC_REPLACEMENT = 1011, IDC_MATCH_CASE = 1014, IDC_WHOLE_WORD = 1015,
                  IDC_REGEX = 1016, IDC_IN_SELECTION = 1019, IDC_NEXT = 1008, IDC_PREVIOUS = 1017,
                  IDC_REPLACE = 1010, IDC_REPLACE_ALL = 1018 };

    explicit CReplaceDlg(CWnd* parent = nullptr);
    static DialogTemplate resource();

    // Creates the modeless window (template 135).
    bool Create(CWnd* parent);
    virtual bool InitSearchLists();
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    int flags() const;
    void onNext();
    void onPrevious();
    void onReplace();
    void onReplaceAll();
    void onInSelection();

    CEditorDlg* editor = nullptr;
    bool forward = true;
    CComboBox searchBox;
    CComboBox replacementBox;
    int matchCase = 0;
    int regularExpression = 0;
    int wholeWord = 0;
    int inSelection = 0;

protected:
    void PostNcDestroy() override;

private:
    // Adds the text to a history; a new entry also goes on top of the box when the
    // history held entries before.
    void remember(std::vector<std::string>& history, CComboBox& box, const std::string& text);
};
