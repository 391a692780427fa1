#include "objects/KelSimpleStamp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// ---- Declarations --------------------------------------------------------------------

struct CodeCase {
    const char* what;
    std::function<bool(KelSimpleStamp&)> declare;
    char code;
    int32_t kind;
};

class DeclaredCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DeclaredCode, StoresTypeCodeAndKind)
{
    KelSimpleStamp stamp;
    ASSERT_TRUE(GetParam().declare(stamp));
    EXPECT_EQ(stamp.getTypeCode(0), GetParam().code);
    EXPECT_EQ(stamp.getPropertyType(0), GetParam().kind);
    EXPECT_EQ(stamp.getPropertyTypeByName("p"), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeclaredCode,
    ::testing::Values(
        CodeCase{"text", [](KelSimpleStamp& s) { return s.addProperty("p", "P", "v", true, false, true); }, 's', 3},
        CodeCase{"button", [](KelSimpleStamp& s) { return s.addProperty("p", "P", "v", true, true, true); }, 'e', 3},
        CodeCase{"file", [](KelSimpleStamp& s) { return s.addProperty("p", "P", "v", "*.csv", false, true, true); }, 'f', 3},
        CodeCase{"fileVariant", [](KelSimpleStamp& s) { return s.addProperty("p", "P", "v", "*.csv", true, true, true); }, 'F', 3},
        CodeCase{"int", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 3, "m", true, true); }, 'l', 0},
        CodeCase{"intColor", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 3, "color", true, true); }, 'c', 0},
        CodeCase{"longColorCapital", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 3L, "Color", true, true); }, 'l', 0},
        CodeCase{"longColor", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 3L, "color", true, true); }, 'c', 0},
        CodeCase{"optionInt", [](KelSimpleStamp& s) { return s.addOptionProperty("p", "P", 2, true, true); }, 'o', 0},
        CodeCase{"optionLong", [](KelSimpleStamp& s) { return s.addOptionProperty("p", "P", 2L, true, true); }, 'o', 0},
        CodeCase{"double", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 2.5, "m", true, true); }, 'd', 1},
        CodeCase{"float", [](KelSimpleStamp& s) { return s.addProperty("p", "P", 2.5f, "m", true, true); }, 'd', 1},
        CodeCase{"bool", [](KelSimpleStamp& s) { return s.addProperty("p", "P", true, true, -1, true); }, 'b', 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(KelSimpleStamp, KeepsLabelUnitAndFilter)
{
    KelSimpleStamp stamp;
    stamp.addProperty("len", "Length", 2.0, "m", true, true);
    stamp.addProperty("file", "File", "a.csv", "*.csv", false, true, true);
    EXPECT_EQ(stamp.getLabel(0), "Length");
    EXPECT_EQ(stamp.getUnit(0), "m");
    EXPECT_EQ(stamp.getUnit(1), "*.csv");
    std::string text;
    EXPECT_TRUE(stamp.getProperty("file", &text));
    EXPECT_EQ(text, "a.csv");
}

TEST(KelSimpleStamp, SecondDeclarationKeepsOrOverwritesByForm)
{
    KelSimpleStamp stamp;
    ASSERT_TRUE(stamp.addProperty("i", "I", 1, "", true, true));
    EXPECT_FALSE(stamp.addProperty("i", "I", 2, "color", true, true));
    ASSERT_TRUE(stamp.addProperty("l", "L", 1L, "", true, true));
    EXPECT_FALSE(stamp.addProperty("l", "L", 2L, "color", true, true));
    ASSERT_TRUE(stamp.addProperty("d", "D", 1.0, "m", true, true));
    EXPECT_FALSE(stamp.addProperty("d", "D", 2.0, "km", true, true));
    ASSERT_TRUE(stamp.addProperty("f", "F", 1.0f, "", true, true));
    EXPECT_FALSE(stamp.addProperty("f", "F", 2.0f, "", true, true));
    ASSERT_TRUE(stamp.addProperty("b", "B", false, true, -1, true));
    EXPECT_FALSE(stamp.addProperty("b", "B", true, true, -1, true));
    ASSERT_TRUE(stamp.addProperty("s", "S", "one", true, false, true));
    EXPECT_FALSE(stamp.addProperty("s", "S", "two", true, true, true));
    ASSERT_TRUE(stamp.addProperty("x", "X", "one", "*.a", false, true, true));
    EXPECT_FALSE(stamp.addProperty("x", "X", "two", "*.b", true, true, true));
    EXPECT_EQ(stamp.getPropertiesCount(), 7);

    int i = 0;
    long l = 0;
    double d = 0;
    bool b = false;
    std::string s, x;
    stamp.getProperty("i", &i);
    stamp.getProperty("l", &l);
    stamp.getProperty("d", &d);
    stamp.getProperty("b", &b);
    stamp.getProperty("s", &s);
    stamp.getProperty("x", &x);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(stamp.getTypeCode(0), 'l');
    EXPECT_EQ(l, 2);
    EXPECT_EQ(stamp.getTypeCode(1), 'c');
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(stamp.getUnit(2), "km");
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "one");
    EXPECT_EQ(stamp.getTypeCode(5), 's');
    EXPECT_EQ(x, "one");
    EXPECT_EQ(stamp.getUnit(6), "*.a");
}

TEST(KelSimpleStamp, OptionOnAnExistingNameKeepsItsCode)
{
    KelSimpleStamp stamp;
    stamp.addProperty("n", "N", 4L, "", true, true);
    EXPECT_FALSE(stamp.addOptionProperty("n", "N", 1L, true, true));
    EXPECT_EQ(stamp.getTypeCode(0), 'l');
    long value = 0;
    stamp.getProperty("n", &value);
    EXPECT_EQ(value, 1);  // the long form overwrote the value
}

// ---- Getters and setters -------------------------------------------------------------

TEST(KelSimpleStamp, GettersReadTheStoreOfTheirOwnKind)
{
    KelSimpleStamp stamp;
    stamp.addProperty("r", "R", 2.75, "", true, true);
    long asInteger = -1;
    EXPECT_TRUE(stamp.getProperty("r", &asInteger));
    EXPECT_EQ(asInteger, 0);
    std::string asText = "x";
    EXPECT_TRUE(stamp.getProperty("r", &asText));
    EXPECT_EQ(asText, "");
    float asFloat = 0;
    EXPECT_TRUE(stamp.getProperty("r", &asFloat));
    EXPECT_EQ(asFloat, 2.75f);

    EXPECT_TRUE(stamp.setProperty("r", 7));
    EXPECT_TRUE(stamp.getProperty("r", &asInteger));
    EXPECT_EQ(asInteger, 7);
    EXPECT_EQ(stamp.getPropertyType(0), 1);  // setters never retype
    double real = 0;
    stamp.getProperty("r", &real);
    EXPECT_EQ(real, 2.75);
}

TEST(KelSimpleStamp, UnknownNamesAndPositionsAreRefused)
{
    KelSimpleStamp stamp;
    stamp.addProperty("a", "A", 1, "", true, true);
    int value = 42;
    EXPECT_FALSE(stamp.getProperty("b", &value));
    EXPECT_EQ(value, 42);
    std::string text = "kept";
    EXPECT_FALSE(stamp.getProperty("b", &text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(stamp.setProperty("b", 1));
    EXPECT_FALSE(stamp.setProperty("b", "text"));
    EXPECT_FALSE(stamp.setProperty("b", true));
    EXPECT_EQ(stamp.getPropertiesCount(), 1);
    EXPECT_EQ(stamp.getPropertyName(1), "");
    EXPECT_EQ(stamp.getPropertyName(-1), "");
    EXPECT_EQ(stamp.getPropertyType(5), -1);
    EXPECT_EQ(stamp.getPropertyTypeByName("b"), -1);
}

TEST(KelSimpleStamp, TextLiteralGoesToTheTextSetter)
{
    KelSimpleStamp stamp;
    stamp.addProperty("s", "S", "", true, false, true);
    stamp.addProperty("s2", "S2", false, true, -1, true);
    EXPECT_TRUE(stamp.setProperty("s", "abc"));
    std::string text;
    stamp.getProperty("s", &text);
    EXPECT_EQ(text, "abc");
    bool flag = true;
    stamp.getProperty("s", &flag);
    EXPECT_FALSE(flag);
}

TEST(KelSimpleStamp, ClearEmptiesPropertiesButKeepsGroups)
{
    KelSimpleStamp stamp;
    stamp.addProperty("a", "A", 1, "", true, true);
    stamp.addGroup("g");
    stamp.createGroupElement("g", "k");
    stamp.clear();
    EXPECT_EQ(stamp.getPropertiesCount(), 0);
    EXPECT_EQ(stamp.getPropertyTypeByName("a"), -1);
    EXPECT_TRUE(stamp.addProperty("a", "A", 2, "", true, true));
    int value = 0;
    stamp.getProperty("a", &value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(stamp.getGroupsCount(), 1);
    EXPECT_EQ(stamp.getGroupSize(0), 1);
}

// ---- Groups --------------------------------------------------------------------------

TEST(KelSimpleStamp, GroupElementsAreKeyedInOrder)
{
    KelSimpleStamp stamp;
    EXPECT_TRUE(stamp.addGroup("holes"));
    EXPECT_FALSE(stamp.addGroup("holes"));
    EXPECT_TRUE(stamp.addGroup("sets"));
    EXPECT_EQ(stamp.getGroupsCount(), 2);
    EXPECT_EQ(stamp.getGroupName(1), "sets");
    EXPECT_EQ(stamp.getGroupName(2), "");
    EXPECT_EQ(stamp.getGroupSize(2), 0);

    EXPECT_EQ(stamp.createGroupElement("holes", "DH1"), 0);
    EXPECT_EQ(stamp.createGroupElement("holes", "DH2"), 1);
    EXPECT_EQ(stamp.createGroupElement("none", "DH3"), -1);
    EXPECT_EQ(stamp.getGroupSize(0), 2);
    EXPECT_EQ(stamp.getGroupElementKey("holes", 1), "DH2");
    EXPECT_EQ(stamp.getGroupElementKey("holes", 2), "");
    EXPECT_EQ(stamp.getGroupElementKey("none", 0), "");
    EXPECT_NE(stamp.getGroupElement("holes", "DH1"), nullptr);
    EXPECT_EQ(stamp.getGroupElement("holes", "DH9"), nullptr);
    EXPECT_EQ(stamp.getGroupElement("none", "DH1"), nullptr);
}

TEST(KelSimpleStamp, ReusedKeyNamesTheNewElement)
{
    KelSimpleStamp stamp;
    stamp.addGroup("g");
    stamp.createGroupElement("g", "k");
    stamp.getGroupElement("g", "k")->addProperty("v", "V", 1, "", true, true);
    EXPECT_EQ(stamp.createGroupElement("g", "k"), 1);
    EXPECT_EQ(stamp.getGroupSize(0), 2);
    EXPECT_EQ(stamp.getGroupElement("g", "k")->getPropertiesCount(), 0);
    EXPECT_EQ(stamp.getGroupElementKey("g", 0), "k");
}

TEST(KelSimpleStamp, SetGroupElementCopiesIntoDeclaredPropertiesOnly)
{
    KelSimpleStamp stamp;
    stamp.addGroup("g");
    stamp.createGroupElement("g", "k");
    stamp.getGroupElement("g", "k")->addProperty("v", "V", 1, "", true, true);

    KelSimpleStamp source;
    source.addProperty("v", "V", 5, "", true, true);
    source.addProperty("w", "W", 6, "", true, true);
    EXPECT_TRUE(stamp.setGroupElement("g", "k", source));
    EXPECT_FALSE(stamp.setGroupElement("g", "other", source));
    EXPECT_FALSE(stamp.setGroupElement("h", "k", source));

    KelStamp* element = stamp.getGroupElement("g", "k");
    int v = 0;
    element->getProperty("v", &v);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(element->getPropertiesCount(), 1);
}

} // namespace
