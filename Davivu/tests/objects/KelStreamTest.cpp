#include "objects/KelStream.h"

#include "StreamTestObjects.h"

#include "StreamRoundTrip.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using stream_test::readBack;
using stream_test::written;

// Reads the object from the bytes; false when the stream failed.
std::streamoff position(std::stringstream& stream)
{
    return stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

// ---- Golden bytes ---------------------------------------------------------------------

struct GoldenCase {
    int32_t mode;
    std::string bytes;
};

class PointGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PointGolden, WritesReadsAndRewritesTheExactBytes)
{
    TestPoint point(1.5, -2.0);
    EXPECT_EQ(written(point, GetParam().mode), GetParam().bytes);

    TestPoint back;
    ASSERT_TRUE(readBack(back, GetParam().mode, GetParam().bytes));
    EXPECT_EQ(back.xCoord, 1.5);
    EXPECT_EQ(back.yCoord, -2.0);
    EXPECT_EQ(written(back, GetParam().mode), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PointGolden,
    ::testing::Values(
        GoldenCase{0, "27        \n" + bytesOf({0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0})},
        GoldenCase{1, "18        \n1.5 -2 "},
        GoldenCase{2, "<KelPoint2D>\n<xCoord>\n1.5\n</xCoord>\n<yCoord>\n-2\n</yCoord>\n</KelPoint2D>\n"}));

TEST(PointGolden, SizesFollowTheFormat)
{
    TestPoint point(1.5, -2.0);
    EXPECT_EQ(written(point, 0).size(), 27u);
    EXPECT_EQ(written(point, 1).size(), 18u);
    EXPECT_EQ(written(point, 2).size(), 72u);
}

TEST(PointGolden, TextReaderDiscardsTheFinalBlankAtTheBlockEnd)
{
    std::stringstream stream("18        \n1.5 -2 " "tail");
    TestPoint point;
    point.setSerialMode(1);
    point.serialize(&stream, true, true);
    ASSERT_FALSE(stream.fail());
    EXPECT_EQ(position(stream), 18);
}

class AllKindsGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(AllKindsGolden, EveryFieldKindRoundTripsByteForByte)
{
    AllKinds sample = AllKinds::sample();
    EXPECT_EQ(written(sample, GetParam().mode), GetParam().bytes);

    AllKinds back;
    ASSERT_TRUE(readBack(back, GetParam().mode, GetParam().bytes));
    EXPECT_EQ(back.i, -7);
    EXPECT_EQ(back.u, 4000000000u);
    EXPECT_EQ(back.ll, -5000000000LL);
    if (GetParam().mode == 0) {
        EXPECT_EQ(back.f, 0.1f);
        EXPECT_EQ(back.d, 1.0 / 3.0);
    } else {
        EXPECT_FLOAT_EQ(back.f, 0.1f);
        EXPECT_NEAR(back.d, 1.0 / 3.0, 1e-15);
    }
    EXPECT_EQ(back.s, "a\nb");
    EXPECT_TRUE(back.b);
    EXPECT_EQ(back.c, 'x');
    EXPECT_EQ(back.blob, "z\n");
    EXPECT_EQ(written(back, GetParam().mode), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AllKindsGolden,
    ::testing::Values(
        GoldenCase{0, "58        \n" +
                          bytesOf({0xF9, 0xFF, 0xFF, 0xFF,                            // -7
                                   0x00, 0x28, 0x6B, 0xEE,                            // 4000000000
                                   0x00, 0x0E, 0xFA, 0xD5, 0xFE, 0xFF, 0xFF, 0xFF,    // -5000000000
                                   0x00, 0x00, 0x00, 0xA0, 0x99, 0x99, 0xB9, 0x3F,    // 0.1f widened
                                   0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD5, 0x3F}) + // 1/3
                          "a\ab\n" + bytesOf({1}) + "x" + "BLOB 2\nz\n"},
        GoldenCase{1, "90        \n-7 -294967296 -5000000000 0.100000001490116 0.333333333333333 "
                      "a\ab\n1 x BLOB 2\nz\n"},
        GoldenCase{2, "<AllKinds>\n<i>\n-7\n</i>\n<u>\n-294967296\n</u>\n<ll>\n-5000000000\n</ll>\n"
                      "<f>\n0.100000001490116\n</f>\n<d>\n0.333333333333333\n</d>\n<s>\na\ab\n</s>\n"
                      "<b>\n1\n</b>\n<c>\nx\n</c>\nBLOB 2\nz\n</AllKinds>\n"}));

// ---- Strings ----------------------------------------------------------------------------

struct TextCase {
    std::string value;
    std::string line;       // the value as written in modes 0 and 1
    std::string readBack;
};

class StringField : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringField, IsOneEscapedLineInEveryMode)
{
    const TextCase& c = GetParam();
    Named named;
    named.name = c.value;
    for (int32_t mode : {0, 1}) {
        const std::string bytes = written(named, mode, false);
        EXPECT_EQ(bytes, c.line) << "mode " << mode;
        Named back;
        ASSERT_TRUE(readBack(back, mode, bytes, false));
        EXPECT_EQ(back.name, c.readBack) << "mode " << mode;
    }
    const std::string xml = written(named, 2, false);
    EXPECT_EQ(xml, "<Named>\n<name>\n" + c.line + "</name>\n</Named>\n");
    Named back;
    ASSERT_TRUE(readBack(back, 2, xml, false));
    EXPECT_EQ(back.name, c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StringField,
    ::testing::Values(TextCase{"", "\n", ""},
                      TextCase{"a\nb", "a\ab\n", "a\nb"},
                      TextCase{"a\r\nb", "a\b\ab\n", "a\r\nb"},
                      TextCase{"  padded\t", "  padded\t\n", "padded"},
                      TextCase{"bell\aback\b", "bell\aback\b\n", "bell\nback\r"},
                      TextCase{"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9\n", "\xC3\xA9t\xC3\xA9"}));

// ---- Numbers and characters in text mode ------------------------------------------------

TEST(TextMode, NumbersUseFifteenSignificantDigits)
{
    AllKinds a;
    a.f = 0.1f;
    a.d = 1e-7;
    const std::string bytes = written(a, 1, false);
    EXPECT_NE(bytes.find("0.100000001490116 1e-07 "), std::string::npos) << bytes;
}

// A character field read in text mode after a number, a string, a blob and another
// character keeps its value, blanks and line feeds included.
class CharLayout : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new CharLayout(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        inout(stream, c1, "c1", read);
        inout(stream, n, "n", read);
        inout(stream, c2, "c2", read);
        inout(stream, text, "text", read);
        inout(stream, c3, "c3", read);
        inoutBlob(stream, blob, "blob", read);
        inout(stream, c4, "c4", read);
        inout(stream, c5, "c5", read);
        serializeEnd(stream, read, sized, start, size);
    }
    char c1 = 'a', c2 = ' ', c3 = '\n', c4 = 'q', c5 = ' ';
    int32_t n = 42;
    std::string text = "t";
    std::string blob = "B";
};

TEST(TextMode, CharacterFieldsSurviveAnyPredecessor)
{
    CharLayout source;
    for (int32_t mode : {0, 1, 2}) {
        const std::string bytes = written(source, mode);
        CharLayout back;
        back.c1 = back.c2 = back.c3 = back.c4 = back.c5 = '?';
        ASSERT_TRUE(readBack(back, mode, bytes)) << "mode " << mode;
        EXPECT_EQ(back.c1, 'a');
        EXPECT_EQ(back.n, 42);
        EXPECT_EQ(back.c2, ' ');
        EXPECT_EQ(back.text, "t");
        EXPECT_EQ(back.c3, '\n');
        EXPECT_EQ(back.blob, "B");
        EXPECT_EQ(back.c4, 'q');
        EXPECT_EQ(back.c5, ' ');
        EXPECT_EQ(written(back, mode), bytes);
    }
}

TEST(Blob, EmptyBlobIsTheWordAndAZero)
{
    AllKinds a;
    a.setSerialMode(0);
    std::stringstream stream;
    a.inoutBlob(&stream, a.blob, "blob", false);
    EXPECT_EQ(stream.str(), "BLOB 0\n");
}

TEST(Blob, BytesAreCopiedUnchanged)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    for (int32_t mode : {0, 1, 2}) {
        AllKinds a = AllKinds::sample();
        a.blob = bytes;
        AllKinds back;
        ASSERT_TRUE(readBack(back, mode, written(a, mode))) << "mode " << mode;
        EXPECT_EQ(back.blob, bytes);
    }
}

TEST(UnknownMode, WritesOnlyTheLengthLine)
{
    AllKinds a = AllKinds::sample();
    EXPECT_EQ(written(a, 7), "11        \n");
    EXPECT_EQ(written(a, 7, false), "");
    AllKinds back = AllKinds::sample();
    ASSERT_TRUE(readBack(back, 7, "11        \n"));
    EXPECT_EQ(back.i, -7);
    EXPECT_EQ(back.s, "");  // a string field reads as empty
}

// ---- Versioned layers ---------------------------------------------------------------

class Layers : public ::testing::TestWithParam<int32_t> {};

TEST_P(Layers, OlderReaderSkipsWhatANewerWriterAppended)
{
    const int32_t mode = GetParam();
    Layered newer(3);
    newer.a = 5;
    newer.b = "appended";
    newer.c = 2.25;
    Named after;
    after.name = "next object";
    newer.setSerialMode(mode);
    after.setSerialMode(mode);
    std::stringstream stream;
    newer.serialize(&stream, false, true);
    after.serialize(&stream, false, true);

    Layered older(1);
    Named afterBack;
    older.setSerialMode(mode);
    afterBack.setSerialMode(mode);
    older.serialize(&stream, true, true);
    EXPECT_EQ(position(stream), static_cast<std::streamoff>(written(newer, mode).size()));
    afterBack.serialize(&stream, true, true);
    ASSERT_FALSE(stream.fail());
    EXPECT_EQ(older.a, 5);
    EXPECT_EQ(older.b, "default b");
    EXPECT_EQ(afterBack.name, "next object");
}

TEST_P(Layers, NewerReaderKeepsDefaultsOfLayersAnOlderWriterLacked)
{
    const int32_t mode = GetParam();
    for (int writerLayers : {1, 2}) {
        Layered older(writerLayers);
        older.a = 9;
        older.b = "from writer";
        Layered newer(3);
        newer.b = "mine";
        newer.c = 7.5;
        ASSERT_TRUE(readBack(newer, mode, written(older, mode)));
        EXPECT_EQ(newer.a, 9);
        EXPECT_EQ(newer.b, writerLayers >= 2 ? "from writer" : "mine");
        EXPECT_EQ(newer.c, 7.5);
    }
}

INSTANTIATE_TEST_SUITE_P(SizedModes, Layers, ::testing::Values(0, 1));

TEST(Layers, XmlReaderReadsEveryLayerItKnows)
{
    Layered source(3);
    source.a = 1;
    source.b = "two";
    source.c = 3.0;
    const std::string xml = written(source, 2);
    EXPECT_EQ(xml, "<Layered>\n<a>\n1\n</a>\n<b>\ntwo\n</b>\n<c>\n3\n</c>\n</Layered>\n");
    Layered back(3);
    ASSERT_TRUE(readBack(back, 2, xml));
    EXPECT_EQ(back.b, "two");
    EXPECT_EQ(back.c, 3.0);
}

// ---- Members ------------------------------------------------------------------------

TEST(Members, MemberKeepsItsOwnModeInsideItsOwner)
{
    Holder holder;
    holder.n = 3;
    holder.own = TestPoint(1.5, -2.0);
    holder.follower = TestPoint(0.5, 4.0);
    holder.tail = "end";
    // Owner in text mode: "own" stays binary, "follower" follows the owner.
    const std::string expected = "61        \n3 27        \n" +
                                 bytesOf({0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}) +
                                 "17        \n0.5 4 end\n";
    EXPECT_EQ(written(holder, 1), expected);
    EXPECT_EQ(holder.own.getSerialMode(), 0);
    EXPECT_EQ(holder.follower.getSerialMode(), 0);

    Holder back;
    ASSERT_TRUE(readBack(back, 1, expected));
    EXPECT_EQ(back.n, 3);
    EXPECT_EQ(back.own.xCoord, 1.5);
    EXPECT_EQ(back.own.yCoord, -2.0);
    EXPECT_EQ(back.follower.xCoord, 0.5);
    EXPECT_EQ(back.follower.yCoord, 4.0);
    EXPECT_EQ(back.tail, "end");
    EXPECT_EQ(written(back, 1), expected);
}

TEST(Members, StartChildSetsModeStampPrefixAndEndChildRestores)
{
    class Probe : public TestPoint {
    public:
        std::string prefix() const { return m_serialPrefix; }
        void setPrefix(std::string p) { m_serialPrefix = std::move(p); }
    };
    Probe owner;
    owner.setSerialMode(2);
    owner.setPrefix("outer");
    Probe member;
    member.setSerialMode(1);
    member.startChild(owner, "inner", false);
    EXPECT_EQ(member.getSerialMode(), 2);
    EXPECT_EQ(member.prefix(), "inner_outer");
    member.endChild();
    EXPECT_EQ(member.getSerialMode(), 1);
    EXPECT_EQ(member.prefix(), "");

    member.startChild(owner, "inner", true);
    EXPECT_EQ(member.getSerialMode(), 1);
    member.endChild();
}

// ---- Bad input ------------------------------------------------------------------------

TEST(BadInput, EveryTruncationFailsWithoutCrashing)
{
    Holder holder;
    holder.n = 3;
    holder.own = TestPoint(1.5, -2.0);
    holder.tail = "end";
    for (int32_t mode : {0, 1, 2}) {
        const std::string bytes = written(holder, mode);
        // Mode 2 has no lengths: a cut inside the last line is read as that line.
        const size_t lastLine = bytes.rfind('\n', bytes.size() - 2) + 1;
        const size_t mustFailBelow = mode == 2 ? lastLine + 1 : bytes.size();
        for (size_t cut = 0; cut < mustFailBelow; ++cut) {
            Holder back;
            EXPECT_FALSE(readBack(back, mode, bytes.substr(0, cut))) << "mode " << mode << " cut " << cut;
        }
        AllKinds all = AllKinds::sample();
        const std::string allBytes = written(all, mode);
        const size_t allLastLine = allBytes.rfind('\n', allBytes.size() - 2) + 1;
        for (size_t cut = 0; cut < (mode == 2 ? allLastLine + 1 : allBytes.size()); ++cut) {
            AllKinds back;
            EXPECT_FALSE(readBack(back, mode, allBytes.substr(0, cut))) << "mode " << mode << " cut " << cut;
        }
    }
}

TEST(BadInput, MemberBlockLongerThanItsOwnerIsRefused)
{
    Holder holder;
    holder.own = TestPoint(1.5, -2.0);
    holder.tail = "end";
    std::string bytes = written(holder, 1);
    const size_t member = bytes.find("27        \n");
    ASSERT_NE(member, std::string::npos);
    bytes.replace(member, 2, "99");
    Holder back;
    EXPECT_FALSE(readBack(back, 1, bytes));
}

TEST(BadInput, ReadsStopAtTheEndOfTheirBlock)
{
    // The point's block claims 20 bytes: its second double would cross the block end.
    std::string bytes = "20        \n" + bytesOf({0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0});
    std::stringstream stream(bytes);
    TestPoint point;
    point.yCoord = 42.0;
    point.serialize(&stream, true, true);
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(point.xCoord, 1.5);
    EXPECT_EQ(point.yCoord, 42.0);
    EXPECT_LE(position(stream), 20);

    // A string whose line feed lies beyond the block is not read past it.
    std::stringstream text("13        \nabc\nNEXT\n");
    Named named;
    named.setSerialMode(1);
    named.serialize(&text, true, true);
    EXPECT_TRUE(text.fail());
    EXPECT_LE(position(text), 13);
}

TEST(BadInput, DamagedLengthLinesAndCountsFail)
{
    const std::string cases[] = {
        "-5        \nabc\n",          // negative length
        "3         \nabc\n",          // shorter than its own length line
        "x         \nabc\n",          // no digits
        "99999999999999999999\n",     // beyond 32 bits
    };
    for (const std::string& bytes : cases) {
        Named named;
        EXPECT_FALSE(readBack(named, 1, bytes)) << bytes;
    }
    std::stringstream blob("BLOB 2000000000\nab");
    AllKinds a;
    std::string data = "kept";
    a.inoutBlob(&blob, data, "blob", true);
    EXPECT_TRUE(blob.fail());
    EXPECT_EQ(data, "kept");
}

TEST(BadInput, RandomDamageNeverCrashes)
{
    Holder holder;
    holder.n = 12345;
    holder.own = TestPoint(1.5, -2.0);
    holder.follower = TestPoint(-0.25, 1e300);
    holder.tail = "tail text";
    std::mt19937 generator(20240517);
    int failures = 0;
    for (int32_t mode : {0, 1, 2}) {
        const std::string original = written(holder, mode);
        std::uniform_int_distribution<size_t> at(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 3000; ++round) {
            std::string damaged = original;
            const int flips = 1 + round % 4;
            for (int k = 0; k < flips; ++k)
                damaged[at(generator)] = static_cast<char>(byte(generator));
            Holder back;
            std::stringstream stream(damaged);
            back.setSerialMode(mode);
            back.serialize(&stream, true, true);
            EXPECT_LE(position(stream), static_cast<std::streamoff>(damaged.size()));
            failures += stream.fail() ? 1 : 0;
        }
    }
    EXPECT_GT(failures, 1000);
}

TEST(BadInput, FailedStreamReadsNothingMore)
{
    std::stringstream stream("");
    stream.setstate(std::ios_base::failbit);
    AllKinds a = AllKinds::sample();
    a.setSerialMode(1);
    a.serialize(&stream, true, false);
    EXPECT_EQ(a.i, -7);
    EXPECT_EQ(a.d, 1.0 / 3.0);
    EXPECT_EQ(a.blob, "z\n");
}

} // namespace
