#include "templates/KelUserFlatFile.h"

#include "TemplateTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace templates::test;

namespace {

// A template with every setting away from its new value, two members and one output column.
KelUserFlatFile filledTemplate()
{
    KelUserFlatFile kuff;
    kuff.setFormat(3, 12, 8, 16, 1);
    kuff.setMembers(std::vector<std::string>{"Hole", "Cu"}, {1, 3}, {-1.0, -99.5});
    kuff.setFullPath("/data/assays.csv");
    kuff.setFileType(5);
    kuff.loadtype = 1;
    kuff.header = true;
    kuff.firstLineContainsHeader = false;
    kuff.delimiter = ';';
    kuff.tableName = "Sheet 1";
    kuff.tableType = 1;
    kuff.columnsNamesPeers = {"hole_ID", "Cu_pct"};
    kuff.perm = {1, -1};
    kuff.setOutputColumns({"Cu"}, {3}, {2}, {12}, {1});
    return kuff;
}

void expectSameTemplate(const KelUserFlatFile& read, const KelUserFlatFile& written)
{
    EXPECT_EQ(read.filename, written.filename);
    EXPECT_EQ(read.filepath, written.filepath);
    EXPECT_EQ(read.filetype, written.filetype);
    EXPECT_EQ(formatOf(read), formatOf(written));
    EXPECT_EQ(read.loadtype, written.loadtype);
    EXPECT_EQ(read.header, written.header);
    EXPECT_EQ(read.firstLineContainsHeader, written.firstLineContainsHeader);
    EXPECT_EQ(read.delimiter, written.delimiter);
    EXPECT_EQ(read.tableName, written.tableName);
    EXPECT_EQ(read.tableType, written.tableType);
    EXPECT_EQ(read.columnsNames, written.columnsNames);
    EXPECT_EQ(read.columnsNamesPeers, written.columnsNamesPeers);
    EXPECT_EQ(read.defaultValues, written.defaultValues);
    EXPECT_EQ(read.columnsTypes, written.columnsTypes);
    EXPECT_EQ(read.columnsPrecision, written.columnsPrecision);
    EXPECT_EQ(read.columnsLength, written.columnsLength);
    EXPECT_EQ(read.columnsPosition, written.columnsPosition);
    EXPECT_EQ(read.perm, written.perm);
    EXPECT_EQ(read.fieldsNames, written.fieldsNames);
    EXPECT_EQ(read.fieldsTypes, written.fieldsTypes);
    EXPECT_EQ(read.fieldsPrecision, written.fieldsPrecision);
    EXPECT_EQ(read.fieldsLength, written.fieldsLength);
    EXPECT_EQ(read.fieldsPosition, written.fieldsPosition);
}

class TemplateStreamModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(TemplateStreamModes, EverySettingAndTableComesBack)
{
    KelUserFlatFile written = filledTemplate();
    written.setSerialMode(GetParam());
    const std::string text = written.getStream();
    KelUserFlatFile read;
    read.setSerialMode(GetParam());
    EXPECT_TRUE(read.setStream(text));
    expectSameTemplate(read, written);
}

INSTANTIATE_TEST_SUITE_P(Modes, TemplateStreamModes, ::testing::Values(0, 1, 2));

TEST(UserFlatFileTemplateStream, FileTypeIsStoredPlusOneHundredWithVersionAndFormats)
{
    KelUserFlatFile kuff = filledTemplate();
    kuff.setFileType(2);
    const std::string xml = xmlOf(kuff);
    EXPECT_EQ(elementText(xml, "filetype"), "102");
    EXPECT_DOUBLE_EQ(std::stod(elementText(xml, "version")), 1.0);
    EXPECT_EQ(elementText(xml, "numberOfStringChar"), "16");
    EXPECT_EQ(elementText(xml, "perm_0"), "1");
    EXPECT_EQ(elementText(xml, "columnsNamesPeers_1"), "Cu_pct");
    EXPECT_EQ(elementText(xml, "fieldsLength_0"), "12");
    // The keys in their order.
    const std::vector<std::string> order{"filename", "filepath", "filetype", "version", "numberOfFloatDecimal",
                                         "numberOfFloatDigit", "numberOfIntegerDigit", "numberOfStringChar",
                                         "numberOfSeparator", "loadtype", "header", "delimiter", "tableName",
                                         "tableType", "size", "nbFields", "ColumnInputFormat",
                                         "ColumnOutputFormat", "/KelUserFlatFile", "firstLineContainsHeader"};
    size_t at = 0;
    for (const std::string& key : order) {
        const size_t found = xml.find("<" + key + ">", at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
        at = found;
    }
}

struct OldShapeCase {
    const char* name;
    std::string fileType;
    std::string version;      // empty: no version element
    bool withFormats;
    std::vector<int32_t> expectedFormat;
};

class OldTemplateStreams : public ::testing::TestWithParam<OldShapeCase> {};

TEST_P(OldTemplateStreams, ReadTheThreeShapesOfTheStart)
{
    KelUserFlatFile source = filledTemplate();
    source.setFileType(2);
    std::string xml = xmlOf(source);
    xml = withElement(xml, "filetype", GetParam().fileType);
    if (GetParam().version.empty())
        xml = withoutElement(xml, "version");
    else
        xml = withElement(xml, "version", GetParam().version);
    if (!GetParam().withFormats)
        for (const char* name : {"numberOfFloatDecimal", "numberOfFloatDigit", "numberOfIntegerDigit",
                                 "numberOfStringChar", "numberOfSeparator"})
            xml = withoutElement(xml, name);
    KelUserFlatFile read;
    read.setFormat(7, 7, 7, 7, 7);
    read.setSerialMode(2);
    EXPECT_TRUE(read.setStream(xml));
    EXPECT_EQ(read.getFileType(), 2);
    EXPECT_EQ(formatOf(read), GetParam().expectedFormat);
    EXPECT_EQ(read.columnsNames, source.columnsNames);
    EXPECT_EQ(read.tableName, "Sheet 1");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OldTemplateStreams,
    ::testing::Values(OldShapeCase{"OldestTypeWithoutVersion", "2", "", false, {7, 7, 7, 7, 7}},
                      OldShapeCase{"VersionZeroWithoutFormats", "102", "0.0", false, {7, 7, 7, 7, 7}},
                      OldShapeCase{"VersionOneWithFormats", "102", "1.0", true, {3, 12, 8, 16, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredDelimiterCase {
    const char* name;
    char delimiter;
    std::string stored;
    char readBack;
};

class TemplateDelimiters : public ::testing::TestWithParam<StoredDelimiterCase> {};

TEST_P(TemplateDelimiters, AreStoredAsOneCodedCharacter)
{
    KelUserFlatFile kuff;
    kuff.delimiter = GetParam().delimiter;
    const std::string xml = xmlOf(kuff);
    EXPECT_EQ(elementText(xml, "delimiter"), GetParam().stored);
    EXPECT_EQ(kuff.delimiter, GetParam().readBack) << "writing leaves the template so";
    KelUserFlatFile read;
    read.setSerialMode(2);
    ASSERT_TRUE(read.setStream(xml));
    EXPECT_EQ(read.delimiter, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TemplateDelimiters,
    ::testing::Values(StoredDelimiterCase{"Tab", '\t', "T", '\t'}, StoredDelimiterCase{"Blank", ' ', "S", ' '},
                      StoredDelimiterCase{"Semicolon", ';', ";", ';'}, StoredDelimiterCase{"CarriageReturn", '\r', ",", ','},
                      StoredDelimiterCase{"LetterTComesBackAsTab", 'T', "T", '\t'},
                      StoredDelimiterCase{"LetterSComesBackAsBlank", 'S', "S", ' '}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserFlatFileTemplateStream, EmptyTemplateWritesZeroCountsAndNoColumnBlocks)
{
    KelUserFlatFile kuff;
    const std::string xml = xmlOf(kuff);
    EXPECT_EQ(elementText(xml, "size"), "0");
    EXPECT_EQ(elementText(xml, "nbFields"), "0");
    EXPECT_EQ(xml.find("ColumnInputFormat"), std::string::npos);
    EXPECT_EQ(xml.find("ColumnOutputFormat"), std::string::npos);
}

class AbsurdCounts : public ::testing::TestWithParam<std::string> {};

TEST_P(AbsurdCounts, GiveATemplateWithoutMembers)
{
    KelUserFlatFile source;
    std::string xml = withElement(xmlOf(source), "size", GetParam());
    KelUserFlatFile read;
    setThree(read);
    read.setSerialMode(2);
    read.setStream(xml);
    EXPECT_EQ(read.size, 0);
    EXPECT_TRUE(read.columnsNames.empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, AbsurdCounts, ::testing::Values("1000", "-1", "2147483647"));

TEST(UserFlatFileTemplateStream, FlagAfterTheFooterAndKeptWhenAbsent)
{
    KelUserFlatFile kuff;
    kuff.firstLineContainsHeader = false;
    const std::string xml = xmlOf(kuff);
    const size_t footer = xml.find("</KelUserFlatFile>");
    ASSERT_NE(footer, std::string::npos);
    EXPECT_GT(xml.find("<firstLineContainsHeader>"), footer);

    const std::string older = withoutElement(xml, "firstLineContainsHeader");
    KelUserFlatFile read;
    read.setSerialMode(2);
    read.setStream(older);
    EXPECT_TRUE(read.firstLineContainsHeader);

    for (int32_t mode : {0, 1}) {
        // In the sized modes the flag is read while the block has bytes left.
        KelUserFlatFile flagged;
        flagged.firstLineContainsHeader = false;
        flagged.setSerialMode(mode);
        KelUserFlatFile back;
        back.setSerialMode(mode);
        ASSERT_TRUE(back.setStream(flagged.getStream()));
        EXPECT_FALSE(back.firstLineContainsHeader) << mode;
    }
}

TEST(UserFlatFileTemplateStream, DamagedStreamKeepsWhatWasRead)
{
    KelUserFlatFile source = filledTemplate();
    std::string xml = xmlOf(source);
    xml = xml.substr(0, xml.find("<ColumnInputFormat>"));
    KelUserFlatFile read;
    read.setSerialMode(2);
    EXPECT_FALSE(read.setStream(xml));
    EXPECT_EQ(read.filename, "assays.csv");
    EXPECT_EQ(read.tableName, "Sheet 1");
}

} // namespace
