#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"
#include "kelui/CEdit.h"
#include "kelui/CFont.h"

#include <cstdint>
#include <string>
#include <vector>

// Tells where each field of a fixed-width file lies: its 1-based position and its
// length, typed or taken from a selection in the preview of the file's first lines.
class DialogImportCol : public CDialog {
public:
    explicit DialogImportCol(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    // The preview of the file: two ruler lines and its first ten lines; empty when
    // the file cannot be opened.
    static std::string buildPreview(const std::string& path);

    CComboBox fieldCombo;
    CEdit previewEdit;
    std::string previewText;
    int currentPosition = 0;
    int currentLength = 0;
    int fieldIndex = -1;
    std::string filePath;
    std::vector<std::string> fieldNames;
    std::vector<int32_t> fieldPositions;
    std::vector<int32_t> fieldLengths;
    int selectionStart = 0;
    int selectionEnd = 0;

private:
    void recordSelection();
    void selectFromPreview();
    void storeCurrent();
    void showCurrent();

    CFont m_previewFont;
    bool m_previewShown = false;
};
