#include "cellmodels/KelImplicitInterval.h"

#include "CellModelTestSupport.h"
#include "intervals/Interval.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using kel::test::verticalInterval;

KelImplicitInterval userInterval(const std::string& group, const std::string& name)
{
    KelImplicitInterval i = verticalInterval("", 0, 0, 1, 2);
    i.userGroup = group;
    i.userName = name;
    return i;
}

TEST(KelImplicitInterval, IdsOfHoleUserAndEmptyIntervals)
{
    KelImplicitInterval hole = verticalInterval("DH001", 1, 2, 12.5, 14);
    EXPECT_EQ(hole.createID(), "DH001_12.500000_14.000000");
    KelImplicitInterval turned = hole;
    turned.swap();
    EXPECT_TRUE(turned == hole);
    EXPECT_DOUBLE_EQ(turned.fromZ, -14);

    KelImplicitInterval user = userInterval("USER", "7");
    user.from = 99;
    EXPECT_EQ(user.createID(), "USER_7");

    KelImplicitInterval none;
    EXPECT_EQ(none.createID(), "_");
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(hole.empty());

    // A hole name and a group: the group's ID, the hole's sort key.
    KelImplicitInterval both = verticalInterval("ZZ", 0, 0, 1, 2);
    both.userGroup = "USER";
    both.userName = "1";
    EXPECT_EQ(both.createID(), "USER_1");
    EXPECT_TRUE(verticalInterval("AA", 0, 0, 5, 6) < both);
    EXPECT_FALSE(both < verticalInterval("AA", 0, 0, 5, 6));
}

TEST(KelImplicitInterval, OrderByKeyThenFromThenTo)
{
    struct Case {
        KelImplicitInterval a, b;
        bool less;
    };
    const Case cases[] = {
        {verticalInterval("A", 0, 0, 1, 5), verticalInterval("AB", 0, 0, 0, 1), true},
        {verticalInterval("AB", 0, 0, 0, 1), verticalInterval("A", 0, 0, 1, 5), false},
        {verticalInterval("A", 0, 0, 1, 2), verticalInterval("A", 0, 0, 1, 3), true},
        {verticalInterval("A", 0, 0, 2, 3), verticalInterval("A", 0, 0, 1, 9), false},
        {verticalInterval("A", 0, 0, 1, 2), verticalInterval("A", 5, 5, 1, 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a < c.b, c.less) << c.a.createID() << " " << c.b.createID();
}

TEST(KelImplicitInterval, FromKernelIntervalSplitsGroupWords)
{
    struct Case {
        const char* name;
        const char* hole;
        const char* group;
        const char* user;
    };
    const Case cases[] = {{"USER_X", "", "USER", "X"},
                          {"USER", "USER", "keep", "kept"},
                          {"BORDER_2", "", "BORDER", "2"},
                          {"BORDER", "BORDER", "keep", "kept"}};
    for (const Case& c : cases) {
        Interval kernel;
        const double p[3] = {1, 2, 3};
        const double q[3] = {4, 5, 6};
        kernel.set(3, 10, p, 20, q, c.name, true, 0);
        KelImplicitInterval i;
        i.userGroup = "keep";
        i.userName = "kept";
        i.indexPosition = 9;
        i.fromInterval(kernel);
        EXPECT_EQ(i.holeName, c.hole) << c.name;
        EXPECT_EQ(i.userGroup, c.group) << c.name;
        EXPECT_EQ(i.userName, c.user) << c.name;
        EXPECT_DOUBLE_EQ(i.from, 10);
        EXPECT_DOUBLE_EQ(i.toZ, 6);
        EXPECT_FALSE(i.swapped);
        EXPECT_EQ(i.indexPosition, 9);
    }
}

TEST(KelImplicitInterval, ToKernelIntervalJoinsNamesUpperCase)
{
    KelImplicitInterval user = userInterval("USER", "ab");
    user.indexPosition = 4;
    user.swapped = true;
    const Interval kernel = user.toInterval();
    EXPECT_EQ(kernel.getHoleName(), "USER_AB");
    EXPECT_EQ(kernel.getIndex(), 4);
    EXPECT_TRUE(kernel.getSwap());
    EXPECT_EQ(verticalInterval("dh1", 0, 0, 1, 2).toInterval().getHoleName(), "DH1");
}

TEST(KelImplicitInterval, SwapTwiceRestoresAndClearKeepsTheFlag)
{
    const KelImplicitInterval original = verticalInterval("H", 1, 2, 3, 8);
    KelImplicitInterval i = original;
    i.swap();
    EXPECT_TRUE(i.swapped);
    EXPECT_DOUBLE_EQ(i.from, 3);
    EXPECT_DOUBLE_EQ(i.to, 8);
    i.swap();
    EXPECT_FALSE(i.swapped);
    EXPECT_DOUBLE_EQ(i.fromZ, original.fromZ);
    EXPECT_DOUBLE_EQ(i.toZ, original.toZ);
    i.swap();
    i.clear();
    EXPECT_TRUE(i.swapped);
    EXPECT_TRUE(i.empty());
}

TEST(KelImplicitInterval, UserFactorSpansThreeQuartersOfTheLength)
{
    KelImplicitInterval i;
    const double p[3] = {0, 0, 0};
    const double n[3] = {0, 0, 1};
    const double u[3] = {1, 0, 0};
    const double v[3] = {0, 1, 0};
    i.setUserVector(p, n, u, v);
    i.setUserFactor(4, 0, 0, 0);
    EXPECT_DOUBLE_EQ(i.fromZ, -1);
    EXPECT_DOUBLE_EQ(i.toZ, 2);
    EXPECT_DOUBLE_EQ(i.from, 1);
    EXPECT_DOUBLE_EQ(i.to, 1);
    EXPECT_DOUBLE_EQ(i.getLength(), 3);
    i.hpos = 2;
    i.vpos = -1;
    i.affectUserFactor();
    EXPECT_DOUBLE_EQ(i.fromX, 2);
    EXPECT_DOUBLE_EQ(i.fromY, -1);
}

TEST(KelImplicitInterval, MeanIntervalAveragesEndsAndMarksTheHole)
{
    const KelImplicitInterval m = KelImplicitInterval::createMeanInterval(
        verticalInterval("H", 0, 0, 10, 20), verticalInterval("K", 10, 4, 30, 40));
    EXPECT_EQ(m.holeName, "*H");
    EXPECT_DOUBLE_EQ(m.from, 20);
    EXPECT_DOUBLE_EQ(m.to, 30);
    EXPECT_DOUBLE_EQ(m.fromX, 5);
    EXPECT_DOUBLE_EQ(m.toY, 2);
    EXPECT_DOUBLE_EQ(m.toZ, -30);
}

TEST(KelImplicitInterval, StreamRoundTripAndOlderBlock)
{
    for (int32_t mode : {0, 1, 2}) {
        KelImplicitInterval written = userInterval("BORDER", "5");
        const double p[3] = {1, 2, 3};
        const double n[3] = {0, 0, 1};
        written.setUserVector(p, n, n, n);
        written.setUserFactor(8, 1, 2, 3);
        written.swapped = true;
        written.setSerialMode(mode);
        std::stringstream stream;
        written.serialize(&stream, false, true);
        KelImplicitInterval read;
        read.setSerialMode(mode);
        read.serialize(&stream, true, true);
        EXPECT_EQ(read.createID(), "BORDER_5") << mode;
        EXPECT_DOUBLE_EQ(read.pZ, 3) << mode;
        EXPECT_DOUBLE_EQ(read.zpos, 3) << mode;
        EXPECT_DOUBLE_EQ(read.toZ, written.toZ) << mode;
        EXPECT_TRUE(read.swapped) << mode;
    }

    // An older writer's block ends after "swapped".
    struct OldInterval : KelStream {
        KelStream* createInstance() const override { return nullptr; }
        void serialize(std::iostream* s, bool read, bool sized) override
        {
            int32_t size = 0;
            const int32_t start = serializeStart(s, read, sized, size);
            XmlHeader(s, "Interval", read);
            std::string hole = "OLD";
            double v = 7;
            bool swapped = true;
            inout(s, hole, "holeName", read);
            for (const char* key : {"from", "fromX", "fromY", "fromZ", "to", "toX", "toY", "toZ"})
                inout(s, v, key, read);
            inout(s, swapped, "swapped", read);
            XmlFooter(s, "Interval", read);
            serializeEnd(s, read, sized, start, size);
        }
    } old;
    std::stringstream stream;
    old.serialize(&stream, false, true);
    KelImplicitInterval read = userInterval("USER", "kept");
    read.pX = 42;
    read.serialize(&stream, true, true);
    EXPECT_EQ(read.holeName, "OLD");
    EXPECT_DOUBLE_EQ(read.toZ, 7);
    EXPECT_EQ(read.userGroup, "USER");
    EXPECT_EQ(read.userName, "kept");
    EXPECT_DOUBLE_EQ(read.pX, 42);
}

} // namespace
