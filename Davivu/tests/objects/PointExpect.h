#pragma once
#include <gtest/gtest.h>

namespace objects_test {

// The three coordinates of a point against the expected ones.
inline void expectNear3(const double* a, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(a[0], x, tol);
    EXPECT_NEAR(a[1], y, tol);
    EXPECT_NEAR(a[2], z, tol);
}

} // namespace objects_test
