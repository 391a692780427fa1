#include "kelplat/CrtRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST(CrtRand, SeedOneGivesTheKnownSequence)
{
    kel::crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(kel::crt::rand(), value);
}

TEST(CrtRand, ReseedingRepeatsTheSequence)
{
    kel::crt::srand(12345);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(kel::crt::rand());
    kel::crt::srand(12345);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(kel::crt::rand(), first[i]) << "call " << i;
}

TEST(CrtRand, StateWrapsAtThirtyTwoBits)
{
    // 0xFFFFFFFF * 214013 + 2531011 = 2316998 (mod 2^32); 2316998 >> 16 = 35
    kel::crt::srand(0xFFFFFFFFu);
    EXPECT_EQ(kel::crt::rand(), 35);
}

TEST(CrtRand, StaysInRange)
{
    kel::crt::srand(7);
    for (int i = 0; i < 100000; ++i) {
        const int v = kel::crt::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kel::crt::RAND_MAX_);
    }
}

TEST(CrtRand, ThreadsShareOneSequenceWithoutLosingSteps)
{
    constexpr int perThread = 20000;
    constexpr int threads = 4;
    kel::crt::srand(99);
    std::vector<int> sequence;
    for (int i = 0; i < perThread * threads; ++i)
        sequence.push_back(kel::crt::rand());

    kel::crt::srand(99);
    std::vector<std::vector<int>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                drawn[t].push_back(kel::crt::rand());
        });
    for (auto& w : workers)
        w.join();

    std::vector<int> all;
    for (auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    std::sort(sequence.begin(), sequence.end());
    EXPECT_EQ(all, sequence);
}
