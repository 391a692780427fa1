#include "util/Fnv1a.h"

#include <gtest/gtest.h>

TEST(Fnv1a, MatchesTheReferenceVectors)
{
    EXPECT_EQ(kel::fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(kel::fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(kel::fnv1a64("foobar", 6), 0x85944171f73967e8ull);
    EXPECT_EQ(kel::fnv1aLow32(std::string_view("foobar")), 0xf73967e8u);
    EXPECT_EQ(kel::fnv1aLow32(std::string_view()), 0x84222325u);
}
