#include "readers/CsvFileReader.h"

#include "objects/KelSchema.h"

#include "FlatFileTestSupport.h"
#include "SheetDriving.h"

#include "kelui/HtmlView.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

using flatfiles::test::forgetSheets;
using kel::ui::HtmlElement;
using kel::ui::HtmlView;
using flatfiles::test::projectData;
using flatfiles::test::SheetDriver;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

KelSchema schemaOf(const std::vector<const char*>& names)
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
    EXPECT_EQ(CsvFileReader::readHeaderCaptions(projectData("drillholes/copper_creek/lithology.csv"), ","),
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
    CsvFileReader::updateSchemaFromFlatFile(projectData("drillholes/copper_creek/lithology.csv"), &schema,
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

class CsvSchemaSheet : public ::testing::Test {
protected:
    void SetUp() override { forgetSheets(); }
    void TearDown() override { forgetSheets(); }
    kel::ui::test::ScriptedWindows windows;
    TempDir dir;
};

TEST_F(CsvSchemaSheet, OffersTheNewColumnsWithTypeAndName)
{
    writeFile(dir / "assays.csv", "HoleID;From;To;Au (ppm);Cu %\n1;0;1;2;3\n");
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        EXPECT_EQ(window.GetWindowText(), "Add Variable");
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 500);
        EXPECT_EQ(rect.Height(), 800);
        EXPECT_EQ(user.sections(), (std::vector<std::string>{"Variables", "Type", "Name"}));
        EXPECT_EQ(user.rows("Variables"), (std::vector<std::string>{"holeid", "au__ppm_", "cu_pct"}));
        EXPECT_EQ(user.rows("Type"),
                  (std::vector<std::string>{"holeid_Type", "au__ppm__Type", "cu_pct_Type"}));
        EXPECT_EQ(user.rows("Name"),
                  (std::vector<std::string>{"holeid_Name", "au__ppm__Name", "cu_pct_Name"}));
        EXPECT_EQ(user.item("cu_pct_Type")->caption, "cu_pct");
        EXPECT_EQ(user.item("cu_pct_Type")->options, (std::vector<std::string>{"Double", "Long", "String"}));
        EXPECT_EQ(user.item("cu_pct_Type")->intValue, 0);
        EXPECT_EQ(user.item("cu_pct_Name")->text, "cu_pct");
        // Type and name are enabled only while the box is ticked.
        EXPECT_EQ(user.enabledRows(), (std::vector<std::string>{"holeid", "au__ppm_", "cu_pct"}));
        user.tick("au__ppm_");
        user.tick("cu_pct");
        EXPECT_EQ(user.enabledRows(), (std::vector<std::string>{"holeid", "au__ppm_", "cu_pct", "au__ppm__Type",
                                                                "cu_pct_Type", "au__ppm__Name", "cu_pct_Name"}));
        user.choose("au__ppm__Type", 1);
        user.type("au__ppm__Name", "Au ppm");
        user.choose("cu_pct_Type", 2);
        user.ok();
    });
    KelSchema schema = CsvFileReader::getSchemaFromFlatFile(dir / "assays.csv", ",", schemaOf({"depth"}));
    ASSERT_EQ(namesOf(schema), (std::vector<std::string>{"depth", "Au_ppm", "cu_pct"}));
    const KelSchema::field gold = schema.getField(1);
    EXPECT_TRUE(gold.defaultValue.isLong());
    EXPECT_EQ(gold.missingValue, -1.0);
    EXPECT_EQ(gold.nbDecimals, 2);
    EXPECT_EQ(gold.width, 6);
    const KelSchema::field copper = schema.getField(2);
    EXPECT_TRUE(copper.defaultValue.isString());
    EXPECT_EQ(copper.textSize, 30);
}

struct OfferCase {
    const char* header;
    std::vector<const char*> schema;
    std::vector<std::string> offered;
};

class CsvSchemaOffer : public CsvSchemaSheet, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(CsvSchemaOffer, TicksEveryOfferedColumnAsADouble)
{
    writeFile(dir / "a.csv", std::string(GetParam().header) + "\n");
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        EXPECT_EQ(user.rows("Variables"), GetParam().offered);
        for (const std::string& name : GetParam().offered)
            user.tick(name);
        user.ok();
    });
    const KelSchema start = schemaOf(GetParam().schema);
    KelSchema schema = CsvFileReader::getSchemaFromFlatFile(dir / "a.csv", ",", start);
    std::vector<std::string> expected = namesOf(start);
    expected.insert(expected.end(), GetParam().offered.begin(), GetParam().offered.end());
    EXPECT_EQ(namesOf(schema), expected);
    for (int32_t i = start.size(); i < schema.size(); ++i) {
        EXPECT_TRUE(schema.getField(i).defaultValue.isDouble());
        EXPECT_EQ(schema.getField(i).missingValue, -1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, CsvSchemaOffer, ::testing::Values(
    OfferCase{"HoleID;From;To;Au", {}, {"holeid", "au"}},
    OfferCase{"HoleID;From;To;Au", {"au"}, {"holeid"}},
    OfferCase{"BHID,FromDepth,ToDepth,Sample Number,Length,Fe2O3 (%),Au g/t", {"Au"},
              {"fe2o3___pct_", "au_gt"}}));

TEST_F(CsvSchemaSheet, ShowsNothingWithoutANewColumn)
{
    // No modal window is expected: one that opens fails the test.
    writeFile(dir / "depths.csv", "Hole Name,From,To,SampleNumber\n");
    writeFile(dir / "known.csv", "au,cu\n");
    KelSchema schema = schemaOf({"au", "cu"});
    for (const char* file : {"depths.csv", "known.csv", "missing.csv"})
        EXPECT_EQ(namesOf(CsvFileReader::getSchemaFromFlatFile(dir / file, ",", schema)),
                  (std::vector<std::string>{"au", "cu"}));
    writeFile(dir / "new.txt", "ag,zn\n");
    EXPECT_EQ(CsvFileReader::getSchemaFromFlatFile(dir / "new.txt", ",", schema).size(), 2);
    EXPECT_EQ(CsvFileReader::getSchema({"", "From", "TO"}, schema).size(), 2);
}

TEST_F(CsvSchemaSheet, CancelAddsNothing)
{
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.tick("ag");
        user.cancel();
    });
    EXPECT_EQ(namesOf(CsvFileReader::getSchema({"Ag", "Zn"}, schemaOf({"au"}))),
              (std::vector<std::string>{"au"}));
}

TEST_F(CsvSchemaSheet, ANameTheSchemaRefusesIsSkipped)
{
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.tick("ag");
        user.tick("zn");
        user.type("ag_Name", "AU");   // exists in another case
        user.type("zn_Name", "Zinc");
        user.ok();
    });
    EXPECT_EQ(namesOf(CsvFileReader::getSchema({"Ag", "Zn"}, schemaOf({"au"}))),
              (std::vector<std::string>{"au", "Zinc"}));
}

std::vector<std::string> checkBoxIds(const HtmlElement& root)
{
    std::vector<std::string> ids;
    for (const HtmlElement& box : root.selectAll("input[type='checkbox']"))
        ids.push_back(box.attribute("id").value_or(""));
    return ids;
}

std::vector<std::string> labelTexts(const HtmlElement& root)
{
    std::vector<std::string> texts;
    for (const HtmlElement& label : root.selectAll("label"))
        if (!label.text().empty())
            texts.push_back(label.text());
    return texts;
}

TEST_F(CsvSchemaSheet, UpdateAsksWhichNewColumnsToAddInTheForm)
{
    writeFile(dir / "blocks.csv", "X,y,Cu %,Au ppm\n1,2,3,4\n");
    KelSchema schema = schemaOf({"x", "Y"});
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        const HtmlElement root = view.root();
        EXPECT_EQ(window.GetWindowText(), "Select New Field");
        EXPECT_EQ(checkBoxIds(root), (std::vector<std::string>{"fieldAdded_Cu %", "fieldAdded_Au ppm"}));
        const std::vector<std::string> labels = labelTexts(root);
        for (const char* caption : {"Cu %", "Au ppm"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), caption), labels.end()) << caption;
        EXPECT_FALSE(root.selectById("fieldAdded_Au ppm").state() & kel::ui::HTML_STATE_CHECKED);
        view.setChecked(root.selectById("fieldAdded_Au ppm"), true);
        view.click(root.selectById("btnOk"));
    });
    CsvFileReader::updateSchemaFromFlatFile(dir / "blocks.csv", &schema, ",", true);
    EXPECT_EQ(namesOf(schema), (std::vector<std::string>{"x", "Y", "Au_ppm"}));
    EXPECT_TRUE(schema.getField(2).defaultValue.isDouble());

    for (const bool close : {false, true}) {
        windows->expectModal([&](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            view.setChecked(view.root().selectById("fieldAdded_Cu %"), true);
            if (close)
                window.SendMessage(WM_CLOSE);
            else
                view.click(view.root().selectById("btnCancel"));
        });
        CsvFileReader::updateSchemaFromFlatFile(dir / "blocks.csv", &schema, ",", true);
        EXPECT_EQ(schema.size(), 3);
    }
}

} // namespace
