#include "objects/KelValue.h"

#include "StreamTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

struct ValueTextCase {
    KelValue value;
    const char* text;
    double number;
};

class KelValueConversions : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(KelValueConversions, GiveTextAndNumber)
{
    EXPECT_EQ(GetParam().value.getString(), GetParam().text);
    EXPECT_EQ(GetParam().value.getNumber(), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KelValueConversions,
    ::testing::Values(ValueTextCase{KelValue(), "0", 0.0},
                      ValueTextCase{KelValue(true), "1", 1.0},
                      ValueTextCase{KelValue(false), "0", 0.0},
                      ValueTextCase{KelValue(int32_t{-12}), "-12", -12.0},
                      ValueTextCase{KelValue(9000000000LL), "9000000000", 9e9},
                      ValueTextCase{KelValue(2.5), "2.5", 2.5},
                      ValueTextCase{KelValue(3.0), "3", 3.0},
                      ValueTextCase{KelValue(100.0), "100", 100.0},
                      ValueTextCase{KelValue(0.125), "0.125", 0.125},
                      ValueTextCase{KelValue(1.0000004), "1", 1.0000004},
                      ValueTextCase{KelValue(-0.0), "-0", -0.0},
                      ValueTextCase{KelValue(1e-7), "0", 1e-7},
                      ValueTextCase{KelValue(0.5f), "0.5", 0.5},
                      ValueTextCase{KelValue("abc"), "abc", 3.0},
                      ValueTextCase{KelValue(std::string("\xC3\xA9")), "\xC3\xA9", 2.0}));

TEST(KelValue, SettersChangeOnlyTheirMember)
{
    KelValue v(2.5);
    v.setValue(int32_t{7});
    EXPECT_EQ(v.getType(), 2);
    EXPECT_EQ(v.getLong(), 7);
    double d = -1.0;
    v.getValue(&d);
    EXPECT_EQ(d, 7.0);
    EXPECT_TRUE(v != KelValue(int32_t{7}));  // m_dValue still holds 2.5

    KelValue same;
    same.setValue(int32_t{7});
    EXPECT_FALSE(same != KelValue(int32_t{7}));
}

TEST(KelValue, GettersOfTheWrongTypeLeaveTheVariable)
{
    const KelValue text("t");
    bool b = true;
    int32_t l = 5;
    long long ll = 6;
    double d = 7.0;
    float f = 8.0f;
    text.getValue(&b);
    text.getValue(&l);
    text.getValue(&ll);
    text.getValue(&d);
    text.getValue(&f);
    EXPECT_TRUE(b);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(ll, 6);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(f, 8.0f);

    std::string s = "kept";
    KelValue(2.0).getValue(&s);
    EXPECT_EQ(s, "kept");
    text.getValue(&s);
    EXPECT_EQ(s, "t");

    float fromBool = 0.0f;
    KelValue(true).getValue(&fromBool);
    EXPECT_EQ(fromBool, 1.0f);
}

TEST(KelValue, TypeTests)
{
    EXPECT_TRUE(KelValue(true).isBool());
    EXPECT_TRUE(KelValue(int32_t{1}).isLong() && KelValue(int32_t{1}).isInt());
    EXPECT_TRUE(KelValue(1.0).isDouble() && KelValue(1.0f).isFloat());
    EXPECT_TRUE(KelValue("x").isString());
    EXPECT_TRUE(KelValue(1LL).isLongLong());
    EXPECT_FALSE(KelValue(true).isNumber());
    EXPECT_FALSE(KelValue("x").isNumber());
    EXPECT_TRUE(KelValue(int32_t{1}).isNumber() && KelValue(1.0).isNumber() && KelValue(1LL).isNumber());
}

struct SetNumberCase {
    double x;
    int32_t type;
    const char* text;
};

class KelValueSetNumber : public ::testing::TestWithParam<SetNumberCase> {};

TEST_P(KelValueSetNumber, TruncatesTowardZero)
{
    KelValue v("previous text");
    v.setNumber(GetParam().x, GetParam().type);
    EXPECT_EQ(v.getType(), GetParam().type);
    EXPECT_EQ(v.getString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KelValueSetNumber,
    ::testing::Values(SetNumberCase{3.9, 2, "3"}, SetNumberCase{-3.9, 5, "-3"}, SetNumberCase{0.0, 1, "0"},
                      SetNumberCase{std::nan(""), 1, "1"}, SetNumberCase{5.0, 4, ""},
                      SetNumberCase{1.25, 3, "1.25"},
                      // out of range and NaN give the lowest integer, as the processor does
                      SetNumberCase{1e20, 2, "-2147483648"}, SetNumberCase{std::nan(""), 5, "-9223372036854775808"}));

TEST(KelValue, InitZeroesNumbersAndKeepsTypeAndText)
{
    KelValue v("text");
    v.setValue(true);
    v.setValue(int32_t{3});
    v.init();
    EXPECT_EQ(v.getType(), 2);
    EXPECT_EQ(v.getLong(), 0);
    EXPECT_FALSE(v.getBool());
    EXPECT_EQ(v.getStringValue(), "text");
    EXPECT_FALSE(std::nan("") == std::nan(""));
    EXPECT_TRUE(KelValue(std::nan("")) != KelValue(std::nan("")));
}

struct HashCase {
    KelValue value;
    int32_t seed;
    int32_t hash;
};

class KelValueHash : public ::testing::TestWithParam<HashCase> {};

TEST_P(KelValueHash, FoldsTheTypedBytesIntoTheSeed)
{
    EXPECT_EQ(GetParam().value.getHashCode(GetParam().seed), GetParam().hash);
}

// Reference values: FNV-1a 64 (low 32 bits) over the little-endian value bytes,
// added to the seed, then FNV-1a over the four bytes of that sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, KelValueHash,
    ::testing::Values(HashCase{KelValue(), 0, -1647438859}, HashCase{KelValue(int32_t{12}), 0, -1914635539},
                      HashCase{KelValue(0.0), 0, 1953238273}, HashCase{KelValue(-0.0), 0, 1953238273},
                      HashCase{KelValue("abc"), 5, -2146735990}, HashCase{KelValue(""), 0, -748014881},
                      HashCase{KelValue(true), 3, 154657575}, HashCase{KelValue(-1LL), 0, -1597465153}));

TEST(KelValue, HashOfNoValueIgnoresStaleMembers)
{
    KelValue stale(4.5);
    stale.setNumber(0.0, 0);
    EXPECT_EQ(stale.getHashCode(0), KelValue().getHashCode(0));
}

struct StreamCase {
    int32_t mode;
    std::string bytes;
};

class KelValueStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(KelValueStream, LongValueLayout)
{
    KelValue v(int32_t{12});
    v.setSerialMode(GetParam().mode);
    EXPECT_EQ(v.getStream(), GetParam().bytes);
    KelValue back(9.5);
    back.setSerialMode(GetParam().mode);
    ASSERT_TRUE(back.setStream(GetParam().bytes));
    EXPECT_EQ(back.getType(), 2);
    EXPECT_EQ(back.getLong(), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KelValueStream,
    ::testing::Values(StreamCase{0, "16        \nC" + bytesOf({0x0C, 0, 0, 0})},
                      StreamCase{1, "16        \nC 12 "},
                      StreamCase{2, "<KelValue>\n<type>\nC\n</type>\n<lValue>\n12\n</lValue>\n</KelValue>\n"}));

TEST(KelValue, EveryTypeRoundTripsInEveryMode)
{
    const KelValue values[] = {KelValue(), KelValue(true), KelValue(int32_t{-5}), KelValue(0.1),
                               KelValue("two\nlines"), KelValue(-5000000000LL)};
    for (int32_t mode : {0, 1, 2}) {
        for (const KelValue& source : values) {
            KelValue copy = source;
            copy.setSerialMode(mode);
            const std::string bytes = copy.getStream();
            KelValue back;
            back.setSerialMode(mode);
            ASSERT_TRUE(back.setStream(bytes)) << "mode " << mode;
            EXPECT_EQ(back.getType(), source.getType());
            EXPECT_EQ(back.getString(), source.getString());
            EXPECT_EQ(back.getStream(), bytes);
        }
    }
}

// An owner that embeds a value in its own mode.
class ValueOwner : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new ValueOwner(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        inout(stream, count, "count", read);
        value.startChild(*this, "value", true);
        value.serialize(stream, read, sized);
        value.endChild();
        serializeEnd(stream, read, sized, start, size);
    }
    int32_t count = 0;
    KelValue value;
};

TEST(KelValue, EmbeddedInATextOwnerStaysBinary)
{
    ValueOwner owner;
    owner.count = 4;
    owner.value.setValue(2.5);
    owner.setSerialMode(1);
    const std::string bytes = owner.getStream();
    EXPECT_EQ(bytes, "33        \n4 20        \nD" + bytesOf({0, 0, 0, 0, 0, 0, 0x04, 0x40}));
    ValueOwner back;
    back.setSerialMode(1);
    ASSERT_TRUE(back.setStream(bytes));
    EXPECT_EQ(back.count, 4);
    EXPECT_TRUE(back.value.isDouble());
    EXPECT_EQ(back.value.getNumber(), 2.5);
}

TEST(KelValue, UnknownLetterReadsNoValue)
{
    KelValue v(3.5);
    v.setSerialMode(0);
    ASSERT_TRUE(v.setStream("12        \nZ"));
    EXPECT_EQ(v.getType(), 'Z' - 'A');
    EXPECT_EQ(v.getNumber(), 0.0);
    EXPECT_EQ(v.getString(), "");
}

} // namespace
