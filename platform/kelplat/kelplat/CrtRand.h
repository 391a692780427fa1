#pragma once

namespace kel::crt {

// The MSVC C run-time generator, reproduced so that seeded sequences match
// the ones stored files and users rely on. One process-wide state.
inline constexpr int RAND_MAX_ = 32767;

void srand(unsigned int seed);
int rand();

} // namespace kel::crt
