#pragma once
#include <cstdint>
#include <vector>

namespace flow {

// A flow value and one flow per arc of the problem, in arc order.
struct Solution {
    int32_t value = 0;
    std::vector<int32_t> flows;
};

} // namespace flow
