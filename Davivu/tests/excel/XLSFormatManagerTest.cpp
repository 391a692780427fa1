#include "excel/XLSFormatManager.h"

#include "excel/BasicExcel.h"

#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ExcelFormat;
using YExcel::BasicExcel;

namespace {

class NewWorkbook : public ::testing::Test {
protected:
    void SetUp() override { xls.New(1); }
    BasicExcel xls;
};

} // namespace

TEST_F(NewWorkbook, DefaultFontIsTheFirstFont)
{
    XLSFormatManager manager(xls);
    EXPECT_EQ(manager.get_font_idx(ExcelFont()), 0);
    EXPECT_EQ(xls.workbook.fonts.size(), 1u);
}

TEST_F(NewWorkbook, FontIndicesSkipFour)
{
    XLSFormatManager manager(xls);
    const int expected[] = {1, 2, 3, 5, 6};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(manager.get_font_idx(ExcelFont().set_height(220 + 20 * i)), expected[i]) << i;
    EXPECT_EQ(xls.workbook.fonts.size(), 6u);
    EXPECT_EQ(manager.get_font_idx(ExcelFont().set_height(300)), 6);
    EXPECT_EQ(xls.workbook.fonts[5].height, 300);

    CellFormat format(manager, ExcelFont().set_height(300));
    EXPECT_EQ(format.get_font_idx(), 6);
    EXPECT_EQ(format.get_font().height, 300);
}

TEST_F(NewWorkbook, FontsMatchByNameAndEveryValue)
{
    XLSFormatManager manager(xls);
    const int bold = manager.get_font_idx(ExcelFont().set_weight(700));
    const int italic = manager.get_font_idx(ExcelFont().set_italic(true));
    const int named = manager.get_font_idx(ExcelFont().set_font_name(u"arial"));
    const int underlined = manager.get_font_idx(ExcelFont().set_underline_type(1));
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(italic, 2);
    EXPECT_EQ(named, 3);
    EXPECT_EQ(underlined, 5);
    EXPECT_EQ(xls.workbook.fonts[2].options, 2);
    EXPECT_EQ(manager.get_font_idx(ExcelFont().set_italic(true).set_italic(false)), 0);
    ExcelFont fromRecord(xls.workbook.fonts[1]);
    EXPECT_EQ(fromRecord.weight, 700);
    EXPECT_TRUE(fromRecord.matches(xls.workbook.fonts[1]));
}

TEST_F(NewWorkbook, BuiltInFormatsNeedNoRecord)
{
    XLSFormatManager manager(xls);
    EXPECT_EQ(manager.get_format_idx(u"0"), 1);
    EXPECT_EQ(manager.get_format_idx(u"@"), 49);
    EXPECT_EQ(manager.get_format_idx(u"\"$\"#,##0_);(\"$\"#,##0)"), 5);
    EXPECT_TRUE(xls.workbook.formats.empty());
}

TEST_F(NewWorkbook, NewFormatsCountFrom164)
{
    {
        XLSFormatManager manager(xls);
        EXPECT_EQ(manager.get_format_idx(u"0.000"), 164);
        EXPECT_EQ(manager.get_format_idx(u"0.000"), 164);
        ASSERT_EQ(xls.workbook.formats.size(), 1u);
        EXPECT_EQ(xls.workbook.formats[0].index, 164);
    }
    XLSFormatManager later(xls);
    EXPECT_EQ(later.get_format_idx(u"0.000"), 164);
    EXPECT_EQ(later.get_format_idx(u"0.0000"), 165);

    CellFormat format(later);
    format.set_format_string("0.0000");
    EXPECT_EQ(format.get_fmt_idx(), 165);
    EXPECT_EQ(format.get_format_string(), u"0.0000");
}

TEST_F(NewWorkbook, FormatsFollowTheHighestIndexOfTheWorkbook)
{
    auto& record = xls.workbook.formats.emplace_back();
    record.index = 200;
    record.formatString = "0.0";
    XLSFormatManager manager(xls);
    EXPECT_EQ(manager.get_format_idx(u"0.0"), 200);
    EXPECT_EQ(manager.get_format_idx(u"#"), 201);

    CellFormat unknown(manager);
    unknown.set_format_string(u"0.0");
    EXPECT_EQ(unknown.get_format_string(), u"0.0");
    YExcel::Workbook::XF xf;
    xf.formatIndex = 30;
    EXPECT_EQ(CellFormat(manager, xf, 0).get_format_string(), u"General");
}

TEST_F(NewWorkbook, EqualFormatsShareOneXf)
{
    XLSFormatManager manager(xls);
    CellFormat format(manager);
    format.set_rotation(char(180)).set_borderlines(0x00FF0000).set_alignment(2);
    const int first = format.get_xf_idx();
    EXPECT_EQ(first, 21);
    EXPECT_EQ(xls.workbook.XFs[21].protectionType, 0x0078);
    format.flush();
    EXPECT_EQ(format.get_xf_idx(), first);

    CellFormat same(manager);
    same.set_alignment(2).set_rotation(char(180)).set_borderlines(0x00FF0000);
    EXPECT_EQ(same.get_xf_idx(), first);
    EXPECT_EQ(xls.workbook.XFs.size(), 22u);

    // Equal to the default XF in its eight fields: no new record.
    CellFormat plain(manager);
    plain.set_alignment(0x20);
    EXPECT_EQ(plain.get_xf_idx(), 0);
}

TEST_F(NewWorkbook, BorderAndWrapBitsLandInTheirFields)
{
    XLSFormatManager manager(xls);
    CellFormat format(manager);
    format.set_color1(0x1234);
    format.set_borderlines(EXCEL_LS_THIN, EXCEL_LS_MEDIUM, EXCEL_LS_NO_LINE, EXCEL_LS_THICK, 8, 10);
    EXPECT_EQ(uint32_t(format.get_borderlines()), 0x05085021u);
    EXPECT_EQ(format.get_color1(), 0x1234u);

    format.set_borderlines(EXCEL_LS_THIN, EXCEL_LS_THIN, EXCEL_LS_THIN, EXCEL_LS_THIN, 1, 2, 3, 4,
                           EXCEL_LS_NO_LINE, COLOR1_PAT_SOLID);
    EXPECT_EQ(format.get_color1(), 3u | (4u << 7) | 0x04000000u);

    EXPECT_FALSE(format.is_wrapping());
    format.set_wrapping(true);
    EXPECT_EQ(uint8_t(format.get_alignment()), 0x28);
    EXPECT_TRUE(format.is_wrapping());
    format.set_wrapping(false);
    EXPECT_EQ(uint8_t(format.get_alignment()), 0x20);

    format.set_background(5 | (65 << 7), COLOR1_PAT_SOLID);
    EXPECT_EQ(format.get_color2(), 5 | (65 << 7));
}

TEST_F(NewWorkbook, CellTakesTheXfOfItsFormat)
{
    XLSFormatManager manager(xls);
    const CellFormat format(manager, ExcelFont().set_weight(700));
    YExcel::BasicExcelCell* cell = xls.GetWorksheet(0)->Cell(1, 1);
    cell->SetFormat(format);
    EXPECT_EQ(cell->GetXFormatIdx(), 21);
    EXPECT_EQ(format.get_xf_idx(), 21);

    CellFormat fromCell(manager, cell);
    EXPECT_EQ(fromCell.get_xf_idx(), 21);
    EXPECT_EQ(fromCell.get_font_idx(), 1);
    EXPECT_EQ(fromCell.get_font().weight, 700);
}

TEST_F(NewWorkbook, SavedFileResolvesTheIndices)
{
    excel_test::TempDir dir;
    const std::string path = dir / "formats.xls";
    {
        XLSFormatManager manager(xls);
        CellFormat format(manager, ExcelFont().set_weight(700).set_height(260));
        format.set_format_string(u"0.00000").set_alignment(3);
        YExcel::BasicExcelCell* cell = xls.GetWorksheet(0)->Cell(0, 0);
        cell->Set(2.5);
        cell->SetFormat(format);
        ASSERT_TRUE(xls.SaveAs(path.c_str()));
        xls.Close();
    }
    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    XLSFormatManager manager(back);
    CellFormat format(manager, back.GetWorksheet(0)->Cell(0, 0));
    EXPECT_EQ(format.get_format_string(), u"0.00000");
    EXPECT_EQ(format.get_font().weight, 700);
    EXPECT_EQ(format.get_font().height, 260);
    EXPECT_EQ(format.get_alignment(), 3);
    EXPECT_EQ(manager.get_format_idx(u"0.00000"), format.get_fmt_idx());
}
