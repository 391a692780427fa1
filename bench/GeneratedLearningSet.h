#pragma once
// A generated binary learning set for the learner benchmarks: 200,000 samples of 20
// normal variables, labelled by a noisy threshold on four of them.
#include <random>
#include <vector>

template <typename Learner>
void fillGeneratedLearningSet(Learner& learner)
{
    std::mt19937 engine(3);
    std::normal_distribution<double> normal(0, 1);
    for (int i = 0; i < 200000; ++i) {
        std::vector<double> x(20);
        for (double& v : x)
            v = normal(engine);
        const double s = x[0] + 0.5 * x[3] - 0.8 * x[7] + 0.3 * x[12] * x[12];
        learner.addVector(x, s + 0.5 * normal(engine) > 0.3 ? 1.0 : 0.0);
    }
}
