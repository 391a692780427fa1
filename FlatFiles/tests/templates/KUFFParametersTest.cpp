#include "templates/KUFFParameters.h"
#include "templates/KelUserFlatFile.h"

#include "TemplateTesting.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using kel::ui::test::ScriptedMessageBoxes;
using namespace templates::test;

namespace {

// A template that went through the import and export dialogs: a file, peers, an
// output order and its output columns.
KelUserFlatFile chosenTemplate()
{
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.setFullPath("/data/assays.csv");
    kuff.setFileType(2);
    kuff.header = true;
    kuff.loadtype = 1;
    kuff.delimiter = '\t';
    kuff.tableName = "Sheet";
    kuff.columnsNamesPeers = {"hole", "", "cu"};
    kuff.perm = {2, 0, -1};
    kuff.setOutputColumns({"c", "a"}, {3, 1}, {3, 0}, {12, 8}, {1, 13});
    return kuff;
}

TEST(ImportParameters, NewParametersMakeATemplateThatCannotBeOpened)
{
    KUFFParameters parameters;
    EXPECT_EQ(parameters.m_filetype, -1);
    EXPECT_EQ(parameters.m_tablename, "DATA");
    EXPECT_EQ(parameters.getDelimiter(), ',');
    KelUserFlatFile kuff;
    setThree(kuff);
    parameters.applyTo(&kuff);
    EXPECT_EQ(kuff.getFileType(), -1);
    ScriptedMessageBoxes boxes;
    boxes.expect({"Unable to open this file.", kel::ui::ReplyOk, "Error"});
    boxes.expect({"Unable to open this file.", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(kuff.openForReading());
    EXPECT_FALSE(kuff.openForWriting());
}

TEST(ImportParameters, FileTypeZeroAppliesNothing)
{
    KUFFParameters parameters;
    parameters.setFileType(0);
    parameters.setFile("/x/y.csv");
    KelUserFlatFile kuff = chosenTemplate();
    parameters.applyTo(&kuff);
    EXPECT_EQ(kuff.getFullPath(), "/data/assays.csv");
    EXPECT_EQ(kuff.nbFields, 2);
}

TEST(ImportParameters, HeaderFlagsAndLoadType)
{
    KUFFParameters parameters;
    parameters.setFirstLineIsHeader(true);
    EXPECT_TRUE(parameters.firstLineIsHeader());
    EXPECT_TRUE(parameters.getHeader());
    parameters.setHeader(false);
    EXPECT_TRUE(parameters.firstLineIsHeader());
    EXPECT_FALSE(parameters.getHeader());
    parameters.setFirstLineIsHeader(false);
    EXPECT_FALSE(parameters.firstLineIsHeader());
    EXPECT_EQ(parameters.m_loadtype, 0);
}

struct FileCase {
    const char* name;
    std::string path;
    std::string folder;
    std::string file;
    std::string back;
};

class ParameterFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ParameterFiles, SplitAtEitherSeparator)
{
    KUFFParameters parameters;
    parameters.setFile(GetParam().path);
    EXPECT_EQ(parameters.m_filepath, GetParam().folder);
    EXPECT_EQ(parameters.m_filename, GetParam().file);
    EXPECT_EQ(parameters.getFilePath(), GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParameterFiles,
    ::testing::Values(FileCase{"Slash", "/data/holes.csv", "/data", "holes.csv", "/data/holes.csv"},
                      FileCase{"Backslash", "C:\\data\\holes.csv", "C:\\data", "holes.csv", "C:\\data/holes.csv"},
                      FileCase{"NoFolder", "holes.csv", "", "holes.csv", ""},
                      FileCase{"NoName", "/data/", "/data", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportParameters, SetFromThenApplyToRestoresTheChoices)
{
    const KelUserFlatFile chosen = chosenTemplate();
    KUFFParameters parameters;
    parameters.setFrom(&chosen);
    EXPECT_EQ(parameters.getColumnNameMathing(), (std::map<std::string, std::string>{{"a", "hole"}, {"c", "cu"}}));
    EXPECT_EQ(parameters.m_exportOrder, (std::map<std::string, int32_t>{{"a", 2}, {"b", 0}}));
    EXPECT_EQ(parameters.m_exportName, (std::vector<std::string>{"c", "a"}));

    KelUserFlatFile fresh;
    setThree(fresh);
    parameters.applyTo(&fresh);
    EXPECT_EQ(fresh.getFullPath(), chosen.getFullPath());
    EXPECT_EQ(fresh.delimiter, '\t');
    EXPECT_EQ(fresh.tableName, "Sheet");
    EXPECT_TRUE(fresh.header);
    EXPECT_EQ(fresh.loadtype, 1);
    EXPECT_EQ(fresh.columnsNamesPeers, chosen.columnsNamesPeers);
    EXPECT_EQ(fresh.perm, chosen.perm);
    EXPECT_EQ(fresh.nbFields, 2);
    EXPECT_EQ(fresh.fieldsNames, chosen.fieldsNames);
    EXPECT_EQ(fresh.fieldsTypes, chosen.fieldsTypes);
    EXPECT_EQ(fresh.fieldsPrecision, chosen.fieldsPrecision);
    EXPECT_EQ(fresh.fieldsLength, chosen.fieldsLength);
    EXPECT_EQ(fresh.fieldsPosition, chosen.fieldsPosition);
}

TEST(ImportParameters, ApplyLeavesTheTitleFlagAndTableKind)
{
    KUFFParameters parameters;
    parameters.setFileType(6);
    parameters.m_tablename = "Collars";
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.firstLineContainsHeader = false;
    kuff.tableType = 2;
    parameters.applyTo(&kuff);
    EXPECT_EQ(kuff.getFileType(), 6);
    EXPECT_EQ(kuff.tableName, "Collars");
    EXPECT_FALSE(kuff.firstLineContainsHeader);
    EXPECT_EQ(kuff.tableType, 2);
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(kuff.nbFields, 0);
}

TEST(ImportParameters, LaterMemberOfTheSameNameWins)
{
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"x", "x"}, {1, 1}, {0.0, 0.0});
    kuff.columnsNamesPeers = {"first", "second"};
    KUFFParameters parameters;
    parameters.setFrom(&kuff);
    EXPECT_EQ(parameters.getColumnNameMathing().at("x"), "second");
}

class ParameterStreamModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParameterStreamModes, StreamKeepsAllButTheExportOrder)
{
    const KelUserFlatFile chosen = chosenTemplate();
    KUFFParameters written;
    written.setFrom(&chosen);
    written.setSerialMode(GetParam());
    KUFFParameters read;
    read.setSerialMode(GetParam());
    ASSERT_TRUE(read.setStream(written.getStream()));
    EXPECT_EQ(read.m_filename, "assays.csv");
    EXPECT_EQ(read.m_filepath, "/data");
    EXPECT_EQ(read.m_tablename, "Sheet");
    EXPECT_EQ(read.m_filetype, 2);
    EXPECT_EQ(read.m_loadtype, 1);
    EXPECT_TRUE(read.m_header);
    EXPECT_EQ(read.getDelimiter(), '\t');
    EXPECT_EQ(read.m_exportName, written.m_exportName);
    EXPECT_EQ(read.m_exportType, written.m_exportType);
    EXPECT_EQ(read.m_exportPrecision, written.m_exportPrecision);
    EXPECT_EQ(read.m_exportLength, written.m_exportLength);
    EXPECT_EQ(read.m_exportPosition, written.m_exportPosition);
    EXPECT_EQ(read.getColumnNameMathing(), written.getColumnNameMathing());
    EXPECT_TRUE(read.m_exportOrder.empty());

    KelUserFlatFile fresh;
    setThree(fresh);
    read.applyTo(&fresh);
    EXPECT_EQ(fresh.perm, (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(fresh.columnsNamesPeers, chosen.columnsNamesPeers);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParameterStreamModes, ::testing::Values(0, 1, 2));

TEST(ImportParameters, StreamWithADamagedCountFailsWithoutGrowing)
{
    KUFFParameters written;
    written.setSerialMode(2);
    const std::string xml = withElement(written.getStream(), "nbFields", "-5");
    KUFFParameters read;
    read.setSerialMode(2);
    EXPECT_FALSE(read.setStream(xml));
    EXPECT_TRUE(read.m_exportName.empty());
}

TEST(ImportParameters, OlderStreamWithoutTheMatchingLeavesIt)
{
    KUFFParameters written;
    written.setSerialMode(2);
    std::string xml = written.getStream();
    const size_t from = xml.find("<ImportFieldFormat>");
    const size_t to = xml.find("</ImportFieldFormat>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    xml.erase(from, to + std::string("</ImportFieldFormat>").size() - from);
    KUFFParameters read;
    read.setColumnNameMathing({{"m", "col"}});
    read.setSerialMode(2);
    read.setStream(xml);
    EXPECT_EQ(read.getColumnNameMathing(), (std::map<std::string, std::string>{{"m", "col"}}));
}

// ---- The set ----------------------------------------------------------------------------------

std::map<std::string, KUFFParameters> threeTables()
{
    std::map<std::string, KUFFParameters> tables;
    for (const char* name : {"assay", "collar", "survey"}) {
        KUFFParameters parameters;
        parameters.setFile(std::string("/data/") + name + ".csv");
        parameters.setFileType(2);
        tables[name] = parameters;
    }
    return tables;
}

class ParameterSetModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParameterSetModes, EntriesComeBackUnderTheirKeysAndMerge)
{
    KUFFParametersSet written;
    written.set(threeTables());
    written.setSerialMode(GetParam());
    KUFFParametersSet read;
    std::map<std::string, KUFFParameters> before;
    before["lithology"].setFile("/data/litho.csv");
    before["assay"].setFile("/old/assay.csv");
    read.set(before);
    read.setSerialMode(GetParam());
    ASSERT_TRUE(read.setStream(written.getStream()));
    EXPECT_EQ(read.size(), 4);
    const auto got = read.get();
    EXPECT_EQ(got.at("assay").getFilePath(), "/data/assay.csv") << "replaced by key";
    EXPECT_EQ(got.at("survey").getFilePath(), "/data/survey.csv");
    EXPECT_EQ(got.at("lithology").getFilePath(), "/data/litho.csv") << "kept";
}

INSTANTIATE_TEST_SUITE_P(Modes, ParameterSetModes, ::testing::Values(0, 1, 2));

TEST(ImportParameterSet, SizedStreamEndingBeforeTheKeysNumbersTheEntries)
{
    KUFFParametersSet written;
    written.set(threeTables());
    written.setSerialMode(1);
    const std::string full = written.getStream();
    // The same block cut before its keys, with its length line patched to match.
    const size_t firstKey = full.rfind("assay");
    ASSERT_NE(firstKey, std::string::npos);
    std::string body = full.substr(0, firstKey);
    const size_t lengthLine = body.find('\n');
    ASSERT_NE(lengthLine, std::string::npos);
    std::string patched = std::to_string(body.size());
    patched.resize(lengthLine, ' ');
    body.replace(0, lengthLine, patched);
    KUFFParametersSet read;
    read.setSerialMode(1);
    read.setStream(body);
    const auto got = read.get();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.at("0").getFilePath(), "/data/assay.csv");
    EXPECT_EQ(got.at("1").getFilePath(), "/data/collar.csv");
    EXPECT_EQ(got.at("2").getFilePath(), "/data/survey.csv");
}

TEST(ImportParameterSet, MoveLeavesTheSourceEmpty)
{
    KUFFParametersSet source;
    source.set(threeTables());
    KUFFParametersSet target(std::move(source));
    EXPECT_EQ(target.size(), 3);
    EXPECT_EQ(source.size(), 0);
    KUFFParameters parameters;
    parameters.setFile("/a/b.csv");
    KUFFParameters moved(std::move(parameters));
    EXPECT_EQ(moved.getFilePath(), "/a/b.csv");
    EXPECT_TRUE(parameters.m_filename.empty());
}

} // namespace
