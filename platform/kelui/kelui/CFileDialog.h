#pragma once
#include "kelui/WinDefs.h"

#include <string>

class CWnd;

enum : DWORD { OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_FILEMUSTEXIST = 0x1000 };

// The system's file-open or file-save window.
class CFileDialog {
public:
    struct OpenFileName {
        DWORD Flags = 0;
        int nFilterIndex = 1;   // from 1: the filter selected at the start, then the one chosen
        std::string lpstrTitle;        // empty: the window's own title
        std::string lpstrInitialDir;   // empty: the window's own start folder
    };

    // filter in the MFC notation "Text files (*.txt)|*.txt|All files|*.*||".
    CFileDialog(bool open, const std::string& defaultExtension = {}, const std::string& fileName = {},
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = {},
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    virtual intptr_t DoModal();
    std::string GetPathName() const { return m_path; }

    OpenFileName m_ofn;

private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_fileName;
    std::string m_filter;
    CWnd* m_parent;
    std::string m_path;
};

enum : DWORD { CF_SCREENFONTS = 0x1, CF_EFFECTS = 0x100 };

// The system's font window.
class CFontDialog {
public:
    CFontDialog(const LOGFONTW* initial = nullptr, DWORD flags = CF_SCREENFONTS | CF_EFFECTS, void* printer = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;
    virtual intptr_t DoModal();
    void GetCurrentFont(LOGFONTW* font) const { *font = m_font; }

private:
    LOGFONTW m_font;
    CWnd* m_parent;
};
