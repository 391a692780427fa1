#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"

#include <string>

class CEditorDlg;

// The modeless search dialog of the script editor: a search box with the editor's
// history, the options match case, whole words and regular expressions, and Next and
// Previous match.
class CFindDlg : public CDialog {
public:
    enum : UINT { IDC_SEARCH = 1013, IDC_MATCH_CASE = 1014, IDC_WHOLE_WORD = 1015, IDC_REGEX = 1016,
                  IDC_NEXT = 1008, IDC_PREVIOUS = 1017 };

    explicit CFindDlg(CWnd* parent = nullptr);
    static DialogTemplate resource();

    // Creates the modeless window (template 134).
    bool Create(CWnd* parent);
    virtual bool InitSearchLists();
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // The flags of the options as the editing component takes them.
    int flags() const;
    void onNext();
    void onPrevious();

    CEditorDlg* editor = nullptr;
    CComboBox searchBox;
    int matchCase = 0;
    int regularExpression = 0;
    int wholeWord = 0;

protected:
    void PostNcDestroy() override;
};

// Fills a search or replacement box from a history, newest on top.
void fillSearchBox(CComboBox& box, const std::vector<std::string>& history);
// The flags of the three search options.
int searchFlagsOf(int wholeWord, int matchCase, int regularExpression);
// Hands the editor the flags and searches; a search that finds nothing beeps.
void searchFrom(CEditorDlg& editor, const std::string& text, int flags, bool forward);
