#pragma once
#include <gtest/gtest.h>

#include <limits>
#include <memory>

// Constants and checks the geometry tests share.
namespace geometry_test {

inline constexpr double pi = 3.141592653589793;
inline constexpr double inf = std::numeric_limits<double>::infinity();

// Arrays the geometry routines allocate and hand over.
using Array = std::unique_ptr<double[]>;

inline void expectNear3(const double* a, double x, double y, double z, double tol = 1e-14)
{
    EXPECT_NEAR(a[0], x, tol);
    EXPECT_NEAR(a[1], y, tol);
    EXPECT_NEAR(a[2], z, tol);
}

} // namespace geometry_test
