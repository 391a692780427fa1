#include "objects/KelSchema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A field added through the main form with the given default and formula.
bool add(KelSchema& s, const std::string& name, const std::string& formula = "", double missing = -1.0)
{
    return s.addField(name, KelValue(0.0), true, true, !formula.empty(), formula, missing, 2, 6, false, 1.0,
                      30, false);
}

Names names(const KelSchema& s, int32_t kind = 0)
{
    Names out;
    s.getNames(&out, kind);
    return out;
}

// ---- Name rules ----------------------------------------------------------------------

struct NameCase {
    const char* name;
    bool valid;
    const char* normalized;
};

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, ValidateAndNormalize)
{
    EXPECT_EQ(KelSchema::isValidName(GetParam().name), GetParam().valid);
    EXPECT_EQ(KelSchema::normalizeName(GetParam().name), GetParam().normalized);
    EXPECT_TRUE(KelSchema::isValidName(KelSchema::normalizeName(GetParam().name))
                || std::string(GetParam().name).empty());
}

INSTANTIATE_TEST_SUITE_P(Names, NameRules,
                         ::testing::Values(NameCase{"Cu", true, "Cu"}, NameCase{"_au2", true, "_au2"},
                                           NameCase{"2cu", false, "_cu"}, NameCase{"Cu %", false, "Cu__"},
                                           NameCase{"", false, ""}, NameCase{"a-b", false, "a_b"},
                                           NameCase{"t\xc3\xa9", false, "t__"},
                                           NameCase{"_", true, "_"}));

TEST(KelSchemaNames, SecondFieldOfTheSameNameInAnyCaseIsRefused)
{
    KelSchema s;
    ASSERT_TRUE(add(s, "cu"));
    EXPECT_FALSE(add(s, "Cu"));
    EXPECT_FALSE(s.addField("CU", true, true, true, false, "", -1.0, 2, 6));
    EXPECT_EQ(s.size(), 1);
    EXPECT_TRUE(s.exist("CU"));
    EXPECT_EQ(s.getIndex("CU", true), -1);
    EXPECT_EQ(s.getIndex("CU", false), 0);
    EXPECT_FALSE(add(s, "2cu"));
    EXPECT_EQ(s.size(), 1);
}

TEST(KelSchemaNames, ValidateNameGivesTheExactMessages)
{
    KelSchema s;
    add(s, "cu");
    KelSchema::field odd;
    odd.name = "9x";
    ASSERT_TRUE(s.forceAddField(odd));

    std::string message;
    EXPECT_TRUE(s.validateName("au", &message));
    EXPECT_EQ(message, "");

    EXPECT_FALSE(s.validateName("CU", &message));
    EXPECT_EQ(message, "Name \"CU\" already exists.");

    message.clear();
    EXPECT_FALSE(s.validateName("Cu %", &message));
    EXPECT_EQ(message, "Name \"Cu %\" is not valid, use  \"Cu__\" instead.");

    message.clear();
    EXPECT_FALSE(s.validateName("9X", &message));  // both: the second message stands
    EXPECT_EQ(message, "Name \"9X\" is not valid, use  \"_X\" instead.");
}

// ---- Adding fields -------------------------------------------------------------------

TEST(KelSchemaAdd, TextSizeFollowsTheDefaultsType)
{
    KelSchema s;
    ASSERT_TRUE(s.addField("d", KelValue(1.5), true, true, false, "", -1.0, 2, 6, false, 1.0, 80, false));
    ASSERT_TRUE(s.addField("l", KelValue(int32_t{1}), true, true, false, "", -1.0, 2, 6, false, 1.0, 80, false));
    ASSERT_TRUE(s.addField("ll", KelValue(1LL), true, true, false, "", -1.0, 2, 6, false, 1.0, 80, false));
    ASSERT_TRUE(s.addField("s", KelValue("x"), true, true, false, "", -1.0, 2, 6, false, 1.0, 80, false));
    ASSERT_TRUE(s.addField("n", KelValue(), true, true, false, "", -1.0, 2, 6, false, 1.0, 80, false));
    ASSERT_TRUE(s.addField("b", true, true, true, false, "", -1.0, 2, 6));
    ASSERT_TRUE(s.addField("i", int32_t{4}, true, true, false, "", -1.0, 2, 6));
    ASSERT_TRUE(s.addField("big", 4LL, true, true, false, "", -1.0, 2, 6));
    ASSERT_TRUE(s.addField("text", "abc", true, true, false, "", -1.0, 2, 6, 80, true));
    ASSERT_TRUE(s.addField("real", 2.5, true, true, false, "", -9.0, 3, 8, true, 50.0));
    const int32_t expected[] = {30, 30, 30, 80, 80, 255, 30, 30, 80, 30};
    for (int32_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s.getTextSize(i), expected[i]) << s.getName(i);

    EXPECT_TRUE(s.getDefaultValue(5).isBool());
    EXPECT_TRUE(s.getDefaultValue(8).isString());
    EXPECT_EQ(s.getDefaultValue(8).getStringValue(), "abc");
    EXPECT_TRUE(s.getTextSize(8) == 80 && s.getField(8).isDate);
    EXPECT_TRUE(s.useCapping(9));
    EXPECT_EQ(s.getCappingLevel(9), 50.0);
    EXPECT_EQ(s.getNbDecimals(9), 3);
    EXPECT_EQ(s.getWidth(9), 8);
    EXPECT_EQ(s.getMissingValue(9), -9.0);
    EXPECT_EQ(s.getCaption(9), "real");
    EXPECT_FALSE(s.useCapping(5));
    EXPECT_EQ(s.getCappingLevel(5), 1.0);
}

TEST(KelSchemaAdd, SpecialFormsSetTheirFlags)
{
    KelSchema s;
    ASSERT_TRUE(s.addField("calc", KelValue(0.0), true, true, true, "1", -1.0, 2, 6, false, 1.0, 30, false));
    s.addPredefinedField("dip", 0.0, -99.0, true);
    s.addFractionField("frac", "Fraction", 1.0, -2.0);
    ASSERT_TRUE(s.addBlobField("9 blob", true, true));  // invalid names pass here
    EXPECT_FALSE(s.addBlobField("DIP", true, true));
    s.addPredefinedField("bad name", 0.0, -1.0, false);
    s.addFractionField("frac", "Again", 0.0, 0.0);
    ASSERT_EQ(s.size(), 4);

    EXPECT_FALSE(s.isEstimable(0));
    const KelSchema::field dip = s.getField(1);
    EXPECT_TRUE(dip.isPredefined && dip.isCalculated && dip.isEstimable && dip.isRemovable);
    EXPECT_FALSE(dip.isModifiable);
    EXPECT_EQ(dip.missingValue, -99.0);
    const KelSchema::field frac = s.getField(2);
    EXPECT_EQ(frac.caption, "Fraction");
    EXPECT_TRUE(frac.isFraction && frac.isRemovable && !frac.isModifiable && !frac.isCalculated);
    EXPECT_TRUE(s.getIsFractionField(2));
    EXPECT_TRUE(s.isBlob(3));
    EXPECT_TRUE(s.getDefaultValue(3).isString());
    EXPECT_EQ(s.getDefaultValue(3).getStringValue(), "");
}

TEST(KelSchemaAdd, RecordFormsKeepTheRecordAndCheckNames)
{
    KelSchema s;
    KelSchema::field record;
    record.name = "Grade";
    record.caption = "Cu grade";
    record.isEstimable = false;
    record.groupName = "assays";
    ASSERT_TRUE(s.addField(record));
    EXPECT_FALSE(s.addField(record));
    record.name = "2 bad";
    EXPECT_FALSE(s.addField(record));
    EXPECT_TRUE(s.forceAddField(record));
    EXPECT_FALSE(s.forceAddField(record));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.getCaption(0), "Cu grade");
    EXPECT_FALSE(s.isEstimable(0));
    EXPECT_EQ(s.getGroup(0), "assays");
    EXPECT_EQ(s.getField(0).lowerName, "grade");
}

// ---- Lookups and lists ---------------------------------------------------------------

TEST(KelSchemaLookups, DataOnlyPositionsLeaveCalculatedFieldsOut)
{
    KelSchema s;
    add(s, "a");
    add(s, "b", "a*2");
    add(s, "c");
    EXPECT_EQ(s.getIndexByName("c", true), 1);
    EXPECT_EQ(s.getIndexByName("c", false), 2);
    EXPECT_EQ(s.getIndexByName("C", false), -1);
    s.setCaption(0, "same");
    s.setCaption(2, "same");
    EXPECT_EQ(s.getIndexByCaption("same", false), 2);  // the last one
    EXPECT_EQ(s.getIndexesByNames({"a", "b", "x"}, false), (std::vector<int32_t>{0, 1, -1}));
    EXPECT_EQ(s.getIndexesByCaptions({"same", "b"}, true), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(s.sizeWithoutCalculated(), 2);
}

TEST(KelSchemaLookups, NameListsByKind)
{
    KelSchema s;
    add(s, "data");
    add(s, "calc", "data+1");
    s.addPredefinedField("pre", 0.0, -1.0, false);
    s.addPredefinedField("precalc", 0.0, -1.0, true);
    EXPECT_EQ(names(s, 0), (Names{"data", "calc", "pre", "precalc"}));
    EXPECT_EQ(names(s, 1), (Names{"calc", "precalc"}));
    EXPECT_EQ(names(s, 2), (Names{"data", "pre"}));
    EXPECT_EQ(names(s, 3), (Names{"pre", "precalc"}));
    EXPECT_EQ(names(s, 4), (Names{"data", "calc"}));
    EXPECT_EQ(names(s, 5), (Names{"data"}));
    EXPECT_EQ(names(s, 6), Names{});
}

TEST(KelSchemaLookups, ValueListsAndGroups)
{
    KelSchema s;
    add(s, "a", "", -1.0);
    add(s, "b", "", -2.0);
    add(s, "c", "", -3.0);
    s.setGroup(0, "g2");
    s.setGroup(1, "g1");
    s.setGroup(2, "g2");
    EXPECT_EQ(s.getAllDistinctGroup(), (Names{"g2", "g1"}));
    EXPECT_EQ(s.getMissingValues(), (std::vector<double>{-1.0, -2.0, -3.0}));
    EXPECT_EQ(s.getMissingValue("b"), -2.0);
    std::vector<KelValue> defaults(1);
    s.getDefaultValues(&defaults);
    EXPECT_EQ(defaults.size(), 4u);  // appended

    s.setShow(std::vector<bool>{true, false});
    EXPECT_EQ(s.getShow(), (std::vector<bool>{true, true, true}));
    s.setShow(std::vector<bool>{true, false, true});
    EXPECT_EQ(s.getShow(), (std::vector<bool>{true, false, true}));
}

TEST(KelSchemaLookups, GuardedAccessorsAnswerOutsideTheRange)
{
    KelSchema s;
    add(s, "a");
    EXPECT_EQ(s.getName(5), "");
    EXPECT_EQ(s.getTextSize(5), 30);
    EXPECT_EQ(s.getDescription(-1), "");
    EXPECT_TRUE(s.isShow(5));
    EXPECT_FALSE(s.isBlob(5));
    EXPECT_TRUE(s.isEstimable(5));
    s.setTextSize(5, 7);
    s.setPredefined(5, true);
    s.setDescription(5, "x");
    s.setName(5, "zz");
    EXPECT_EQ(s.size(), 1);
    EXPECT_EQ(s.getName(0), "a");
}

TEST(KelSchemaAttributes, SettersChangeOnlyTheirAttribute)
{
    KelSchema s;
    add(s, "a");
    add(s, "b", "a*2");
    s.setFormula(1, "c*2");
    EXPECT_EQ(s.getField(1).formulaNames, (std::set<std::string>{"a"}));
    s.setName(0, "Z");
    EXPECT_TRUE(s.exist("Z"));
    EXPECT_EQ(s.getField(0).lowerName, "a");
    s.setIsCalculated(0, false);
    EXPECT_FALSE(s.isEstimable(0));

    double unit = 0, min = 0, max = 0, step = 0;
    s.setCommodity(0, true, 5.0, 1.0, 9.0, 0.5);
    EXPECT_TRUE(s.getCommodity(0, &unit, nullptr, &max, &step));
    EXPECT_EQ(unit, 5.0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 9.0);
    EXPECT_EQ(step, 0.5);
}

// ---- Calculation levels --------------------------------------------------------------

struct LevelCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> fields;  // name, formula ("" for data)
    std::vector<int32_t> levels;
    int32_t maxLevel;
};

class CalculationLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CalculationLevels, FollowTheDependencies)
{
    KelSchema s;
    for (const auto& [name, formula] : GetParam().fields)
        ASSERT_TRUE(add(s, name, formula));
    std::vector<int32_t> levels;
    for (const auto& f : s.getFields())
        levels.push_back(f.calculationLevel);
    EXPECT_EQ(levels, GetParam().levels);
    // The highest level shows in how many passes the row evaluation makes.
    int32_t highest = -1;
    for (int32_t l : levels)
        highest = std::max(highest, l);
    EXPECT_EQ(highest, GetParam().maxLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, CalculationLevels,
    ::testing::Values(
        LevelCase{"chain", {{"a", ""}, {"b", "a*2"}, {"c", "b+1"}}, {-1, 0, 1}, 1},
        LevelCase{"nameEndsFormula", {{"a", ""}, {"b", "a*2"}, {"c", "1+b"}}, {-1, 0, 1}, 1},
        LevelCase{"sameLevelDoNotCount", {{"a", ""}, {"b", "a*2"}, {"c", "a+1"}, {"d", "b+C"}}, {-1, 0, 0, 1}, 1},
        LevelCase{"laterFieldFirst", {{"d", "c+1"}, {"c", "b+1"}, {"b", "a"}, {"a", ""}}, {2, 1, 0, -1}, 2},
        LevelCase{"cycle", {{"a", ""}, {"x", "y+1"}, {"y", "x+1"}, {"z", "a"}}, {-1, -1, -1, 0}, 0},
        LevelCase{"selfAndBehind", {{"a", ""}, {"s", "s+a"}, {"t", "s*2"}}, {-1, -1, -1}, -1},
        LevelCase{"functionsAreNotFields", {{"a", ""}, {"b", "sqrt(a)"}}, {-1, 0}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CalculationLevelsChange, DeleteAndReplaceRederive)
{
    KelSchema s;
    add(s, "a");
    add(s, "b", "a*2");
    add(s, "c", "b+1");
    s.deleteElement(1);
    EXPECT_EQ(s.getField(1).calculationLevel, 0);  // b is gone: c depends on no calculated field
    s.deleteElement(7);
    EXPECT_EQ(s.size(), 2);

    KelSchema::field record = s.getField(0);
    record.isCalculated = true;
    record.formula = "c*3";
    record.name = "A2";
    s.setField(0, record);
    EXPECT_EQ(s.getField(0).lowerName, "a2");
    EXPECT_EQ(s.getField(0).formulaNames, (std::set<std::string>{"c"}));
    EXPECT_EQ(s.getField(1).calculationLevel, 0);
    EXPECT_EQ(s.getField(0).calculationLevel, 1);
    EXPECT_EQ(names(s, 1), (Names{"A2", "c"}));
}

// ---- Display order -------------------------------------------------------------------

TEST(KelSchemaOrder, DisplayListsWaitForTheOrder)
{
    KelSchema s;
    add(s, "a");
    add(s, "b");
    add(s, "c");
    EXPECT_TRUE(s.getDisplayCaption().empty());
    EXPECT_EQ(s.getOrder(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(s.getDisplayCaption(), (Names{"a", "b", "c"}));

    s.setShow(1, false);
    s.setNbDecimals(2, 4);
    EXPECT_EQ(s.setOrder({2, 1, 0}), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(s.getOrderedName(), (Names{"c", "b", "a"}));
    EXPECT_EQ(s.getDisplayCaption(), (Names{"c", "a"}));
    EXPECT_EQ(s.getDisplayDecimals(), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(s.getDisplayCalculated(), (std::vector<bool>{false, false}));
    EXPECT_EQ(s.getDisplayValues({10, 11, 12}), (std::vector<double>{12, 10}));
}

TEST(KelSchemaOrder, BadOrdersAreResetOrLeft)
{
    KelSchema s;
    add(s, "a");
    add(s, "b");
    add(s, "c");
    EXPECT_EQ(s.setOrder({2, 2, 0}), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(s.setOrder({0, 5, 1}), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(s.setOrder({1, 0}), (std::vector<int32_t>{1, 0}));  // length differs: left as it is
    EXPECT_EQ(s.getOrderedName(), (Names{"a", "b", "c"}));
    EXPECT_EQ(s.getOrder(), (std::vector<int32_t>{1, 0, 2}));  // completed

    s.deleteElement(0);
    EXPECT_EQ(s.getDisplayCaption(), (Names{"c", "b"}));  // index 2 no longer names a field
}

// ---- Schemas from schemas ------------------------------------------------------------

TEST(KelSchemaSets, CommonAndDifference)
{
    KelSchema first, second, third;
    for (const char* n : {"x", "Cu", "au"})
        add(first, n);
    for (const char* n : {"cu", "au", "x"})
        add(second, n);
    for (const char* n : {"au", "x", "z"})
        add(third, n);
    EXPECT_EQ(names(KelSchema::getCommonSchema(std::vector<KelSchema>{first, second, third})), (Names{"x", "au"}));
    EXPECT_EQ(names(first.getCommonSchema(second)), (Names{"x", "au"}));
    EXPECT_EQ(names(KelSchema::getCommonSchema(std::vector<KelSchema>{first})), (Names{"x", "Cu", "au"}));
    EXPECT_TRUE(KelSchema::getCommonSchema(std::vector<KelSchema>{}).empty());
    EXPECT_EQ(names(KelSchema::getDifferenceSchema(first, second)), (Names{"Cu"}));
    EXPECT_EQ(names(KelSchema::getDifferenceSchema(first, KelSchema())), (Names{"x", "Cu", "au"}));

    KelSchema sum = first;
    sum += third;
    EXPECT_EQ(names(sum), (Names{"x", "Cu", "au", "z"}));
}

// ---- Stream --------------------------------------------------------------------------

// Every attribute away from its default, calculated fields and a display order.
KelSchema richSchema()
{
    KelSchema s;
    s.setName("assays");
    s.addField("x", 0.0, false, false, false, "", -99.0, 3, 10, false, 1.0);
    s.addField("hole", "DH", false, false, false, "", -1.0, 0, 12, 40, false);
    s.addField("cu", 0.5, true, true, false, "", -1.0, 2, 6, true, 12.5);
    s.addField("cueq", 0.0, true, true, true, "cu*1.2 + au", -2.0, 4, 7, false, 1.0);
    s.addField("n", int32_t{3}, true, true, false, "", -1.0, 0, 4);
    s.addField("au", 1LL, true, true, false, "", -1.0, 0, 4);
    s.addField("ok", true, true, true, false, "", -1.0, 0, 4);
    s.addField("when", "", true, true, false, "", -1.0, 0, 4, 20, true);
    s.addPredefinedField("dip", 0.0, -999.0, false);
    s.addFractionField("inside", "Share inside", 1.0, -1.0);
    s.addBlobField("image", true, true);
    s.addField("total", 0.0, true, true, true, "cueq + 1", -1.0, 2, 6, false, 1.0);
    s.setCommodity(2, true, 8000.0, 6000.0, 10000.0, 250.0);
    s.setSimulated(2, true);
    s.setGroup(2, "Metals");
    s.setDescription(2, "copper\nper cent");
    s.setShow(1, false);
    s.setIsEstimable(4, false);
    s.setOrder({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    return s;
}

void expectSameSchema(KelSchema& a, KelSchema& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int32_t i = 0; i < a.size(); ++i) {
        const KelSchema::field f = a.getField(i), g = b.getField(i);
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.name, g.name);
        EXPECT_EQ(f.lowerName, g.lowerName);
        EXPECT_EQ(f.caption, g.caption);
        EXPECT_EQ(f.defaultValue.getType(), g.defaultValue.getType());
        EXPECT_EQ(f.defaultValue.getHashCode(0), g.defaultValue.getHashCode(0));
        EXPECT_EQ(f.missingValue, g.missingValue);
        EXPECT_EQ(f.formula, g.formula);
        EXPECT_EQ(f.isCalculated, g.isCalculated);
        EXPECT_EQ(f.formulaNames, g.formulaNames);
        EXPECT_EQ(f.calculatedDependencies, g.calculatedDependencies);
        EXPECT_EQ(f.calculationLevel, g.calculationLevel);
        EXPECT_EQ(f.isModifiable, g.isModifiable);
        EXPECT_EQ(f.isRemovable, g.isRemovable);
        EXPECT_EQ(f.useCapping, g.useCapping);
        EXPECT_EQ(f.cappingLevel, g.cappingLevel);
        EXPECT_EQ(f.description, g.description);
        EXPECT_EQ(f.show, g.show);
        EXPECT_EQ(f.textSize, g.textSize);
        EXPECT_EQ(f.isDate, g.isDate);
        EXPECT_EQ(f.isBlob, g.isBlob);
        EXPECT_EQ(f.isPredefined, g.isPredefined);
        EXPECT_EQ(f.isFraction, g.isFraction);
        EXPECT_EQ(f.isCommodity, g.isCommodity);
        EXPECT_EQ(f.unitPrice, g.unitPrice);
        EXPECT_EQ(f.minPrice, g.minPrice);
        EXPECT_EQ(f.maxPrice, g.maxPrice);
        EXPECT_EQ(f.stepPrice, g.stepPrice);
        EXPECT_EQ(f.nbDecimals, g.nbDecimals);
        EXPECT_EQ(f.width, g.width);
        EXPECT_EQ(f.isSimulated, g.isSimulated);
        EXPECT_EQ(f.isEstimable, g.isEstimable);
        EXPECT_EQ(f.groupName, g.groupName);
    }
    EXPECT_EQ(a.getOrder(), b.getOrder());
    EXPECT_EQ(names(a, 1), names(b, 1));
    EXPECT_EQ(a.getName(), std::string(b.getName()));
}

class SchemaStreamModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(SchemaStreamModes, ReadsBackEveryAttribute)
{
    KelSchema written = richSchema();
    written.setSerialMode(GetParam());
    const std::string bytes = written.getStream();

    KelSchema read;
    add(read, "stale");
    read.setSerialMode(GetParam());
    ASSERT_TRUE(read.setStream(bytes));
    expectSameSchema(written, read);
    EXPECT_EQ(read.getField(11).calculationLevel, 1);
    EXPECT_EQ(read.getStream(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Modes, SchemaStreamModes, ::testing::Values(0, 1, 2));

TEST(SchemaStream, XmlModeNamesEveryFieldByIndex)
{
    KelSchema s;
    add(s, "a");
    s.setSerialMode(2);
    const std::string text = s.getStream();
    EXPECT_THAT(text, ::testing::StartsWith("<KelSchema>\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("<size>\n1\n</size>\n<caption_0>\na\n</caption_0>\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("<isFraction_0>\n0\n</isFraction_0>\n<isCommodity_0>\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("<orderSize>\n0\n</orderSize>\n</KelSchema>\n"));
}

TEST(SchemaStream, CopiesAreDeep)
{
    KelSchema s = richSchema();
    KelSchema copy(s);
    KelSchema assigned;
    assigned = s;
    s.setCaption(0, "changed");
    s.deleteElement(3);
    EXPECT_EQ(copy.getCaption(0), "x");
    EXPECT_EQ(copy.size(), 12);
    expectSameSchema(copy, assigned);
    std::unique_ptr<KelStream> blank(s.createInstance());
    EXPECT_TRUE(dynamic_cast<KelSchema&>(*blank).empty());
}

// A writer of the older layouts: the first `layers` layers only.
class OlderSchema : public KelSchema {
public:
    OlderSchema(const KelSchema& s, int layers) : KelSchema(s), m_layers(layers) {}
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "KelSchema", read);
        KelObject::serialize(stream, read, sized);
        int32_t count = this->size();
        inout(stream, count, "size", read);
        for (int32_t i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            field f = getField(i);
            inout(stream, f.caption, "caption_" + n, read);
            f.defaultValue.startChild(*this, "defaultValue_" + n, true);
            f.defaultValue.serialize(stream, read, sized);
            f.defaultValue.endChild();
            inout(stream, f.formula, "formula_" + n, read);
            inout(stream, f.isCalculated, "isCalculated_" + n, read);
            inout(stream, f.isModifiable, "isModifiable_" + n, read);
            inout(stream, f.isRemovable, "isRemovable_" + n, read);
            inout(stream, f.name, "name_" + n, read);
            inout(stream, f.missingValue, "missingValue_" + n, read);
            inout(stream, f.isPredefined, "isPredefined_" + n, read);
            inout(stream, f.isFraction, "isFraction_" + n, read);
        }
        for (int32_t layer = 2; layer <= m_layers; ++layer) {
            for (int32_t i = 0; i < count; ++i) {
                const std::string n = std::to_string(i);
                field f = getField(i);
                switch (layer) {
                case 2:
                    inout(stream, f.isCommodity, "isCommodity_" + n, read);
                    inout(stream, f.unitPrice, "unitPrice_" + n, read);
                    inout(stream, f.minPrice, "minPrice_" + n, read);
                    inout(stream, f.maxPrice, "maxPrice_" + n, read);
                    inout(stream, f.stepPrice, "stepPrice_" + n, read);
                    break;
                case 3: inout(stream, f.nbDecimals, "nbDecimals_" + n, read); break;
                case 4:
                    inout(stream, f.useCapping, "useCapping_" + n, read);
                    inout(stream, f.cappingLevel, "cappingLevel_" + n, read);
                    inout(stream, f.width, "width_" + n, read);
                    break;
                case 5: inout(stream, f.isSimulated, "isSimulated_" + n, read); break;
                case 6: inout(stream, f.groupName, "groupName_" + n, read); break;
                default: break;
                }
            }
        }
        XmlFooter(stream, "KelSchema", read);
        serializeEnd(stream, read, sized, start, size);
    }

private:
    int m_layers;
};

class OlderLayouts : public ::testing::TestWithParam<int32_t> {};

TEST_P(OlderLayouts, EndingAfterLayerOneGivesTheDefaults)
{
    OlderSchema old(richSchema(), 1);
    old.setSerialMode(GetParam());
    const std::string bytes = old.getStream() + "next";

    KelSchema read;
    read.setSerialMode(GetParam());
    std::stringstream stream(bytes);
    read.serialize(&stream, true, true);
    ASSERT_FALSE(stream.fail());
    std::string rest;
    stream >> rest;
    EXPECT_EQ(rest, "next");

    ASSERT_EQ(read.size(), 12);
    for (int32_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read.getName(i));
        const KelSchema::field f = read.getField(i);
        EXPECT_EQ(f.nbDecimals, 2);
        EXPECT_EQ(f.width, 6);
        EXPECT_TRUE(f.show);
        EXPECT_EQ(f.textSize, 30);
        EXPECT_FALSE(f.isCommodity);
        EXPECT_EQ(f.unitPrice, -1.0);
        EXPECT_FALSE(f.useCapping);
        EXPECT_EQ(f.groupName, "");
        EXPECT_EQ(f.isEstimable, !(i < 4 || f.isCalculated));
    }
    EXPECT_EQ(read.getCaption(9), "Share inside");
    EXPECT_EQ(read.getMissingValue(8), -999.0);
    EXPECT_EQ(read.getField(11).calculationLevel, 1);
    EXPECT_TRUE(read.getOrder() == (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_P(OlderLayouts, EndingAfterLayerSixKeepsWhatItHolds)
{
    OlderSchema old(richSchema(), 6);
    old.setSerialMode(GetParam());
    KelSchema read;
    read.setSerialMode(GetParam());
    ASSERT_TRUE(read.setStream(old.getStream()));
    EXPECT_EQ(read.getGroup(2), "Metals");
    EXPECT_TRUE(read.useCapping(2));
    EXPECT_EQ(read.getNbDecimals(0), 3);
    EXPECT_TRUE(read.isSimulated(2));
    EXPECT_FALSE(read.isEstimable(2));  // index below four
    EXPECT_TRUE(read.isEstimable(4));   // the flag of the newer layout is not there
    EXPECT_EQ(read.getDescription(2), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, OlderLayouts, ::testing::Values(0, 1));

TEST(SchemaStream, NewerLayoutReadByAnOlderReaderIsSkipped)
{
    KelSchema written = richSchema();
    written.setSerialMode(1);
    const std::string bytes = written.getStream() + "next";
    // An older reader stops after layer 6; the rest of the block is passed over.
    OlderSchema reader(KelSchema(), 6);
    reader.setSerialMode(1);
    std::stringstream stream(bytes);
    reader.serialize(&stream, true, true);
    std::string rest;
    stream >> rest;
    EXPECT_EQ(rest, "next");
}

TEST(SchemaStream, DamagedCountFailsWithoutRunningAway)
{
    KelSchema written = richSchema();
    written.setSerialMode(2);
    std::string bytes = written.getStream();
    const std::string count = "<size>\n12\n";
    const size_t at = bytes.find(count);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, count.size(), "<size>\n2000000000\n");
    KelSchema read;
    read.setSerialMode(2);
    EXPECT_FALSE(read.setStream(bytes));
    EXPECT_LT(read.size(), 100);
}

} // namespace
