#include "kelplat/MemoryStatus.h"
#include "pit/OpenPit.h"
#include "kelui/MessageBoxTesting.h"

#include "PitTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace {

using pit_test::add;
using pit_test::PitProbe;

class NestedPits : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::MemoryStatus m;
        m.totalPhys = uint64_t(64) << 30;
        m.availPhys = uint64_t(40) << 30;
        struct Fixed : kel::MemoryStatusProvider {
            kel::MemoryStatus m;
            kel::MemoryStatus query() const override { return m; }
        };
        auto fixed = std::make_shared<Fixed>();
        fixed->m = m;
        kel::setMemoryStatusProvider(fixed);
    }
    void TearDown() override { kel::setMemoryStatusProvider(nullptr); }
};

void slopeCone(OpenPit& pit, double degrees)
{
    auto* c = new OpenPit::SimpleCone();
    c->setSlope(degrees);
    pit.addCone(c, -1);
}

double profitOf(const OpenPit& pit, int32_t index)
{
    int32_t i, j, k;
    double p = 0;
    pit.getBlock(index, &i, &j, &k, nullptr, &p);
    return p;
}

// True when every block of the pit has the blocks of its precedence pattern in the pit.
bool closedUnderPattern(const PitProbe& pit, const std::vector<int32_t>& blocks, int32_t slope)
{
    const std::set<int32_t> in(blocks.begin(), blocks.end());
    const std::set<OpenPit::Block> pattern = pit.pattern(slope);
    for (int32_t b : blocks) {
        int32_t i, j, k;
        pit.getBlock(b, &i, &j, &k);
        for (const OpenPit::Block& o : pattern) {
            const int32_t w = pit.getBlockIndex(i + o.i, j + o.j, k + o.k);
            if (w > 0 && !in.count(w))
                return false;
        }
    }
    return true;
}

TEST_F(NestedPits, BauxitePitIsClosedAndNoBetterThanTheFlowPit)
{
    constexpr int32_t nx = 120, ny = 120, nz = 26;
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
    std::vector<double> values;
    double v;
    while (in >> v)
        values.push_back(v);
    ASSERT_EQ(values.size(), size_t(nx) * ny * nz);
    PitProbe pit;
    pit.setMatrix(nx, ny, nz, 10, 10, 10);
    slopeCone(pit, 45);
    int32_t positive = 0;
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                const double x = values[i + nx * (j + ny * k)];
                positive += x > 0;
                add(pit, i, j, k, x);
            }
    ASSERT_EQ(positive, 37671);
    std::vector<int32_t> blocks;
    ASSERT_EQ(pit.dressedCone(&blocks, false), 0);
    double value = 0;
    for (int32_t b : blocks)
        value += profitOf(pit, b);
    EXPECT_TRUE(closedUnderPattern(pit, blocks, 0));
    // The maximum-flow pit of this model is worth 28,258,171.
    EXPECT_LE(value, 28258171.0);
    EXPECT_GT(value, 0.9 * 28258171.0);
    std::vector<int32_t> again = blocks;
    const double total = pit.recreatePit(&again);
    EXPECT_DOUBLE_EQ(total, value);
    EXPECT_TRUE(closedUnderPattern(pit, again, 0));
    EXPECT_LE(again.size(), blocks.size());
}

} // namespace
