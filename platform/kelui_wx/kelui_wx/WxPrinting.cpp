// Printing on wx: the toolkit's print window chooses the printer; pages go to a PDF
// file directly, or to the printer through a wxPrintout that stretches each page's
// picture over the sheet; the preview is a wxPreviewFrame over the same printout.
#include "kelui_wx/WxPrinting.h"

#include "kelcanvas/Image.h"

#include <wx/cmndata.h>
#include <wx/image.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <memory>

namespace kel::ui::wx {

namespace {

std::string printUtf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxImage pageImage(const canvas::Image& page)
{
    wxImage image(page.width(), page.height(), false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(page.data() + static_cast<size_t>(y) * page.stride());
        for (int x = 0; x < page.width(); ++x) {
            *rgb++ = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
            *rgb++ = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
            *rgb++ = static_cast<unsigned char>(row[x] & 0xFF);
        }
    }
    return image;
}

// The pages, copied, each stretched over the printable area of its sheet.
class PagesPrintout : public wxPrintout {
public:
    PagesPrintout(const std::string& document, std::vector<wxImage> pages)
        : wxPrintout(wxString::FromUTF8(document.c_str())), m_pages(std::move(pages))
    {
    }
    bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(m_pages.size()); }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *from = 1;
        *maxPage = *to = static_cast<int>(m_pages.size());
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (!dc || !HasPage(page))
            return false;
        const wxImage& image = m_pages[static_cast<size_t>(page - 1)];
        FitThisSizeToPage(image.GetSize());
        dc->DrawBitmap(wxBitmap(image), 0, 0);
        return true;
    }

private:
    std::vector<wxImage> m_pages;
};

wxPrintData printDataOf(const PrinterChoice& printer)
{
    wxPrintData data;
    if (!printer.printer.empty())
        data.SetPrinterName(wxString::FromUTF8(printer.printer.c_str()));
    data.SetNoCopies(std::max(1, printer.copies));
    data.SetOrientation(printer.pageWidthMm > printer.pageHeightMm ? wxLANDSCAPE : wxPORTRAIT);
    const auto millimetres = [](double mm) { return static_cast<int>(mm + 0.5); };
    data.SetPaperSize(wxSize(millimetres(std::min(printer.pageWidthMm, printer.pageHeightMm)), millimetres(std::max(printer.pageWidthMm, printer.pageHeightMm))));
    return data;
}

std::vector<wxImage> copiesOf(const std::vector<const canvas::Image*>& pages)
{
    std::vector<wxImage> copies;
    for (const canvas::Image* page : pages)
        copies.push_back(pageImage(*page));
    return copies;
}

} // namespace

std::optional<PrinterChoice> choosePrinterOnScreen(PrintRequest& request, wxWindow* parent)
{
    wxPrintDialogData data;
    data.SetMinPage(request.minPage);
    data.SetMaxPage(request.maxPage);
    data.SetFromPage(request.fromPage);
    data.SetToPage(request.toPage);
    data.EnablePageNumbers(request.maxPage > request.minPage);
    wxPrintDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    wxPrintDialogData& chosen = dialog.GetPrintDialogData();
    const wxPrintData& print = chosen.GetPrintData();
    PrinterChoice choice;
    choice.printer = printUtf8(print.GetPrinterName());
    if (print.GetPrintMode() == wxPRINT_MODE_FILE)
        choice.file = printUtf8(print.GetFilename());
    if (wxPrintPaperType* paper = wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(print.GetPaperId()) : nullptr) {
        const wxSize size = paper->GetSize();   // tenths of a millimetre
        choice.pageWidthMm = size.x / 10.0;
        choice.pageHeightMm = size.y / 10.0;
    }
    if (print.GetOrientation() == wxLANDSCAPE)
        std::swap(choice.pageWidthMm, choice.pageHeightMm);
    choice.fromPage = chosen.GetFromPage();
    choice.toPage = chosen.GetToPage();
    choice.copies = chosen.GetNoCopies();
    return choice;
}

bool printPagesOnScreen(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                        wxWindow* parent)
{
    if (pages.empty())
        return false;
    if (!printer.file.empty())
        return canvas::Image::writePdf(pages, printer.file, printer.pageWidthMm * 72.0 / 25.4, printer.pageHeightMm * 72.0 / 25.4);
    wxPrintDialogData data(printDataOf(printer));
    wxPrinter device(&data);
    PagesPrintout printout(document, copiesOf(pages));
    return device.Print(parent, &printout, false);
}

bool previewPagesOnScreen(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                          wxWindow* parent)
{
    if (pages.empty())
        return false;
    wxPrintDialogData data(printDataOf(printer));
    auto* preview = new wxPrintPreview(new PagesPrintout(document, copiesOf(pages)), new PagesPrintout(document, copiesOf(pages)), &data);
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    auto* frame = new wxPreviewFrame(preview, parent, wxString::FromUTF8(("Print Preview - " + document).c_str()), wxPoint(40, 40),
                                     wxSize(700, 800));
    frame->Initialize();
    frame->Show();
    return true;
}

} // namespace kel::ui::wx
