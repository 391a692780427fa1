#pragma once
#include <gtest/gtest.h>

// Checks on points the object tests share.
namespace object_test {

inline void expectNear3(const double* a, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(a[0], x, tol);
    EXPECT_NEAR(a[1], y, tol);
    EXPECT_NEAR(a[2], z, tol);
}

} // namespace object_test
