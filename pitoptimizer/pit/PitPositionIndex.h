#pragma once
#include "pit/OpenPit.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pit_detail {

// Finds blocks by position: a dense grid over the bounds when it is not much larger
// than the block count, else the position map.
class PositionIndex {
public:
    PositionIndex(const std::map<OpenPit::Block, int32_t>& byPosition, int32_t minI, int32_t minJ,
                  int32_t minK, int32_t maxI, int32_t maxJ, int32_t maxK)
        : m_map(byPosition), m_minI(minI), m_minJ(minJ), m_minK(minK)
    {
        if (byPosition.empty())
            return;
        m_sx = static_cast<int64_t>(maxI) - minI + 1;
        m_sy = static_cast<int64_t>(maxJ) - minJ + 1;
        m_sz = static_cast<int64_t>(maxK) - minK + 1;
        const double volume = static_cast<double>(m_sx) * m_sy * m_sz;
        if (volume <= 8.0 * byPosition.size() + (1 << 20)) {
            m_grid.assign(static_cast<size_t>(m_sx * m_sy * m_sz), -1);
            for (const auto& [b, index] : byPosition)
                m_grid[cell(b.i, b.j, b.k)] = index;
        }
    }

    int32_t find(int32_t i, int32_t j, int32_t k) const
    {
        if (!m_grid.empty()) {
            const int64_t di = static_cast<int64_t>(i) - m_minI;
            const int64_t dj = static_cast<int64_t>(j) - m_minJ;
            const int64_t dk = static_cast<int64_t>(k) - m_minK;
            if (di < 0 || dj < 0 || dk < 0 || di >= m_sx || dj >= m_sy || dk >= m_sz)
                return -1;
            return m_grid[static_cast<size_t>((dk * m_sy + dj) * m_sx + di)];
        }
        OpenPit::Block key;
        key.i = i;
        key.j = j;
        key.k = k;
        auto found = m_map.find(key);
        return found == m_map.end() ? -1 : found->second;
    }

private:
    size_t cell(int32_t i, int32_t j, int32_t k) const
    {
        return static_cast<size_t>(((static_cast<int64_t>(k) - m_minK) * m_sy +
                                    (static_cast<int64_t>(j) - m_minJ)) * m_sx +
                                   (static_cast<int64_t>(i) - m_minI));
    }

    const std::map<OpenPit::Block, int32_t>& m_map;
    int32_t m_minI, m_minJ, m_minK;
    int64_t m_sx = 0, m_sy = 0, m_sz = 0;
    std::vector<int32_t> m_grid;
};

inline std::string pitNumberText(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace pit_detail
