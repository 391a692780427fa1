#pragma once
// Samples of a learner as dlib column vectors. Internal to the kernel learners:
// include only from their sources (it pulls in dlib).
#include "ml/MachineLearning.h"

#include <dlib/matrix.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel::ml {

using Column = dlib::matrix<double, 0, 1>;

// Every sample as a vector as long as the first sample's, in sample order.
inline std::vector<Column> toColumns(const std::vector<MachineLearning::Sample>& samples)
{
    std::vector<Column> columns;
    columns.reserve(samples.size());
    const size_t d = samples.empty() ? 0 : samples.front().first.size();
    for (const auto& s : samples) {
        Column x(static_cast<long>(d));
        for (size_t j = 0; j < d; ++j)
            x(static_cast<long>(j)) = j < s.first.size() ? s.first[j] : 0.0;
        columns.push_back(x);
    }
    return columns;
}

inline std::vector<double> toTargets(const std::vector<MachineLearning::Sample>& samples)
{
    std::vector<double> targets;
    targets.reserve(samples.size());
    for (const auto& s : samples)
        targets.push_back(s.second);
    return targets;
}

inline void requireSamples(const std::vector<MachineLearning::Sample>& samples)
{
    if (samples.empty())
        throw std::invalid_argument("no samples to learn from");
}

// A model applies only to samples with as many variables as it was learned on.
inline void requireDimension(long modelVariables, const std::vector<MachineLearning::Sample>& samples)
{
    if (samples.empty())
        return;
    const auto d = static_cast<long>(samples.front().first.size());
    if (d != modelVariables)
        throw std::invalid_argument("the model was learned on " + std::to_string(modelVariables)
                                    + " variables, not " + std::to_string(d));
}

template <typename T>
std::string serializedText(const T& item)
{
    std::ostringstream out;
    using dlib::serialize; // found with the item's own overload at instantiation
    serialize(item, out);
    return out.str();
}

// Throws dlib::serialization_error when the text does not hold a T.
template <typename T>
T deserializedText(const std::string& text)
{
    std::istringstream in(text);
    T item;
    using dlib::deserialize;
    deserialize(item, in);
    return item;
}

} // namespace kel::ml
