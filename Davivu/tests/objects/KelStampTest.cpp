#include "objects/KelStamp.h"

#include "objects/KelSimpleStamp.h"
#include "objects/KelStampListener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The 64-bit FNV-1a, cut to 32 bits, written out here so that the hash is checked
// against the published algorithm and not against the library's own helper.
uint32_t fnv(const void* data, size_t size)
{
    uint64_t h = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return static_cast<uint32_t>(h);
}

uint32_t fnvOf32(uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    return fnv(bytes, 4);
}

// ---- Hash ----------------------------------------------------------------------------

TEST(KelStampHash, EmptyStampHashesTheSeedBytes)
{
    KelSimpleStamp stamp;
    EXPECT_EQ(static_cast<uint32_t>(stamp.getHashCode(0)), fnvOf32(0));
    EXPECT_EQ(static_cast<uint32_t>(stamp.getHashCode(77)), fnvOf32(77));
}

TEST(KelStampHash, SumsOneTermPerKind)
{
    KelSimpleStamp stamp;
    stamp.addProperty("n", "N", -3, "", true, true);
    stamp.addProperty("r", "R", 1.23456, "", true, true);
    stamp.addProperty("b", "B", true, true, -1, true);
    stamp.addProperty("s", "S", "abc", true, false, true);
    stamp.addProperty("e", "E", "", true, false, true);

    const unsigned char one = 1;
    uint32_t acc = 5;
    acc += fnvOf32(static_cast<uint32_t>(-3));
    acc += fnvOf32(12345);  // 1.23456 * 10000 truncated
    acc += fnv(&one, 1);
    acc += fnv("abc", 3);
    acc += 0x84222325u;  // the empty text
    EXPECT_EQ(static_cast<uint32_t>(stamp.getHashCode(5)), fnvOf32(acc));
}

TEST(KelStampHash, DoesNotDependOnDeclarationOrder)
{
    KelSimpleStamp first, second;
    first.addProperty("a", "A", 1, "", true, true);
    first.addProperty("b", "B", "x", true, false, true);
    first.addProperty("c", "C", 0.5, "", true, true);
    second.addProperty("c", "C", 0.5, "", true, true);
    second.addProperty("a", "A", 1, "", true, true);
    second.addProperty("b", "B", "x", true, false, true);
    EXPECT_EQ(first.getHashCode(0), second.getHashCode(0));
    second.setProperty("b", "y");
    EXPECT_NE(first.getHashCode(0), second.getHashCode(0));
}

struct RealPair {
    double a, b;
    bool same;
};

class KelStampRealHash : public ::testing::TestWithParam<RealPair> {};

TEST_P(KelStampRealHash, CountsFourDecimals)
{
    KelSimpleStamp a, b;
    a.addProperty("r", "R", GetParam().a, "", true, true);
    b.addProperty("r", "R", GetParam().b, "", true, true);
    EXPECT_EQ(a.getHashCode(0) == b.getHashCode(0), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Values, KelStampRealHash,
                         ::testing::Values(RealPair{1.00001, 1.00009, true}, RealPair{0.99999, 1.00001, false},
                                           RealPair{-0.00009, 0.00009, true},
                                           // beyond the 32-bit range every value is the lowest integer
                                           RealPair{1e12, -1e15, true}));

TEST(KelStampHash, LeavesOutExcludedNames)
{
    KelSimpleStamp a, b;
    a.addProperty("name", "Name", "first", true, false, true);
    a.addProperty("size", "Size", 3, "", true, true);
    b.addProperty("name", "Name", "second", true, false, true);
    b.addProperty("size", "Size", 3, "", true, true);
    EXPECT_NE(a.getHashCode(0), b.getHashCode(0));
    const std::set<std::string> excluded{"name"};
    EXPECT_EQ(a.getHashCode(0, excluded), b.getHashCode(0, excluded));
}

// ---- Copies --------------------------------------------------------------------------

TEST(KelStampCopy, CopyToAnEmptyStampCreatesNothing)
{
    KelSimpleStamp source;
    source.addProperty("a", "A", 1, "", true, true);
    source.addGroup("g");
    source.createGroupElement("g", "k");
    KelSimpleStamp target;
    source.copyTo(target);
    EXPECT_EQ(target.getPropertiesCount(), 0);
    EXPECT_EQ(target.getGroupsCount(), 0);
}

TEST(KelStampCopy, CopiesValuesByKindAndGroupElements)
{
    KelSimpleStamp source, target;
    for (KelSimpleStamp* s : {&source, &target}) {
        s->addProperty("n", "N", 0, "", true, true);
        s->addProperty("r", "R", 0.0, "", true, true);
        s->addProperty("b", "B", false, true, -1, true);
        s->addProperty("t", "T", "", true, false, true);
        s->addGroup("g");
        s->createGroupElement("g", "k");
        s->getGroupElement("g", "k")->addProperty("v", "V", 0.0, "", true, true);
    }
    source.setProperty("n", 9);
    source.setProperty("r", 2.5);
    source.setProperty("b", true);
    source.setProperty("t", "text");
    source.getGroupElement("g", "k")->setProperty("v", 7.5);

    source.copyTo(target);
    EXPECT_EQ(target.getHashCode(0), source.getHashCode(0));
    double v = 0;
    target.getGroupElement("g", "k")->getProperty("v", &v);
    EXPECT_EQ(v, 7.5);
}

TEST(KelStampCopy, CopyPropertiesLeavesOutExcludedNames)
{
    KelSimpleStamp source, target;
    source.addProperty("a", "A", 1, "", true, true);
    source.addProperty("b", "B", 2, "", true, true);
    target.addProperty("a", "A", 0, "", true, true);
    target.addProperty("b", "B", 0, "", true, true);
    source.copyPropertiesTo(target, {"a"});
    int a = -1, b = -1;
    target.getProperty("a", &a);
    target.getProperty("b", &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

// ---- Helpers -------------------------------------------------------------------------

TEST(KelStampHelpers, ReadingTakesTheValueAStampAlreadyHolds)
{
    KelSimpleStamp stamp;
    stamp.addProperty("title", "Title", "from sheet", true, false, true);
    stamp.addProperty("count", "Count", 12, "", true, true);

    std::string title = "from object";
    EXPECT_TRUE(stamp.addProperty(false, "title", "Title", &title, true, false, true));
    EXPECT_EQ(title, "from sheet");
    int count = 4;
    EXPECT_TRUE(stamp.addProperty(false, "count", "Count", &count, "", true, true));
    EXPECT_EQ(count, 12);

    int fresh = 4;
    EXPECT_TRUE(stamp.addProperty(false, "fresh", "Fresh", &fresh, "", true, true));
    EXPECT_EQ(fresh, 4);  // new property, declared with the variable's value
    count = 6;
    EXPECT_TRUE(stamp.addProperty(true, "count", "Count", &count, "", true, true));
    int stored = 0;
    stamp.getProperty("count", &stored);
    EXPECT_EQ(stored, 6);
}

TEST(KelStampHelpers, EveryVariableKindRoundTrips)
{
    KelSimpleStamp stamp;
    std::string text = "t", file = "f.csv";
    long l = 3;
    int i = 4;
    double d = 0.5;
    float f = 1.5f;
    bool b = true;
    int option = 2;
    EXPECT_TRUE(stamp.addProperty(true, "text", "Text", &text, true, false, true));
    EXPECT_TRUE(stamp.addProperty(true, "file", "File", &file, "*.csv", false, true, true));
    EXPECT_TRUE(stamp.addProperty(true, "l", "L", &l, "", true, true));
    EXPECT_TRUE(stamp.addProperty(true, "i", "I", &i, "", true, true));
    EXPECT_TRUE(stamp.addProperty(true, "d", "D", &d, "", true, true));
    EXPECT_TRUE(stamp.addProperty(true, "f", "F", &f, "", true, true));
    EXPECT_TRUE(stamp.addProperty(true, "b", "B", &b, true, -1, true));
    EXPECT_TRUE(stamp.addOptionProperty(true, "o", "O", &option, true, true));
    EXPECT_EQ(stamp.getPropertiesCount(), 8);
    EXPECT_EQ(stamp.getTypeCode(1), 'f');
    EXPECT_EQ(stamp.getTypeCode(7), 'o');

    text.clear();
    file.clear();
    l = i = option = 0;
    d = f = 0;
    b = false;
    EXPECT_TRUE(stamp.inoutProperty("text", &text, false));
    EXPECT_TRUE(stamp.inoutProperty("file", &file, false));
    EXPECT_TRUE(stamp.inoutProperty("l", &l, false));
    EXPECT_TRUE(stamp.inoutProperty("i", &i, false));
    EXPECT_TRUE(stamp.inoutProperty("d", &d, false));
    EXPECT_TRUE(stamp.inoutProperty("f", &f, false));
    EXPECT_TRUE(stamp.inoutProperty("b", &b, false));
    EXPECT_TRUE(stamp.inoutProperty("o", &option, false));
    EXPECT_EQ(text, "t");
    EXPECT_EQ(file, "f.csv");
    EXPECT_EQ(l, 3);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(option, 2);
    EXPECT_FALSE(stamp.inoutProperty("missing", &i, true));
}

// ---- Listeners -----------------------------------------------------------------------

class Picker : public KelStampListener {
public:
    std::string onButtonClick(std::string propertyName, std::string value) override
    {
        optionLists[propertyName] = {"a", "b"};
        return value + "!";
    }
};

TEST(KelStampListener, AnswersThroughItsHandlerAndClearsItsOptionLists)
{
    Picker picker;
    KelStampListener& listener = picker;
    EXPECT_EQ(listener.onButtonClick("dict", "x"), "x!");
    ASSERT_EQ(listener.optionLists.size(), 1u);
    EXPECT_EQ(listener.optionLists["dict"].size(), 2u);
    Picker copy = picker;
    EXPECT_EQ(copy.optionLists.size(), 1u);
    listener.clear();
    EXPECT_TRUE(listener.optionLists.empty());
}

TEST(KelStampListener, KernelStampRegistersNoListenerAndHasNoPresentation)
{
    KelSimpleStamp stamp;
    Picker picker;
    stamp.addProperty("dict", "Dict", "x", true, true, true);
    EXPECT_FALSE(stamp.addListener("dict", &picker));
    EXPECT_FALSE(stamp.edit());
    EXPECT_FALSE(stamp.append(stamp));
    std::string name;
    int32_t position = 7;
    EXPECT_FALSE(stamp.getNextProperty(&name, &position));
    EXPECT_EQ(position, 7);
    KelStamp& base = stamp;
    EXPECT_TRUE(base.addGroup("g"));
    EXPECT_FALSE(base.addGroup("g"));  // the kernel stamp keeps groups
}

} // namespace
