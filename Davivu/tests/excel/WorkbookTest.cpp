#include "excel/Workbook.h"

#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using YExcel::LargeString;
using YExcel::Record;
using YExcel::Workbook;
using namespace YExcel::byteorder;

namespace {

template <class R>
std::vector<char> written(R& record)
{
    std::vector<char> out(record.RecordSize());
    EXPECT_EQ(record.Write(out.data()), out.size());
    return out;
}

std::vector<char> dataOf(const std::vector<char>& recordBytes)
{
    return std::vector<char>(recordBytes.begin() + 4, recordBytes.end());
}

Workbook::SharedStringTable tableOf(const std::vector<LargeString>& strings)
{
    Workbook::SharedStringTable sst;
    sst.strings = strings;
    sst.uniqueCount = uint32_t(strings.size());
    sst.totalCount = uint32_t(strings.size());
    return sst;
}

LargeString narrowOf(size_t n, char c)
{
    LargeString s;
    s = std::string(n, c).c_str();
    return s;
}

LargeString wideOf(size_t n, char16_t c)
{
    LargeString s;
    s = std::u16string(n, c).c_str();
    return s;
}

} // namespace

TEST(WorkbookRecords, DefaultsWriteTheirConstructionValues)
{
    Workbook::Style style;
    EXPECT_EQ(dataOf(written(style)), (std::vector<char>{0x00, char(0x80), 0x00, char(0xFF)}));

    Workbook::BoundSheet sheet;
    std::vector<char> expected = {0, 0, 0, 0, 0, 0, 6, 0, 'S', 'h', 'e', 'e', 't', '1'};
    EXPECT_EQ(dataOf(written(sheet)), expected);

    Workbook::Font font;
    std::vector<char> fontData = dataOf(written(font));
    ASSERT_EQ(fontData.size(), 26u);
    EXPECT_EQ(getU16(fontData.data()), 200);
    EXPECT_EQ(getU16(fontData.data() + 4), 0x7FFF);
    EXPECT_EQ(getU16(fontData.data() + 6), 400);
    EXPECT_EQ(fontData[14], 5);
    EXPECT_EQ(fontData[15], 1);
    EXPECT_EQ(std::string(fontData.begin() + 16, fontData.end()), std::string("A\0r\0i\0a\0l\0", 10));

    Workbook::XF xf;
    std::vector<char> xfData = dataOf(written(xf));
    ASSERT_EQ(xfData.size(), 20u);
    EXPECT_EQ(getU16(xfData.data() + 4), 0xFFF5);
    EXPECT_EQ(uint8_t(xfData[6]), 0x20);
    EXPECT_EQ(getU16(xfData.data() + 18), 0x20C0);
}

TEST(WorkbookRecords, RecordsReadBackTheirFields)
{
    Workbook::Font font;
    font.height = 300;
    font.weight = 700;
    font.options = 2;
    font.name = "Courier";
    std::vector<char> bytes = written(font);
    Workbook::Font fontBack;
    ASSERT_EQ(fontBack.Read(bytes.data(), uint32_t(bytes.size())), bytes.size());
    EXPECT_EQ(fontBack.height, 300);
    EXPECT_EQ(fontBack.weight, 700);
    EXPECT_EQ(fontBack.options, 2);
    EXPECT_EQ(*fontBack.name.narrowText, "Courier");

    Workbook::Style named;
    named.xfIndex = 3;
    named.name = u"Heading";
    bytes = written(named);
    Workbook::Style styleBack;
    ASSERT_EQ(styleBack.Read(bytes.data(), uint32_t(bytes.size())), bytes.size());
    EXPECT_FALSE(styleBack.IsBuiltIn());
    EXPECT_EQ(styleBack.name.wideChars.size(), 7u);

    Workbook::XF xf;
    xf.fontIndex = 5;
    xf.borderLines = 0x05085021;
    xf.colour1 = 0x04000000;
    bytes = written(xf);
    Workbook::XF xfBack;
    ASSERT_EQ(xfBack.Read(bytes.data(), uint32_t(bytes.size())), 24u);
    EXPECT_EQ(xfBack.fontIndex, 5);
    EXPECT_EQ(xfBack.borderLines, 0x05085021u);
    EXPECT_EQ(xfBack.colour1, 0x04000000u);
}

TEST(SharedStringTable, SplitsEightBitStringsInsideTheirCharacters)
{
    auto sst = tableOf({narrowOf(8216, 'a'), narrowOf(8216, 'b'), narrowOf(8216, 'c')});
    sst.DataSize();
    // The first string is split at 8224 (8213 characters before it), the second fits the
    // CONTINUE, the third has 1 byte of room and opens a new record.
    ASSERT_GE(sst.continueOffsets.size(), 2u);
    EXPECT_EQ(sst.continueOffsets[0], 8224u);
    EXPECT_EQ(sst.continueOffsets[1], 16447u);

    std::vector<char> out = written(sst);
    auto records = excel_test::walkRecords(out);
    ASSERT_EQ(records.size(), sst.continueOffsets.size() + 1);
    EXPECT_EQ(records[0].id, 0x00FC);
    EXPECT_EQ(records[0].length, 8224u);
    // The continuation of the first string starts with its option byte.
    EXPECT_EQ(records[1].id, Record::kContinueId);
    EXPECT_EQ(out[records[1].offset + 4], 0);
    EXPECT_EQ(out[records[1].offset + 5], 'a');
    // The third string starts the third record with its header, not an option byte.
    EXPECT_EQ(getU16(out.data() + records[2].offset + 4), 8216);
}

TEST(SharedStringTable, SplitsSixteenBitStringsBeforeAWholeCharacter)
{
    // One byte of narrow text puts the second string's first split on an odd count.
    auto sst = tableOf({narrowOf(1, 'x'), wideOf(6000, u'Ω')});
    std::vector<char> out = written(sst);
    auto records = excel_test::walkRecords(out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].length, 8223u);
    EXPECT_EQ(out[records[1].offset + 4], 1);
}

TEST(SharedStringTable, StringFillingARecordOpensNoFurtherContinue)
{
    // The first string ends the SST record exactly; the second opens a CONTINUE and is
    // split inside it.
    auto sst = tableOf({narrowOf(8213, 'a'), narrowOf(8223 + 100, 'b'), narrowOf(5, 'c')});
    std::vector<char> out = written(sst);
    Workbook::SharedStringTable back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), out.size());
    ASSERT_EQ(back.strings.size(), 3u);
    EXPECT_EQ(back.strings[1].narrowChars.size(), 8323u);
    EXPECT_EQ(back.strings[2].narrowChars, std::vector<char>(5, 'c'));

    // The second string: 8110 characters up to 8224, the rest (8223) fills one CONTINUE
    // to its last byte; the third starts the next record with its header.
    auto exact = tableOf({narrowOf(100, 'a'), narrowOf(8110 + 8223, 'b'), narrowOf(4, 'c')});
    exact.DataSize();
    ASSERT_EQ(exact.continueOffsets.size(), 2u);
    EXPECT_EQ(exact.continueOffsets[1], exact.continueOffsets[0] + 8224);
    std::vector<char> bytes = written(exact);
    auto records = excel_test::walkRecords(bytes);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(getU16(bytes.data() + records[2].offset + 4), 4);
}

TEST(SharedStringTable, LongStringsRoundTrip)
{
    std::u16string mixed;
    for (int i = 0; i < 20000; ++i)
        mixed.push_back(char16_t(0x41 + i % 26 + (i % 7 == 0 ? 0x300 : 0)));
    std::vector<LargeString> strings;
    for (int i = 0; i < 50; ++i)
        strings.push_back(narrowOf(size_t(i * 37 % 300), char('a' + i % 26)));
    LargeString big;
    big = mixed.c_str();
    strings.insert(strings.begin() + 10, big);
    strings.insert(strings.begin() + 30, narrowOf(30000, 'z'));
    strings.push_back(wideOf(4111, u'é'));
    auto sst = tableOf(strings);
    sst.totalCount = 99;

    std::vector<char> out = written(sst);
    EXPECT_EQ(out.size(), sst.RecordSize());
    Workbook::SharedStringTable back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), out.size());
    EXPECT_EQ(back.totalCount, 99u);
    ASSERT_EQ(back.strings.size(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.strings[i].IsWide(), strings[i].IsWide());
        EXPECT_EQ(back.strings[i].wideChars, strings[i].wideChars);
        EXPECT_EQ(back.strings[i].narrowChars, strings[i].narrowChars);
    }
}

TEST(SharedStringTable, RefusesCountsItsDataCannotHold)
{
    auto sst = tableOf({narrowOf(3, 'a'), narrowOf(4, 'b')});
    std::vector<char> out = written(sst);
    putU32(out.data() + 8, 3);           // unique count beyond the strings present
    Workbook::SharedStringTable back;
    EXPECT_EQ(back.Read(out.data(), uint32_t(out.size())), 0u);
    putU32(out.data() + 8, 0x7FFFFFFF);   // would ask for billions of strings
    EXPECT_EQ(back.Read(out.data(), uint32_t(out.size())), 0u);
}

TEST(Workbook, WritesOnlyFormatsFromIndex164)
{
    Workbook w;
    w.fonts.resize(1);
    w.formats.resize(2);
    w.formats[0].index = 5;
    w.formats[1].index = 164;
    w.formats[1].formatString = u"0.000";
    std::vector<char> out(w.DataSize());
    ASSERT_EQ(w.Write(out.data()), out.size());
    int formats = 0;
    for (const auto& r : excel_test::walkRecords(out))
        if (r.id == Workbook::Format::kId) {
            ++formats;
            EXPECT_EQ(getU16(out.data() + r.offset + 4), 164);
        }
    EXPECT_EQ(formats, 1);

    Workbook back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), out.size());
    ASSERT_EQ(back.formats.size(), 1u);
    EXPECT_EQ(back.formats[0].formatString.wideChars.size(), 5u);
}

TEST(Workbook, SkipsUnknownRecordsAndWritesNoExtSST)
{
    Workbook w;
    w.fonts.resize(1);
    w.boundSheets.resize(2);
    w.boundSheets[1].name = u"Données";
    std::vector<char> globals(w.DataSize());
    w.Write(globals.data());

    // EXTSST and an unknown record with a CONTINUE put before the EOF.
    std::vector<char> extra = excel_test::rawRecord(0x00FF, std::vector<char>(10, 1));
    excel_test::append(extra, excel_test::rawRecord(0x0042, {1, 2}));
    excel_test::append(extra, excel_test::rawRecord(Record::kContinueId, {3}));
    globals.insert(globals.end() - 4, extra.begin(), extra.end());

    Workbook back;
    ASSERT_EQ(back.Read(globals.data(), uint32_t(globals.size())), globals.size());
    ASSERT_EQ(back.boundSheets.size(), 2u);
    EXPECT_EQ(*back.boundSheets[1].name.wideText, u"Données");
    std::vector<char> again(back.DataSize());
    ASSERT_EQ(back.Write(again.data()), again.size());
    for (const auto& r : excel_test::walkRecords(again)) {
        EXPECT_NE(r.id, 0x00FF);
        EXPECT_NE(r.id, 0x0042);
    }
    EXPECT_EQ(again.size(), globals.size() - extra.size());
}

TEST(Workbook, RefusesGlobalsCutShort)
{
    Workbook w;
    w.fonts.resize(1);
    w.XFs.resize(3);
    w.boundSheets.resize(1);
    std::vector<char> globals(w.DataSize());
    w.Write(globals.data());
    Workbook back;
    for (size_t cut : {size_t(0), size_t(3), size_t(20), globals.size() / 2, globals.size() - 4, globals.size() - 1})
        EXPECT_EQ(Workbook().Read(globals.data(), uint32_t(cut)), 0u) << cut;
    EXPECT_EQ(back.Read(globals.data(), uint32_t(globals.size())), globals.size());
}
