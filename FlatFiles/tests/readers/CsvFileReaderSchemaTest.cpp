#include "readers/CsvFileReader.h"

#include "objects/KelSchema.h"

#include "FlatFileTestSupport.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

using flatfiles::test::sharedData;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

KelSchema schemaOf(std::initializer_list<const char*> names)
{
    KelSchema schema;
    for (const char* name : names)
        schema.addField(name, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    return schema;
}

std::vector<std::string> namesOf(const KelSchema& schema)
{
    std::vector<std::string> names;
    schema.getNames(&names, 0);
    return names;
}

TEST(CsvHeader, SplitsAtTheDelimiterThenAtSemicolons)
{
    TempDir dir;
    writeFile(dir / "a.csv", "HoleID;From;To;Au\r\n1;2;3;4\r\n");
    writeFile(dir / "b.CSV", "\xEF\xBB\xBF Hole , Cu % ,\tAu g/t\n");
    writeFile(dir / "c.txt", "a,b\n");
    EXPECT_EQ(CsvFileReader::readHeaderCaptions(dir / "a.csv", ","),
              (std::vector<std::string>{"HoleID", "From", "To", "Au"}));
    EXPECT_EQ(CsvFileReader::readHeaderCaptions(dir / "a.csv", "\t"),
              (std::vector<std::string>{"HoleID;From;To;Au"}));
    EXPECT_EQ(CsvFileReader::readHeaderCaptions(dir / "b.CSV", ","),
              (std::vector<std::string>{"Hole", "Cu %", "Au g/t"}));
    EXPECT_TRUE(CsvFileReader::readHeaderCaptions(dir / "c.txt", ",").empty());
    EXPECT_TRUE(CsvFileReader::readHeaderCaptions(dir / "none.csv", ",").empty());
    EXPECT_TRUE(CsvFileReader::readHeaderCaptions("", ",").empty());
}

TEST(CsvHeader, RealFileHeader)
{
    EXPECT_EQ(CsvFileReader::readHeaderCaptions(sharedData("drillholes/copper_creek/lithology.csv"), ","),
              (std::vector<std::string>{"hole_ID", "depth_from", "to_depth", "rock unit", "rock code",
                                        "rock class"}));
}

struct CandidateCase {
    const char* name;
    std::vector<std::string> captions;
    std::vector<const char*> schema;
    std::vector<std::string> candidates;
};

class Candidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidates, LeaveOutIdentifiersDepthsAndKnownFields)
{
    EXPECT_EQ(CsvFileReader::getSchemaCandidates(GetParam().captions, schemaOf({})),
              CsvFileReader::getSchemaCandidates(GetParam().captions, KelSchema()));
    KelSchema schema;
    for (const char* name : GetParam().schema)
        schema.addField(name, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    EXPECT_EQ(CsvFileReader::getSchemaCandidates(GetParam().captions, schema), GetParam().candidates);
}

INSTANTIATE_TEST_SUITE_P(Headers, Candidates, ::testing::Values(
    CandidateCase{"Plain", {"HoleID", "From", "To", "Au"}, {}, {"holeid", "au"}},
    CandidateCase{"KnownField", {"HoleID", "From", "To", "Au"}, {"au"}, {"holeid"}},
    CandidateCase{"CaseMatters", {"Au"}, {"Au"}, {"au"}},
    CandidateCase{"OnlyIdentifiersAndDepths",
                  {"Hole Name", "FROM", "to", "BHID", "Sample Number", "Length", "holename",
                   "FromDepth", "ToDepth", "SampleNumber", ""},
                  {}, {}},
    CandidateCase{"Normalized", {"Cu %", "Au g/t", "Cu_%"}, {}, {"cu_pct", "au_gt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvHeader, AddsTheChosenTypes)
{
    KelSchema schema;
    EXPECT_TRUE(CsvFileReader::addSchemaCandidate(&schema, "Cu grade", 0));
    EXPECT_TRUE(CsvFileReader::addSchemaCandidate(&schema, "count", 1));
    EXPECT_TRUE(CsvFileReader::addSchemaCandidate(&schema, "rock", 2));
    EXPECT_FALSE(CsvFileReader::addSchemaCandidate(&schema, "ROCK", 2));    // exists
    EXPECT_FALSE(CsvFileReader::addSchemaCandidate(&schema, "1st", 0));     // not a valid name
    EXPECT_FALSE(CsvFileReader::addSchemaCandidate(&schema, "other", 3));   // no such type
    ASSERT_EQ(namesOf(schema), (std::vector<std::string>{"Cu_grade", "count", "rock"}));

    const KelSchema::field grade = schema.getField(0);
    EXPECT_TRUE(grade.defaultValue.isDouble());
    EXPECT_EQ(grade.defaultValue.getNumber(), 0.0);
    EXPECT_EQ(grade.missingValue, -1.0);
    EXPECT_EQ(grade.nbDecimals, 2);
    EXPECT_EQ(grade.width, 6);
    EXPECT_TRUE(grade.isModifiable);
    EXPECT_TRUE(grade.isRemovable);
    EXPECT_FALSE(grade.isCalculated);
    EXPECT_FALSE(grade.useCapping);
    EXPECT_TRUE(schema.getField(1).defaultValue.isLong());
    const KelSchema::field rock = schema.getField(2);
    EXPECT_TRUE(rock.defaultValue.isString());
    EXPECT_EQ(rock.textSize, 30);
    EXPECT_FALSE(rock.isDate);
}

TEST(CsvSchemaUpdate, AddsEveryNewColumnAsADouble)
{
    TempDir dir;
    writeFile(dir / "blocks.csv", "X,y,Z,Cu %,au\n1,2,3,4,5\n");
    KelSchema reference = schemaOf({"x", "Y", "z"});
    KelSchema target = schemaOf({"Au"});
    CsvFileReader::updateSchemaFromFlatFile(dir / "blocks.csv", reference, &target, ",", false);
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"Au", "Cu__"}));  // au is refused: it exists
    const KelSchema::field added = target.getField(1);
    EXPECT_TRUE(added.defaultValue.isDouble());
    EXPECT_EQ(added.missingValue, -1.0);
    EXPECT_EQ(added.nbDecimals, 2);
    EXPECT_EQ(added.width, 6);

    KelSchema one = schemaOf({"x"});
    CsvFileReader::updateSchemaFromFlatFile(dir / "blocks.csv", &one, ",", false);
    EXPECT_EQ(namesOf(one), (std::vector<std::string>{"x", "y", "Z", "Cu__", "au"}));
}

TEST(CsvSchemaUpdate, RealLithologyHeader)
{
    KelSchema schema = schemaOf({"hole_ID", "depth_from"});
    CsvFileReader::updateSchemaFromFlatFile(sharedData("drillholes/copper_creek/lithology.csv"), &schema,
                                            ",", false);
    EXPECT_EQ(namesOf(schema), (std::vector<std::string>{"hole_ID", "depth_from", "to_depth",
                                                         "rock_unit", "rock_code", "rock_class"}));
}

TEST(CsvSchemaUpdate, IgnoresSingleColumnsAndOtherExtensions)
{
    TempDir dir;
    writeFile(dir / "one.csv", "NewColumn\n1\n");
    writeFile(dir / "upper.CSV", "a,b\n");
    KelSchema schema = schemaOf({"x"});
    CsvFileReader::updateSchemaFromFlatFile(dir / "one.csv", &schema, ",", false);
    CsvFileReader::updateSchemaFromFlatFile(dir / "upper.CSV", &schema, ",", false);
    CsvFileReader::updateSchemaFromFlatFile("csv", &schema, ",", false);
    EXPECT_EQ(namesOf(schema), (std::vector<std::string>{"x"}));
}

TEST(CsvSchemaUpdate, UnreadableFileIsReported)
{
    TempDir dir;
    KelSchema schema = schemaOf({"x"});
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("Could not read file schema", kel::ui::ReplyOk);
    CsvFileReader::updateSchemaFromFlatFile(dir / "missing.csv", &schema, ",", false);
    EXPECT_EQ(schema.size(), 1);
}

} // namespace
