#include "objects/ScriptObject.h"

#include "SheetTesting.h"
#include "objects/KelStampListener.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A sheet with every kind of property, two classes, three categories and a group.
ScriptObject makeSheet()
{
    ScriptObject sheet;
    sheet.setTitle("Sheet");
    sheet.addClass("General");
    sheet.addCategory("Values");
    sheet.addProperty("Use", "Use it", true, true, -1, true);
    sheet.addProperty("Count", "Count", 3, std::string(""), true, true);
    sheet.addProperty("Colour", "Colour", 255, std::string("color"), true, true);
    sheet.addProperty("Depth", "Depth", 12.5, std::string("m"), true, true);
    sheet.addCategory("Texts");
    sheet.addProperty("Name", "Name", "pit", true, false, true);
    sheet.addProperty("Run", "Run", "go", true, true, true);
    sheet.addProperty("Input", "Input", "a.csv", "*.csv", false, true, true);
    sheet.addProperty("Folder", "Folder", "/data", "", true, true, true);
    sheet.addClass("Options");
    sheet.addCategory("Choice");
    sheet.addOption("low");
    sheet.addOption("high");
    sheet.addOptionProperty("Level", "Level", 1L, true, true);
    return sheet;
}

struct KindCase {
    const char* name;
    int32_t type;
};

class PropertyTypes : public ::testing::TestWithParam<KindCase> {};

TEST_P(PropertyTypes, FollowTheKind)
{
    const ScriptObject sheet = makeSheet();
    EXPECT_EQ(sheet.getPropertyTypeByName(GetParam().name), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropertyTypes,
                         ::testing::Values(KindCase{"Use", 2}, KindCase{"Count", 0}, KindCase{"Colour", 0},
                                           KindCase{"Depth", 1}, KindCase{"Name", 3}, KindCase{"Run", 3},
                                           KindCase{"Input", 3}, KindCase{"Folder", 3},
                                           KindCase{"Level", 0}, KindCase{"Missing", -1}));

TEST(ScriptObject, DuplicateNameKeepsTheFirstProperty)
{
    ScriptObject sheet;
    EXPECT_TRUE(sheet.addProperty("A", "First", 1, std::string(""), true, true));
    EXPECT_FALSE(sheet.addProperty("A", "Second", 2, std::string(""), true, true));
    EXPECT_FALSE(sheet.addProperty("A", "Third", "x", true, false, true));
    EXPECT_EQ(sheet.getPropertiesCount(), 1);
    EXPECT_EQ(sheet.getLabel("A"), "First");
    int value = 0;
    EXPECT_TRUE(sheet.getProperty("A", &value));
    EXPECT_EQ(value, 1);
}

TEST(ScriptObject, ColourOnlyForTheExactWord)
{
    ScriptObject sheet;
    sheet.addProperty("a", "a", 1, std::string("color"), true, true);
    sheet.addProperty("b", "b", 1, std::string("COLOR"), true, true);
    sheet.addProperty("c", "c", 1, std::string("m"), true, true);
    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    EXPECT_EQ(std::string(list.m_kinds.begin(), list.m_kinds.end()), "cll");
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(sheet.getPropertyType(i), 0);
}

TEST(ScriptObject, PendingOptionsMakeTheNextIntegerAnOption)
{
    ScriptObject sheet;
    sheet.addOption("a");
    sheet.addOption("b");
    sheet.addOption("c");
    sheet.addProperty("Pick", "Pick", 1, std::string("unit"), true, true);
    sheet.addProperty("Plain", "Plain", 7, std::string(""), true, true);
    std::string text;
    EXPECT_TRUE(sheet.getOptionProperty("Pick", &text));
    EXPECT_EQ(text, "b");
    EXPECT_TRUE(sheet.getOptionProperty("Plain", &text));
    EXPECT_EQ(text, "");   // no option list: the text column
    sheet.setProperty("Pick", 5);
    EXPECT_FALSE(sheet.getOptionProperty("Pick", &text));
}

struct SliderCase {
    double value, step, min, max;
    const char* style;
    std::vector<std::string> options;
    int selected;
};

class DoubleSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(DoubleSlider, BuildsOptionsFromTheRange)
{
    const SliderCase& c = GetParam();
    ScriptObject sheet;
    sheet.addSliderProperty("s", "s", c.value, c.step, c.min, c.max, true, true, c.style);
    if (std::string(c.style) != "combo") {
        EXPECT_EQ(sheet.getPropertyType(0), 1);
        double value = 0;
        sheet.getProperty("s", &value);
        EXPECT_EQ(value, c.value);
        return;
    }
    int selected = -1;
    sheet.getProperty("s", &selected);
    EXPECT_EQ(selected, c.selected);
    for (size_t i = 0; i < c.options.size(); ++i) {
        sheet.setProperty("s", static_cast<int>(i));
        std::string text;
        EXPECT_TRUE(sheet.getOptionProperty("s", &text));
        EXPECT_EQ(text, c.options[i]);
    }
    sheet.setProperty("s", static_cast<int>(c.options.size()));
    std::string beyond;
    EXPECT_FALSE(sheet.getOptionProperty("s", &beyond));
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, DoubleSlider,
    ::testing::Values(SliderCase{0.5, 0.25, 0, 1, "combo", {"0", "0.25", "0.5", "0.75", "1"}, 2},
                      SliderCase{0.5, 0.25, 1, 0, "combo", {}, 0},
                      SliderCase{2, 1, 1, 3, "combo", {"1", "2", "3"}, 1},
                      SliderCase{5, 0, 1, 3, "combo", {"1"}, 0},
                      SliderCase{0.5, 0.25, 0, 1, "", {}, 0}));

TEST(ScriptObject, LongSliderGoesThroughTheDoubleForm)
{
    ScriptObject sheet;
    sheet.addSliderProperty("s", "s", 20L, 10L, 0L, 30L, true, true, "combo");
    std::string text;
    EXPECT_TRUE(sheet.getOptionProperty("s", &text));
    EXPECT_EQ(text, "20");
    sheet.addSliderProperty("t", "t", 4L, 1L, 0L, 9L, true, true, "");
    int value = 0;
    sheet.getProperty("t", &value);
    EXPECT_EQ(value, 4);
}

TEST(ScriptObject, SetterWritesOnlyTheColumnOfItsType)
{
    ScriptObject sheet;
    sheet.addProperty("r", "r", 2.5, std::string(""), true, true);
    EXPECT_TRUE(sheet.setProperty("r", 5));
    double real = 0;
    sheet.getProperty("r", &real);
    EXPECT_EQ(real, 2.5);
    int integer = 0;
    sheet.getProperty("r", &integer);
    EXPECT_EQ(integer, 5);
    EXPECT_FALSE(sheet.setProperty("unknown", 1.0));
}

TEST(ScriptObject, UnknownNameLeavesTheVariable)
{
    ScriptObject sheet;
    int value = 42;
    EXPECT_FALSE(sheet.getProperty("none", &value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(sheet.getLabel("none"), "");
    EXPECT_EQ(sheet.getPropertyName(-1), "");
    EXPECT_EQ(sheet.getPropertyName(0), "");
    EXPECT_EQ(sheet.getPropertyType(0), -1);
}

TEST(ScriptObject, FirstTitleGivesTheIdentifier)
{
    ScriptObject sheet;
    sheet.setTitle("Kriging");
    sheet.setTitle("Other");
    EXPECT_EQ(sheet.getTitle(), "Other");
    EXPECT_EQ(sheet.getID(), "Kriging");
}

TEST(ScriptObject, BoolStyleAboveTwoSetsTheFlag)
{
    ScriptObject sheet;
    sheet.addProperty("a", "a", true, true, 4, true);
    sheet.addProperty("b", "b", false, true, -1, true);
    sheet.addRadioProperty("c", "c", false, true, 1L, "ignored", true);
    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    EXPECT_EQ(list.m_boolStyles, (std::map<int, int>{{0, 1}, {1, -1}, {2, 1}}));
    EXPECT_EQ(list.m_boolStyleFlags, (std::map<int, int>{{0, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(std::string(list.m_kinds.begin(), list.m_kinds.end()), "bbb");
}

TEST(ScriptObject, NestedWalkVisitsClassesCategoriesAndProperties)
{
    ScriptObject sheet;
    sheet.addClass("A");
    sheet.addCategory("A1");
    sheet.addProperty("p0", "p0", 1, std::string(""), true, true);
    sheet.addProperty("p1", "p1", 1, std::string(""), true, true);
    sheet.addClass("B");
    sheet.addCategory("B1");
    sheet.addProperty("p2", "p2", 1, std::string(""), true, true);

    std::vector<std::string> visited;
    sheet.resetIterators();
    std::string name;
    bool evaluate = false;
    while (sheet.getNextClass(&name, &evaluate)) {
        visited.push_back("class " + name);
        std::string category;
        while (sheet.getNextCategory(&category)) {
            visited.push_back("category " + category);
            int32_t index = 0;
            std::string property;
            while (sheet.getNextProperty(&property, &index))
                visited.push_back(property + "@" + std::to_string(index));
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"class A", "category A1", "p0@0", "p1@1", "class B",
                                                 "category B1", "p2@2"}));
}

TEST(ScriptObject, WithoutCategoriesOnlyTheFlatWalkSeesProperties)
{
    ScriptObject sheet;
    sheet.addProperty("p0", "p0", 1, std::string(""), true, true);
    sheet.addProperty("p1", "p1", 1, std::string(""), true, true);
    sheet.resetIterators();
    std::string name = "x";
    bool evaluate = false;
    ASSERT_TRUE(sheet.getNextClass(&name, &evaluate));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(evaluate);
    std::string category;
    EXPECT_FALSE(sheet.getNextCategory(&category));
    EXPECT_FALSE(sheet.getNextClass(&name, &evaluate));

    sheet.resetIterators();
    std::vector<std::string> properties;
    int32_t index = 0;
    while (sheet.getNextProperty(&name, &index))
        properties.push_back(name);
    EXPECT_EQ(properties, (std::vector<std::string>{"p0", "p1"}));
}

TEST(ScriptObject, GroupElementsByKeyAndTemplate)
{
    ScriptObject element;
    element.addCategory("Element");
    element.addProperty("Grade", "Grade", 1.0, std::string("%"), true, true);

    ScriptObject sheet;
    sheet.addClass("Domains");
    sheet.addGroup("Domains", element, true, true, false, true);
    EXPECT_EQ(sheet.getGroupsCount(), 1);
    EXPECT_EQ(sheet.getGroupName(0), "Domains");
    EXPECT_EQ(sheet.getGroupElement(std::string("Domains")), -1);
    // The template's properties are part of the sheet.
    EXPECT_EQ(sheet.getPropertyTypeByName("Grade"), 1);

    sheet.addGroupElement(std::string("Domains"), std::string("never"));
    EXPECT_EQ(sheet.getGroupSize(std::string("Domains")), 0);

    element.setProperty("Grade", 2.0);
    sheet.addGroupElement(element, "Domains", "ore");
    sheet.addGroupElement(std::string("Domains"), std::string("waste"));
    EXPECT_EQ(sheet.getGroupSize(std::string("Domains")), 2);
    EXPECT_EQ(sheet.getGroupSize(0), 2);
    EXPECT_EQ(sheet.getGroupElement(std::string("Domains")), 0);
    EXPECT_EQ(sheet.getGroupElementKey("Domains", 1), "waste");

    double grade = 0;
    ASSERT_NE(sheet.getGroupElement("Domains", "ore"), nullptr);
    sheet.getGroupElement("Domains", "ore")->getProperty("Grade", &grade);
    EXPECT_EQ(grade, 2.0);
    sheet.getGroupElement("Domains", "waste")->getProperty("Grade", &grade);
    EXPECT_EQ(grade, 1.0);   // a copy of the template
    EXPECT_EQ(sheet.getGroupElement("Domains", "none"), nullptr);

    ScriptObject source;
    source.addProperty("Grade", "Grade", 7.5, std::string(""), true, true);
    source.addProperty("Other", "Other", 1, std::string(""), true, true);
    EXPECT_TRUE(sheet.setGroupElement("Domains", "waste", source));
    sheet.getGroupElement("Domains", "waste")->getProperty("Grade", &grade);
    EXPECT_EQ(grade, 7.5);

    ScriptObject out;
    EXPECT_TRUE(sheet.getGroup("Domains", 1, &out));
    EXPECT_FALSE(sheet.getGroup("Domains", 2, &out));

    sheet.clearGroup("Domains");
    EXPECT_EQ(sheet.getGroupSize(std::string("Domains")), 0);
    EXPECT_EQ(sheet.getGroupElement(std::string("Domains")), 0);
    EXPECT_EQ(sheet.getGroupElement("Domains", "ore"), nullptr);
}

TEST(ScriptObject, AppendOfExistingPropertiesAddsOnlyTheirRules)
{
    ScriptObject sheet = makeSheet();
    ScriptObject other = makeSheet();
    other.addErrorConstraint("Count", "Count > 0", "Count must be positive");
    other.addHint("Depth", "Depth of the pit");
    const int32_t before = sheet.getPropertiesCount();
    sheet.clearMacro();
    EXPECT_FALSE(sheet.append(other));
    EXPECT_EQ(sheet.getPropertiesCount(), before);
    // Refused text and file forms write their statements only for a new property.
    EXPECT_EQ(sheet.getMacro().find("\"Name\""), std::string::npos);

    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    EXPECT_EQ(list.m_errorConstraints[1], (std::vector<std::string>{"Count > 0"}));
    EXPECT_EQ(list.m_errorMessages[1], (std::vector<std::string>{"Count must be positive"}));
    EXPECT_EQ(list.m_hints[3], "Depth of the pit");
}

TEST(ScriptObject, AppendCopiesPropertiesWithTheirKinds)
{
    const ScriptObject source = makeSheet();
    ScriptObject copySource = source;
    ScriptObject target;
    EXPECT_TRUE(target.append(copySource));
    ASSERT_EQ(target.getPropertiesCount(), source.getPropertiesCount());
    for (int32_t i = 0; i < source.getPropertiesCount(); ++i) {
        EXPECT_EQ(target.getPropertyName(i), source.getPropertyName(i));
        EXPECT_EQ(target.getPropertyType(i), source.getPropertyType(i));
    }
    EXPECT_EQ(target.getClasses(), (std::vector<std::string>{"General", "Options"}));
    std::string level;
    EXPECT_TRUE(target.getOptionProperty("Level", &level));
    EXPECT_EQ(level, "high");
}

TEST(ScriptObject, ClearForgetsListenersHintsAndComputations)
{
    struct Echo : KelStampListener {
        std::string onButtonClick(std::string, std::string value) override { return value; }
    } echo;
    ScriptObject sheet;
    sheet.setID("id", true);
    sheet.setTitle("title");
    sheet.addProperty("b", "b", "x", true, true, true);
    sheet.addListener("b", &echo);
    sheet.addHint("b", "hint");
    sheet.addComputation("b", "1");
    sheet.clear();
    EXPECT_EQ(sheet.getPropertiesCount(), 0);
    EXPECT_EQ(sheet.getID(), "id");
    EXPECT_TRUE(sheet.getNoStore());
    EXPECT_EQ(sheet.getTitle(), "");
    EXPECT_FALSE(sheet.getMacro().empty());   // the macro text stays
    sheet.addProperty("b", "b", "y", true, true, true);
    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    EXPECT_EQ(list.m_listeners, (std::vector<KelStampListener*>{nullptr}));
    EXPECT_TRUE(list.m_hints.empty());
    EXPECT_TRUE(list.m_computations.empty());
    EXPECT_EQ(sheet.getLog(), "b:y\n");
}

TEST(ScriptObject, OptionTextCanBeReplaced)
{
    ScriptObject sheet;
    sheet.addOption("a");
    sheet.addOption("b");
    sheet.addOptionProperty("o", "o", 1, true, true);
    sheet.addProperty("plain", "plain", 1, std::string(""), true, true);
    EXPECT_TRUE(sheet.setOptionProperty("o", "B"));
    std::string text;
    sheet.getOptionProperty("o", &text);
    EXPECT_EQ(text, "B");
    EXPECT_FALSE(sheet.setOptionProperty("plain", "x"));
    EXPECT_FALSE(sheet.setOptionProperty("none", "x"));
}

TEST(ScriptObject, ValuesGoToAndComeFromTheWorkingCopy)
{
    ScriptObject element;
    element.addProperty("t", "t", "text", true, false, true);
    element.addProperty("n", "n", 4, std::string(""), true, true);
    element.addProperty("r", "r", 1.5, std::string(""), true, true);
    element.addProperty("f", "f", true, true, -1, true);
    element.setGroupDlg(nullptr, 3);
    const CListCtrlEx::WorkingCopy& copy = CListCtrlEx::workingCopy();
    EXPECT_EQ(copy.m_strValues[3], "text");
    EXPECT_EQ(copy.m_longValues[4], 4);
    EXPECT_EQ(copy.m_dblValues[5], 1.5);
    EXPECT_TRUE(copy.m_boolValues[6]);

    ScriptObject other = element;
    other.setProperty("t", std::string("changed"));
    other.getGroupDlg(nullptr, 3);
    std::string text;
    other.getProperty("t", &text);
    EXPECT_EQ(text, "text");
}

TEST(ScriptObject, CopyKeepsTheReferenceCount)
{
    auto* sheet = new ScriptObject;
    sheet->addRef();
    sheet->addRef();
    sheet->addRef();
    const ScriptObject copy = *sheet;
    EXPECT_EQ(copy.refCount(), 3);
    sheet->release();
    sheet->release();
    EXPECT_EQ(sheet->refCount(), 1);
    sheet->release();   // deletes it; the sanitizers see a leak otherwise
}

TEST(ScriptObject, WindowSizeFirstRequestStands)
{
    ScriptObject sheet;
    sheet.setID("window-size-test", false);
    ScriptObject::s_lastRectKnown = false;
    sheet.setWindowSize(640, 480);
    EXPECT_TRUE(ScriptObject::s_useRequestedSize);
    EXPECT_EQ(ScriptObject::s_requestedWidth, 640);
    EXPECT_EQ(ScriptObject::s_requestedHeight, 480);
    sheet.setWindowSize(800, 600);
    EXPECT_EQ(ScriptObject::m_winwidth["window-size-test"], 640);
    EXPECT_EQ(ScriptObject::m_winheight["window-size-test"], 480);
}

TEST(ScriptObject, LogListsCaptionsAndValues)
{
    ScriptObject sheet;
    sheet.addProperty("a", "Flag", true, true, -1, true);
    sheet.addProperty("b", "Count", 3, std::string(""), true, true);
    sheet.addProperty("c", "Ratio", 0.125, std::string(""), true, true);
    sheet.addProperty("d", "Name", "x", true, false, true);
    EXPECT_EQ(sheet.getLog(), "Flag:1\nCount:3\nRatio:0.125\nName:x\n");
}

} // namespace
