#include "ml/StumpBoosting.h"

#include "ml/detail/MersenneTwister.h"
#include "ml/detail/ModelTextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kStumpThreads = 8;
constexpr int kShufflePasses = 100;
constexpr uint32_t kShuffleSeed = 42;
constexpr double kPerfectSplitResidue = 1e-12;

// The samples as columns, one per variable, with integer labels.
struct StumpData {
    size_t rows = 0;
    size_t vars = 0;
    std::vector<std::vector<double>> columns;
    std::vector<int> labels;
};

// The permutation of 0 .. n-1 that a hundred fixed-seed shuffle passes give.
std::vector<size_t> stumpShuffleOrder(size_t n)
{
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        kel::ml::MersenneTwister engine(kShuffleSeed);
        for (size_t i = 1; i < n; ++i) {
            const size_t j = engine.below(static_cast<uint32_t>(i + 1));
            if (j != i)
                std::swap(order[i], order[j]);
        }
    }
    return order;
}

void stumpReorder(StumpData& data, const std::vector<size_t>& order)
{
    for (auto& column : data.columns) {
        std::vector<double> moved(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            moved[k] = column[order[k]];
        column.swap(moved);
    }
    std::vector<int> labels(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        labels[k] = data.labels[order[k]];
    data.labels.swap(labels);
}

void stumpCountLabels(const std::vector<int>& labels, size_t& positives, size_t& negatives)
{
    positives = negatives = 0;
    for (int label : labels) {
        if (label == 1)
            ++positives;
        else if (label == 0)
            ++negatives;
        else
            throw std::logic_error("non binary dataset");
    }
}

// One variable sorted once: the values ascending with their sample rows.
struct SortedColumn {
    std::vector<double> values;
    std::vector<uint32_t> rows;
};

struct StumpCandidate {
    bool found = false;
    graal::DecisionStump stump;
};

// The best stump of the variables first .. last - 1 for the weights D.
StumpCandidate searchStumpChunk(const std::vector<SortedColumn>& sorted, const std::vector<int>& labels,
                                const std::vector<double>& weights, double positiveWeight,
                                double negativeWeight, size_t first, size_t last)
{
    double positiveSum = 0.0;
    double negativeSum = 0.0;
    for (size_t i = 0; i < labels.size(); ++i)
        (labels[i] == 1 ? positiveSum : negativeSum) += weights[i];

    const double inf = std::numeric_limits<double>::infinity();
    double bestBelow = inf, bestAbove = inf;
    double belowThreshold = 0.0, aboveThreshold = 0.0;
    size_t belowFeature = first, aboveFeature = first;
    for (size_t f = first; f < last; ++f) {
        const SortedColumn& column = sorted[f];
        const size_t n = column.values.size();
        if (n == 0)
            continue;
        double below = positiveWeight * positiveSum;
        double above = negativeWeight * negativeSum;
        const double outside = column.values[0] - 1.0;
        if (below < bestBelow) {
            bestBelow = below;
            belowThreshold = outside;
            belowFeature = f;
        }
        if (above < bestAbove) {
            bestAbove = above;
            aboveThreshold = outside;
            aboveFeature = f;
        }
        // Passing sample k puts it below the threshold: it votes positive for the below
        // polarity and negative for the above one.
        for (size_t k = 0; k + 1 < n; ++k) {
            const uint32_t row = column.rows[k];
            if (labels[row] == 1) {
                const double change = weights[row] * positiveWeight;
                below -= change;
                above += change;
            } else {
                const double change = weights[row] * negativeWeight;
                below += change;
                above -= change;
            }
            const double here = column.values[k];
            const double next = column.values[k + 1];
            if (here == next)
                continue;
            if (below < bestBelow) {
                bestBelow = below;
                belowThreshold = 0.5 * (here + next);
                belowFeature = f;
            }
            if (above < bestAbove) {
                bestAbove = above;
                aboveThreshold = 0.5 * (here + next);
                aboveFeature = f;
            }
        }
    }
    StumpCandidate candidate;
    if (bestBelow == inf && bestAbove == inf)
        return candidate;
    candidate.found = true;
    candidate.stump.positiveWeight = positiveWeight;
    candidate.stump.negativeWeight = negativeWeight;
    if (bestAbove < bestBelow) {
        candidate.stump.above = true;
        candidate.stump.feature = aboveFeature;
        candidate.stump.threshold = aboveThreshold;
        candidate.stump.error = bestAbove;
    } else {
        candidate.stump.above = false;
        candidate.stump.feature = belowFeature;
        candidate.stump.threshold = belowThreshold;
        candidate.stump.error = bestBelow;
    }
    return candidate;
}

// Runs body(chunk, first, last) for the eight contiguous chunks of the variables, each on
// its own thread; the first failure of any thread is rethrown once all have joined.
template <typename Body>
void forEachStumpChunk(size_t vars, Body body)
{
    const size_t width = vars / kStumpThreads;
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(kStumpThreads);
    for (int chunk = 0; chunk < kStumpThreads; ++chunk) {
        const size_t first = chunk * width;
        const size_t last = chunk == kStumpThreads - 1 ? vars : first + width;
        threads.emplace_back([&, chunk, first, last] {
            try {
                if (first < last)
                    body(chunk, first, last);
            } catch (...) {
                failures[chunk] = std::current_exception();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

std::vector<SortedColumn> sortStumpColumns(const StumpData& data)
{
    std::vector<SortedColumn> sorted(data.vars);
    forEachStumpChunk(data.vars, [&](int, size_t first, size_t last) {
        for (size_t f = first; f < last; ++f) {
            const std::vector<double>& column = data.columns[f];
            for (size_t i = 0; i < column.size(); ++i)
                if (std::isnan(column[i]))
                    throw std::runtime_error("missing value (NaN) in variable " + std::to_string(f) +
                                             " of sample " + std::to_string(i));
            std::vector<uint32_t> rows(column.size());
            std::iota(rows.begin(), rows.end(), 0u);
            std::stable_sort(rows.begin(), rows.end(),
                             [&](uint32_t a, uint32_t b) { return column[a] < column[b]; });
            SortedColumn& out = sorted[f];
            out.rows = rows;
            out.values.resize(rows.size());
            for (size_t k = 0; k < rows.size(); ++k)
                out.values[k] = column[rows[k]];
        }
    });
    return sorted;
}

graal::DecisionStump searchStump(const std::vector<SortedColumn>& sorted, const StumpData& data,
                                 const std::vector<double>& weights, double positiveWeight,
                                 double negativeWeight)
{
    std::vector<StumpCandidate> candidates(kStumpThreads);
    forEachStumpChunk(data.vars, [&](int chunk, size_t first, size_t last) {
        candidates[chunk] =
            searchStumpChunk(sorted, data.labels, weights, positiveWeight, negativeWeight, first, last);
    });
    // Chunks are compared in their order, so equal errors keep the earliest variable.
    const StumpCandidate* best = nullptr;
    for (const auto& candidate : candidates)
        if (candidate.found && (!best || candidate.stump.error < best->stump.error))
            best = &candidate;
    if (!best)
        throw std::runtime_error("no stump could be formed");
    return best->stump;
}

void writeStump(std::ostringstream& out, const graal::DecisionStump& stump)
{
    out << " ( v1 " << stump.feature << " " << stump.threshold << " " << stump.error << " "
        << (stump.above ? 1 : 0) << " " << stump.positiveWeight << " " << stump.negativeWeight << " "
        << " ) ";
}

graal::DecisionStump readStump(kel::ml::ModelTextReader& reader)
{
    graal::DecisionStump stump;
    reader.open();
    stump.feature = reader.number<uint64_t>();
    stump.threshold = reader.number<double>();
    stump.error = reader.number<double>();
    stump.above = reader.number<int>() != 0;
    stump.positiveWeight = reader.number<double>();
    stump.negativeWeight = reader.number<double>();
    reader.close();
    return stump;
}

} // namespace

void StumpBoosting::setLearningPreference(char letter, int32_t rounds, double positive, double negative,
                                          double reject)
{
    algorithmLetter = letter;
    roundCount = rounds;
    positiveWeight = positive;
    negativeWeight = negative;
    rejectFactor = reject;
}

std::string StumpBoosting::learn()
{
    positiveThreshold = negativeThreshold = 0.5;
    lastError.clear();
    if (samples.empty()) {
        lastError = "no sample to learn from\n";
        return {};
    }
    StumpData data;
    data.rows = samples.size();
    data.vars = samples.front().first.size();
    if (data.vars == 0) {
        lastError = "the samples have no variable\n";
        return {};
    }
    if (roundCount <= 0) {
        lastError = "the number of rounds must be positive\n";
        return {};
    }
    data.columns.assign(data.vars, std::vector<double>(data.rows));
    data.labels.resize(data.rows);
    for (size_t i = 0; i < data.rows; ++i) {
        const auto& values = samples[i].first;
        if (values.size() != data.vars) {
            lastError = "sample " + std::to_string(i) + " has " + std::to_string(values.size()) +
                        " values instead of " + std::to_string(data.vars) + "\n";
            return {};
        }
        for (size_t f = 0; f < data.vars; ++f)
            data.columns[f][i] = values[f];
        const double label = samples[i].second;
        if (!(label > -1.0 && label < 2.0)) // NaN included
            throw std::logic_error("non binary dataset");
        data.labels[i] = static_cast<int>(label);
    }

    size_t positives = 0, negatives = 0;
    stumpCountLabels(data.labels, positives, negatives);
    size_t reject = 0;
    const double allowed = static_cast<double>(positives) * rejectFactor;
    if (static_cast<double>(negatives) > allowed)
        reject = static_cast<size_t>(static_cast<double>(negatives) - allowed);

    stumpReorder(data, stumpShuffleOrder(data.rows));
    if (reject > 0) {
        std::vector<size_t> kept;
        size_t dropped = 0;
        for (size_t i = 0; i < data.rows; ++i) {
            if (data.labels[i] == 0 && dropped < reject) {
                ++dropped;
                continue;
            }
            kept.push_back(i);
        }
        stumpReorder(data, kept);
        data.rows = kept.size();
    }
    stumpReorder(data, stumpShuffleOrder(data.rows));
    stumpCountLabels(data.labels, positives, negatives);

    std::ostringstream header;
    header << " ( v1 " << algorithmLetter << " " << data.vars << " " << roundCount << " " << positiveWeight
           << " " << negativeWeight << " " << rejectFactor << " " << " ) ";
    algorithmLetter = 'a';

    try {
        graal::StumpEnsemble ensemble;
        ensemble.roundCount = roundCount;
        ensemble.alphas.assign(roundCount, 0.0);
        ensemble.stumps = std::make_shared<std::vector<graal::DecisionStump>>(roundCount);
        for (auto& stump : *ensemble.stumps) {
            stump.positiveWeight = positiveWeight;
            stump.negativeWeight = negativeWeight;
        }
        const std::vector<SortedColumn> sorted = sortStumpColumns(data);
        std::vector<double> weights(data.rows, 1.0 / static_cast<double>(data.rows));
        for (int32_t t = 0; t < roundCount; ++t) {
            graal::DecisionStump& stump = (*ensemble.stumps)[t];
            stump = searchStump(sorted, data, weights, positiveWeight, negativeWeight);
            // The running sums leave rounding residue where a split is perfect.
            if (std::fabs(stump.error) < kPerfectSplitResidue)
                stump.error = 0.0;
            const double e = stump.error;
            if (std::isnan(e))
                throw std::runtime_error("epsilon_t == NaN");
            if (e <= 0.0) {
                char text[64];
                std::snprintf(text, sizeof text, "%f", e);
                throw std::runtime_error(std::string("epsilon_t <= 0: ") + text);
            }
            const double alpha = 0.5 * std::log2(1.0 / e - 1.0);
            ensemble.alphas[t] = alpha;
            const std::vector<double>& column = data.columns[stump.feature];
            double sum = 0.0;
            for (size_t i = 0; i < data.rows; ++i) {
                const double y = data.labels[i] == 1 ? 1.0 : -1.0;
                weights[i] *= std::exp(-alpha * y * stump.vote(column[i]));
                sum += weights[i];
            }
            if (!(sum > 0.0) || !std::isfinite(sum))
                throw std::runtime_error("sample weights degenerated in round " + std::to_string(t));
            for (double& w : weights)
                w /= sum;
        }

        std::vector<double> importances(data.vars, 0.0);
        double alphaSum = 0.0;
        for (int32_t t = 0; t < roundCount; ++t) {
            importances[(*ensemble.stumps)[t].feature] += ensemble.alphas[t];
            alphaSum += ensemble.alphas[t];
        }
        for (double& v : importances)
            v /= alphaSum;
        featuresImportances = importances;

        std::ostringstream text;
        text << " ( v1 ";
        for (int32_t t = 0; t < roundCount; ++t) {
            text << ensemble.alphas[t] << " ";
            writeStump(text, (*ensemble.stumps)[t]);
        }
        text << " ) ";
        return header.str() + text.str();
    } catch (const std::exception& e) {
        lastError = std::string(e.what()) + "\n";
        return {};
    }
}

std::vector<double> StumpBoosting::run(const std::string& model, std::vector<double>* scores)
{
    graal::StumpEnsemble ensemble;
    try {
        kel::ml::ModelTextReader reader(model);
        reader.open();
        reader.token(); // algorithm letter
        reader.number<int64_t>();
        ensemble.roundCount = reader.number<int32_t>();
        reader.number<double>();
        reader.number<double>();
        reader.number<double>();
        reader.close();
        if (ensemble.roundCount < 0)
            throw std::runtime_error("negative round count");
        ensemble.stumps = std::make_shared<std::vector<graal::DecisionStump>>();
        reader.open();
        for (int32_t t = 0; t < ensemble.roundCount; ++t) {
            ensemble.alphas.push_back(reader.number<double>());
            ensemble.stumps->push_back(readStump(reader));
        }
        reader.close();
    } catch (const std::exception& e) {
        lastError = std::string("unreadable stump model: ") + e.what() + "\n";
        return {};
    }
    const size_t vars = samples.empty() ? 0 : samples.front().first.size();
    for (const auto& stump : *ensemble.stumps)
        if (stump.feature >= vars && !samples.empty()) {
            lastError = "the model tests variable " + std::to_string(stump.feature) + " but the samples have " +
                        std::to_string(vars) + "\n";
            return {};
        }

    double total = 0.0;
    for (double a : ensemble.alphas)
        total += std::fabs(a);
    std::vector<double> out;
    out.reserve(samples.size());
    for (const auto& sample : samples) {
        double positive = 0.0;
        for (int32_t t = 0; t < ensemble.roundCount; ++t) {
            const auto& stump = (*ensemble.stumps)[t];
            if (stump.vote(sample.first[stump.feature]) > 0)
                positive += std::fabs(ensemble.alphas[t]);
        }
        const double score = positive / total;
        if (scores)
            scores->push_back(score);
        out.push_back(score >= positiveThreshold ? 1.0 : score < negativeThreshold ? 0.0 : -1.0);
    }
    return out;
}
