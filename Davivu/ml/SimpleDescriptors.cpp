#include "ml/SimpleDescriptors.h"

#include <algorithm>

namespace {

// A candidate cut-off needs more than this many values on each side, for both labels.
constexpr size_t kMinimumSide = 30;

} // namespace

std::string SimpleDescriptors::learn()
{
    for (auto* v : {&lowerCuts, &upperCuts, &negativeBelow, &positiveBelow, &negativeAbove,
                    &positiveAbove})
        v->clear();
    const size_t features = static_cast<size_t>(getNbVars());
    for (size_t f = 0; f < features; ++f) {
        std::vector<double> negatives, positives;
        for (const Sample& s : samples) {
            const double v = f < s.first.size() ? s.first[f] : 0.0;
            if (s.second == 0.0)
                negatives.push_back(v);
            else if (s.second == 1.0)
                positives.push_back(v);
        }
        negativeCount = static_cast<int32_t>(negatives.size());
        positiveCount = static_cast<int32_t>(positives.size());
        sampleCount = static_cast<int32_t>(samples.size());
        std::sort(negatives.begin(), negatives.end());
        std::sort(positives.begin(), positives.end());

        double lower = 0, upper = 0, negBelow = 0, posBelow = 0, negAbove = 0, posAbove = 0;
        if (negatives.empty() || positives.empty()) {
            // Without both labels there is nothing to separate.
        } else if (negatives.back() < positives.front()) {
            upper = negatives.back();
            negAbove = 0.1;
            posAbove = 1;
        } else if (negatives.front() > positives.back()) {
            lower = negatives.front();
            negBelow = 0.1;
            posBelow = 1;
        } else {
            const double n0 = static_cast<double>(negatives.size());
            const double n1 = static_cast<double>(positives.size());
            double bestBelow = 0, bestAbove = 0;
            for (size_t i = 0; i < negatives.size(); ++i) {
                if (i > 0 && negatives[i] == negatives[i - 1])
                    continue;
                const double v = negatives[i];
                const size_t below0 = i;
                const size_t above0 = negatives.size() - i;
                const size_t below1 = static_cast<size_t>(
                    std::lower_bound(positives.begin(), positives.end(), v) - positives.begin());
                const size_t above1 = positives.size() - below1;
                if (below0 <= kMinimumSide || above0 <= kMinimumSide || below1 <= kMinimumSide
                    || above1 <= kMinimumSide)
                    continue;
                const double p0Below = below0 / n0, p1Below = below1 / n1;
                const double p0Above = above0 / n0, p1Above = above1 / n1;
                if (p1Below >= minimumFraction && p1Below / p0Below > bestBelow) {
                    bestBelow = p1Below / p0Below;
                    lower = v;
                    negBelow = p0Below;
                    posBelow = p1Below;
                }
                if (p1Above >= minimumFraction && p1Above / p0Above > bestAbove) {
                    bestAbove = p1Above / p0Above;
                    upper = v;
                    negAbove = p0Above;
                    posAbove = p1Above;
                }
            }
        }
        lowerCuts.push_back(lower);
        upperCuts.push_back(upper);
        negativeBelow.push_back(negBelow);
        positiveBelow.push_back(posBelow);
        negativeAbove.push_back(negAbove);
        positiveAbove.push_back(posAbove);
    }
    return {};
}

std::vector<double> SimpleDescriptors::run(const std::string&, std::vector<double>*)
{
    return {};
}

void SimpleDescriptors::getDescriptors(std::vector<double>* lower, std::vector<double>* upper,
                                       std::vector<double>* negBelow, std::vector<double>* posBelow,
                                       std::vector<double>* negAbove,
                                       std::vector<double>* posAbove) const
{
    if (lower) *lower = lowerCuts;
    if (upper) *upper = upperCuts;
    if (negBelow) *negBelow = negativeBelow;
    if (posBelow) *posBelow = positiveBelow;
    if (negAbove) *negAbove = negativeAbove;
    if (posAbove) *posAbove = positiveAbove;
}

void SimpleDescriptors::getCounts(int32_t* negatives, int32_t* positives, int32_t* all) const
{
    if (negatives) *negatives = negativeCount;
    if (positives) *positives = positiveCount;
    if (all) *all = sampleCount;
}
