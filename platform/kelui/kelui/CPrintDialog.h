#pragma once
#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum : DWORD { PD_ALLPAGES = 0x0, PD_PAGENUMS = 0x2, PD_PRINTSETUP = 0x40, PD_RETURNDC = 0x100, PD_USEDEVMODECOPIES = 0x40000 };

struct PRINTDLG {
    DWORD Flags = 0;
    int nFromPage = 1;
    int nToPage = 1;
    int nMinPage = 1;
    int nMaxPage = 1;
    int nCopies = 1;
};

// A printer's device context: pages drawn between StartPage and EndPage are pictures
// of the whole sheet at the printer's resolution; EndDoc sends them to the printer
// (or PDF file) chosen, previewDoc shows them in a preview window instead.
class CPrinterDC : public CDC {
public:
    explicit CPrinterDC(kel::ui::PrinterChoice printer);
    ~CPrinterDC() override;

    // A positive job id; 0 when a document is already open.
    int StartDoc(const std::string& documentName);
    int StartPage();
    int EndPage();
    // Sends the pages; a positive number on success, 0 on failure or without pages.
    int EndDoc();
    int AbortDoc();
    // Ends the document by showing its pages in the preview window.
    bool previewDoc(CWnd* parent);

    int GetDeviceCaps(int index) const override;
    const kel::ui::PrinterChoice& printer() const { return m_printer; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

private:
    std::vector<const kel::canvas::Image*> pagePictures() const;
    void closePage();
    kel::ui::PrinterChoice m_printer;
    std::string m_document;
    bool m_open = false;
    bool m_inPage = false;
    std::vector<std::unique_ptr<kel::canvas::Image>> m_pages;
};

// The print window: the printer, the pages and the copies. With PD_RETURNDC the
// chosen printer's context is ready afterwards; it lives as long as the dialog.
class CPrintDialog {
public:
    explicit CPrintDialog(bool printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES, CWnd* parent = nullptr);
    ~CPrintDialog();

    // IDOK or IDCANCEL.
    int DoModal();
    // The context of the printer chosen, when PD_RETURNDC was asked for; else null.
    CPrinterDC* GetPrinterDC() const { return m_dc.get(); }
    const std::optional<kel::ui::PrinterChoice>& choice() const { return m_choice; }

    PRINTDLG m_pd;

private:
    bool m_setupOnly;
    CWnd* m_parent;
    std::optional<kel::ui::PrinterChoice> m_choice;
    std::unique_ptr<CPrinterDC> m_dc;
};
