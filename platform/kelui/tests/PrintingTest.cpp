#include "kelui/CPrintDialog.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path printTempPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("kelui-print-" + std::to_string(::getpid()) + "-" + name);
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Page objects of a PDF: "/Type /Page" not followed by "s".
int pdfPageCount(const std::string& pdf)
{
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (at + 11 >= pdf.size() || pdf[at + 11] != 's')
            ++pages;
    return pages;
}

kel::ui::PrinterChoice a4File(const std::filesystem::path& file)
{
    kel::ui::PrinterChoice choice;
    choice.file = file.string();
    choice.pageWidthMm = 210;
    choice.pageHeightMm = 297;
    choice.dotsPerInch = 150;
    return choice;
}

} // namespace

TEST(CPrintDialog, ACancelledPrintWindowGivesNoContext)
{
    kel::ui::test::ScriptedWindows windows;
    CPrintDialog dialog(true, PD_PRINTSETUP | PD_RETURNDC);
    dialog.m_pd.nMinPage = dialog.m_pd.nMaxPage = 1;
    windows->expectPrinter(std::nullopt);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
    ASSERT_EQ(windows->printRequests().size(), 1u);
    EXPECT_TRUE(windows->printRequests()[0].setupOnly);
    EXPECT_TRUE(windows->printJobs().empty());
}

TEST(CPrintDialog, APrinterPageHasThePrintersResolutionAndTheDocumentBecomesAPdf)
{
    kel::ui::test::ScriptedWindows windows;
    const auto pdf = printTempPath("graph.pdf");
    auto choice = a4File(pdf);
    choice.fromPage = 3;
    choice.toPage = 9;
    CPrintDialog dialog(true, PD_PRINTSETUP | PD_RETURNDC);
    windows->expectPrinter(choice);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_pd.nFromPage, 1) << "the range stays within the one page offered";
    EXPECT_EQ(dialog.m_pd.nToPage, 1);
    CPrinterDC* dc = dialog.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(dc->IsPrinting());
    struct Cap { int index; int value; };
    for (const Cap& cap : {Cap{HORZRES, 1240}, Cap{VERTRES, 1754}, Cap{LOGPIXELSX, 150}, Cap{LOGPIXELSY, 150}, Cap{HORZSIZE, 210},
                           Cap{VERTSIZE, 297}, Cap{PHYSICALWIDTH, 1240}})
        EXPECT_EQ(dc->GetDeviceCaps(cap.index), cap.value) << cap.index;
    CDC& asDc = *dc;
    EXPECT_EQ(asDc.GetDeviceCaps(HORZRES), 1240) << "painting code asks through CDC";

    ASSERT_GT(dc->StartDoc("variogram Fri Dec 18 01:00:00 2026\n"), 0);
    EXPECT_EQ(dc->StartDoc("again"), 0) << "one document at a time";
    ASSERT_GT(dc->StartPage(), 0);
    dc->FillSolidRect(CRect(0, 0, 1240, 1754), RGB(255, 255, 255));
    dc->FillSolidRect(CRect(100, 100, 300, 200), RGB(200, 30, 30));
    EXPECT_EQ(dc->GetPixel(150, 150), RGB(200, 30, 30)) << "the page is drawn at printer pixels";
    EXPECT_EQ(dc->GetPixel(1239, 1753), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetPixel(1240, 10), CDC::CLR_INVALID);
    ASSERT_GT(dc->EndPage(), 0);
    ASSERT_GT(dc->StartPage(), 0);
    ASSERT_GT(dc->EndPage(), 0);
    ASSERT_GT(dc->EndDoc(), 0);

    ASSERT_EQ(windows->printJobs().size(), 1u);
    const auto& job = windows->printJobs()[0];
    EXPECT_EQ(job.document, "variogram Fri Dec 18 01:00:00 2026\n");
    EXPECT_EQ(job.pages, 2);
    EXPECT_FALSE(job.preview);
    EXPECT_TRUE(job.written);
    const std::string text = fileText(pdf);
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdfPageCount(text), 2);
    EXPECT_NE(text.find("595.27"), std::string::npos) << "A4 is 595.28 x 841.89 points";
    std::filesystem::remove(pdf);
}

TEST(CPrinterDC, DocumentsWithoutPagesOrOutOfOrderCallsPrintNothing)
{
    kel::ui::test::ScriptedWindows windows;
    CPrinterDC dc(a4File(printTempPath("never.pdf")));
    EXPECT_EQ(dc.StartPage(), 0) << "no document";
    EXPECT_EQ(dc.EndPage(), 0);
    EXPECT_EQ(dc.EndDoc(), 0);
    ASSERT_GT(dc.StartDoc("empty"), 0);
    EXPECT_EQ(dc.EndDoc(), 0) << "a document without pages";
    ASSERT_GT(dc.StartDoc("aborted"), 0);
    dc.StartPage();
    dc.EndPage();
    EXPECT_EQ(dc.AbortDoc(), 1);
    EXPECT_EQ(dc.EndDoc(), 0);
    EXPECT_TRUE(windows->printJobs().empty());
    EXPECT_FALSE(std::filesystem::exists(printTempPath("never.pdf")));

    // A file that cannot be written is a failure.
    CPrinterDC lost(a4File(printTempPath("no-such-folder") / "x.pdf"));
    lost.StartDoc("lost");
    lost.StartPage();
    lost.EndPage();
    EXPECT_EQ(lost.EndDoc(), 0);

    // The default printer takes the pages; no file is written.
    kel::ui::PrinterChoice printer;
    printer.printer = "Plotter A0";
    CPrinterDC paper(printer);
    paper.StartDoc("map");
    paper.StartPage();
    paper.EndPage();
    EXPECT_EQ(paper.EndDoc(), 1);
    ASSERT_EQ(windows->printJobs().size(), 2u);
    EXPECT_EQ(windows->printJobs()[1].printer.printer, "Plotter A0");
    EXPECT_FALSE(windows->printJobs()[1].written);
}

TEST(CPrinterDC, APreviewShowsThePagesInsteadOfPrintingThem)
{
    kel::ui::test::ScriptedWindows windows;
    const auto pdf = printTempPath("preview.pdf");
    auto choice = a4File(pdf);
    choice.pageWidthMm = 297;   // landscape
    choice.pageHeightMm = 210;
    choice.dotsPerInch = 72;
    CPrinterDC dc(choice);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 842);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 595);
    EXPECT_FALSE(dc.previewDoc(nullptr)) << "no document";
    dc.StartDoc("3D view");
    for (int page = 0; page < 3; ++page) {
        dc.StartPage();
        dc.EndPage();
    }
    EXPECT_TRUE(dc.previewDoc(nullptr));
    ASSERT_EQ(windows->printJobs().size(), 1u);
    EXPECT_TRUE(windows->printJobs()[0].preview);
    EXPECT_EQ(windows->printJobs()[0].pages, 3);
    EXPECT_EQ(pdfPageCount(fileText(pdf)), 3);
    EXPECT_EQ(dc.EndDoc(), 0) << "the preview ended the document";
    std::filesystem::remove(pdf);
}
