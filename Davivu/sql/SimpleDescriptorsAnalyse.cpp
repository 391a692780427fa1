#include "sql/SimpleDescriptorsAnalyse.h"

#include "ml/SimpleDescriptors.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

struct Candidate {
    std::string name;
    const char* oper;
    double threshold;
    double ratio;
    double positive; // label-1 fraction beyond the threshold
    double negative; // label-0 fraction beyond the threshold
};

} // namespace

SimpleDescriptorsAnalyse::SimpleDescriptorsAnalyse()
    : StringAggregateFunction(
        "Simple_Descriptors",
        "Simple_Descriptors(x1,..., xn, value, ceil, limit) return an analysis of the best descriptors\n"
        "separating {0,1} classes in the form of probability of separation : xi < value with {1} > 'ceil' and {1}/{0} > 'limit'.\n",
        "*")
{
}

void SimpleDescriptorsAnalyse::start()
{
    samples.clear();
}

void SimpleDescriptorsAnalyse::accumulate()
{
    const size_t n = numbers.size();
    if (n < 3)
        return;
    limit = numbers[n - 1];
    ceil = numbers[n - 2];
    samples.emplace_back(std::vector<double>(numbers.begin(), numbers.end() - 3), numbers[n - 3]);
}

std::string SimpleDescriptorsAnalyse::value()
{
    if (limit < 1)
        return "Error : limit <= 1.";
    if (ceil >= 1)
        return "Erreur : ceil >= 1.";
    if (samples.empty())
        return "Syntax Error.";

    SimpleDescriptors learner;
    learner.setMinimumFraction(ceil);
    learner.setVectors(samples);
    learner.learn();
    int32_t negatives = 0, positives = 0, all = 0;
    learner.getCounts(&negatives, &positives, &all);
    std::vector<double> lower, upper, negBelow, posBelow, negAbove, posAbove;
    learner.getDescriptors(&lower, &upper, &negBelow, &posBelow, &negAbove, &posAbove);

    const size_t n = samples.front().first.size();
    const std::vector<std::string> names
        = n == 1 ? std::vector<std::string>{"Expression"} : argumentNames(static_cast<int>(n));

    std::vector<Candidate> retained;
    auto consider = [&](const Candidate& c) {
        if (c.ratio > 0 && std::isfinite(c.ratio) && c.ratio > limit && c.positive >= ceil)
            retained.push_back(c);
    };
    for (size_t i = 0; i < n && i < lower.size(); ++i) {
        consider({names[i], "<", lower[i], posBelow[i] / negBelow[i], posBelow[i], negBelow[i]});
        consider({names[i], ">", upper[i], posAbove[i] / negAbove[i], posAbove[i], negAbove[i]});
    }
    std::stable_sort(retained.begin(), retained.end(),
                     [](const Candidate& a, const Candidate& b) { return a.ratio > b.ratio; });

    std::ostringstream out;
    out << negatives << " samples {0}, " << positives << " samples {1}, " << all
        << " samples {0,1}\n";
    std::vector<Candidate> shown;
    for (const Candidate& c : retained) {
        if (!(c.ratio > 1))
            break;
        out << c.name << " " << c.oper << " " << c.threshold << "\t" << c.ratio << " = "
            << c.positive << "/" << c.negative << "\n";
        shown.push_back(c);
    }
    out << "\n\nP = (";
    double sum = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Candidate& c = shown[i];
        if (i > 0)
            out << " + ";
        out << c.ratio << " * (" << c.name << " " << c.oper << " " << c.threshold << ")";
        sum += c.ratio;
    }
    out << ") / " << sum;
    return out.str();
}
