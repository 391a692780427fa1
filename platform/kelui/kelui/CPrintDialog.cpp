#include "kelui/CPrintDialog.h"

#include "kelcanvas/Image.h"

#include <algorithm>
#include <cmath>

namespace {
int printerPixels(double millimetres, int dotsPerInch)
{
    return std::max(1, static_cast<int>(std::lround(millimetres / 25.4 * dotsPerInch)));
}
} // namespace

CPrinterDC::CPrinterDC(kel::ui::PrinterChoice printer)
    : m_printer(std::move(printer))
{
    m_printer.dotsPerInch = std::clamp(m_printer.dotsPerInch, 36, 1200);
    m_bPrinting = true;
}

CPrinterDC::~CPrinterDC() = default;

int CPrinterDC::StartDoc(const std::string& documentName)
{
    if (m_open)
        return 0;
    m_open = true;
    m_document = documentName;
    m_pages.clear();
    return 1;
}

int CPrinterDC::StartPage()
{
    if (!m_open)
        return 0;
    closePage();
    m_pages.push_back(std::make_unique<kel::canvas::Image>(GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)));
    attach(*m_pages.back());
    m_inPage = true;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_inPage)
        return 0;
    closePage();
    return 1;
}

void CPrinterDC::closePage()
{
    m_inPage = false;
}

std::vector<const kel::canvas::Image*> CPrinterDC::pagePictures() const
{
    std::vector<const kel::canvas::Image*> pictures;
    for (const auto& page : m_pages)
        pictures.push_back(page.get());
    return pictures;
}

int CPrinterDC::EndDoc()
{
    if (!m_open)
        return 0;
    closePage();
    m_open = false;
    if (m_pages.empty())
        return 0;
    return kel::ui::windowBackend().printPages(m_printer, m_document, pagePictures()) ? 1 : 0;
}

int CPrinterDC::AbortDoc()
{
    const bool was = m_open;
    m_open = false;
    m_inPage = false;
    m_pages.clear();
    return was ? 1 : 0;
}

bool CPrinterDC::previewDoc(CWnd* parent)
{
    if (!m_open)
        return false;
    closePage();
    m_open = false;
    return !m_pages.empty() && kel::ui::windowBackend().previewPages(m_printer, m_document, pagePictures(), parent);
}

int CPrinterDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return printerPixels(m_printer.pageWidthMm, m_printer.dotsPerInch);
    case VERTRES:
    case PHYSICALHEIGHT: return printerPixels(m_printer.pageHeightMm, m_printer.dotsPerInch);
    case LOGPIXELSX:
    case LOGPIXELSY: return m_printer.dotsPerInch;
    case HORZSIZE: return static_cast<int>(std::lround(m_printer.pageWidthMm));
    case VERTSIZE: return static_cast<int>(std::lround(m_printer.pageHeightMm));
    default: return 0;
    }
}

CPrintDialog::CPrintDialog(bool printSetupOnly, DWORD flags, CWnd* parent)
    : m_setupOnly(printSetupOnly), m_parent(parent)
{
    m_pd.Flags = flags | (printSetupOnly ? static_cast<DWORD>(PD_PRINTSETUP) : 0u);
}

CPrintDialog::~CPrintDialog() = default;

int CPrintDialog::DoModal()
{
    kel::ui::PrintRequest request;
    request.setupOnly = m_setupOnly;
    request.fromPage = m_pd.nFromPage;
    request.toPage = m_pd.nToPage;
    request.minPage = m_pd.nMinPage;
    request.maxPage = m_pd.nMaxPage;
    request.parent = m_parent;
    m_dc.reset();
    m_choice = kel::ui::windowBackend().choosePrinter(request);
    if (!m_choice)
        return IDCANCEL;
    // The range stays within the pages offered.
    const int low = std::min(m_pd.nMinPage, m_pd.nMaxPage), high = std::max(m_pd.nMinPage, m_pd.nMaxPage);
    m_pd.nFromPage = std::clamp(m_choice->fromPage, low, high);
    m_pd.nToPage = std::clamp(m_choice->toPage, m_pd.nFromPage, high);
    m_pd.nCopies = std::max(1, m_choice->copies);
    if (m_pd.Flags & PD_RETURNDC)
        m_dc = std::make_unique<CPrinterDC>(*m_choice);
    return IDOK;
}
