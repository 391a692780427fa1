#pragma once
#include "pit/OpenPit.h"

#include <cstdint>
#include <map>
#include <set>

namespace pit_test {

// An open pit whose precedence pattern and cones the tests can look at.
class PitProbe : public OpenPit {
public:
    using OpenPit::closure;
    using OpenPit::translatePattern;

    std::set<Block> pattern(int32_t slope) const
    {
        std::set<Block> out;
        translatePattern(slope, 0, 0, 0, &out);
        return out;
    }
    std::set<Block> level(int32_t slope, int32_t lv) const
    {
        std::map<int32_t, std::set<Block>> byLevel;
        getCone(0, 0, 0, slope, nullptr, &byLevel, true);
        return byLevel[lv];
    }
};

// A block with the given profit and slope number and nothing else.
inline int32_t add(OpenPit& pit, int32_t i, int32_t j, int32_t k, double profit, int32_t slope = 0)
{
    return pit.addBlock(i, j, k, -1, profit, slope, 0, 0, 0, 0, 0, 0, false);
}

} // namespace pit_test
