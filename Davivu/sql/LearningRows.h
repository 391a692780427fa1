#pragma once
// Helpers shared by the SQL learning functions. Internal to the SQL layer.
#include "ml/MachineLearning.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kel::sqlfn {

// Learner kinds of the Learn, Test and Run functions.
enum LearnerKind { KernelRidgeKind = 0, SupportVectorRegressionKind = 1, SupportVectorClassificationKind = 2 };

std::unique_ptr<MachineLearning> createLearner(int kind);

// Learned model texts by name, for the whole process.
std::map<std::string, std::string>& learnedModels();

// A row's numbers as a sample: the last one is the value, the others the features.
inline void addSampleRow(std::vector<MachineLearning::Sample>& samples,
                         const std::vector<double>& numbers)
{
    if (numbers.empty())
        return;
    samples.emplace_back(std::vector<double>(numbers.begin(), numbers.end() - 1), numbers.back());
}

// The regression test of a model on the samples, as a report.
inline std::string statisticsBlock(MachineLearning& learner, const std::string& model)
{
    int32_t count = 0;
    double mean = 0, stdDev = 0, minimum = 0, maximum = 0, correlation = 0;
    learner.test(model, &count, &mean, &stdDev, &minimum, &maximum, &correlation);
    std::ostringstream out;
    out << "Relative Error (rerr)\n"
        << "  Nb samples: " << count << "\n"
        << "    Min rerr: " << minimum << "\n"
        << "   Mean rerr: " << mean << "\n"
        << "Std dev rerr: " << stdDev << "\n"
        << "    Max rerr: " << maximum << "\n"
        << " Pearson's R: " << correlation << "\n";
    return out.str();
}

} // namespace kel::sqlfn
