#include "intervals/SamplesSelector.h"

#include "objects/KelBlocksGrid.h"

#include <kelplat/CrtRand.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

constexpr double kSelectorMissing = -1e10;

bool selectorFlag(const std::vector<bool>& flags, size_t i)
{
    return i < flags.size() && flags[i];
}

} // namespace

void SamplesSelector::clear()
{
    bestSelectionSize = 0;
    largestPartition = 0;
    candidates.clear();
    forced.clear();
    forcedClasses.clear();
    classes.clear();
    sampleClasses.clear();
}

void SamplesSelector::setForced(const std::vector<bool>& flags)
{
    forced.clear();
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            forced.insert(static_cast<int32_t>(i));
}

void SamplesSelector::addValueRecords(const std::vector<int32_t>& order,
                                      const std::vector<double>& values,
                                      const std::vector<double>* weights,
                                      const std::vector<bool>& candidate,
                                      const std::vector<bool>& isForced, int32_t k,
                                      int32_t* classTotal)
{
    largestPartition = std::max(largestPartition, k);
    if (k > 0) {
        const size_t m = values.size();
        const size_t classSize = (m + static_cast<size_t>(k) - 1) / static_cast<size_t>(k);
        double target = 0;
        if (weights)
            for (double w : *weights)
                target += std::fabs(w);
        target /= k;
        std::set<int32_t> building;
        size_t count = 0;
        double sum = 0;
        for (int32_t i : order) {
            const size_t u = static_cast<size_t>(i);
            if (!(values[u] > kSelectorMissing))
                continue;
            if (selectorFlag(candidate, u)) {
                candidates.insert(i);
                building.insert(i);
            }
            if (selectorFlag(isForced, u))
                forced.insert(i);
            bool close = false;
            if (weights) {
                sum += std::fabs((*weights)[u]);
                close = sum >= target;
            } else {
                close = ++count == classSize;
            }
            if (close) {
                if (!building.empty())
                    classes.push_back(building);
                building.clear();
                count = 0;
                sum = 0;
            }
        }
        if (!building.empty())
            classes.push_back(building);
    }
    if (classTotal)
        *classTotal = static_cast<int32_t>(classes.size());
}

void SamplesSelector::addValues(const std::vector<double>& values,
                                const std::vector<bool>& candidate,
                                const std::vector<bool>& isForced, int32_t k, int32_t* classTotal)
{
    std::vector<int32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return std::make_pair(values[static_cast<size_t>(a)], a) <
               std::make_pair(values[static_cast<size_t>(b)], b);
    });
    addValueRecords(order, values, nullptr, candidate, isForced, k, classTotal);
}

void SamplesSelector::addValues(const std::vector<double>& values,
                                const std::vector<double>& weights,
                                const std::vector<bool>& candidate,
                                const std::vector<bool>& isForced, int32_t k, int32_t* classTotal)
{
    if (values.size() != weights.size())
        return;
    std::vector<int32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const size_t ua = static_cast<size_t>(a);
        const size_t ub = static_cast<size_t>(b);
        return std::make_tuple(values[ua], std::fabs(weights[ua]), a) <
               std::make_tuple(values[ub], std::fabs(weights[ub]), b);
    });
    addValueRecords(order, values, &weights, candidate, isForced, k, classTotal);
}

void SamplesSelector::addTags(const std::vector<double>& tags)
{
    std::map<int32_t, std::set<int32_t>> byTag;
    for (size_t j = 0; j < tags.size(); ++j)
        byTag[static_cast<int32_t>(tags[j])].insert(static_cast<int32_t>(j));
    std::vector<std::set<int32_t>> given;
    for (auto& [tag, members] : byTag)
        given.push_back(std::move(members));
    addClasses(given);
}

void SamplesSelector::addClasses(const std::vector<std::set<int32_t>>& given)
{
    largestPartition = std::max(largestPartition, static_cast<int32_t>(given.size()));
    for (const std::set<int32_t>& c : given) {
        candidates.insert(c.begin(), c.end());
        classes.push_back(c);
    }
}

void SamplesSelector::init()
{
    forcedClasses.clear();
    for (size_t c = 0; c < classes.size(); ++c)
        for (int32_t s : forced)
            if (classes[c].count(s)) {
                forcedClasses.insert(static_cast<int32_t>(c));
                break;
            }
}

int32_t SamplesSelector::initNaive()
{
    sampleClasses.clear();
    coveringCandidates.clear();
    int32_t most = 0;
    for (int32_t s : candidates) {
        std::set<int32_t>& of = sampleClasses[s];
        for (size_t c = 0; c < classes.size(); ++c)
            if (classes[c].count(s))
                of.insert(static_cast<int32_t>(c));
        if (!of.empty())
            coveringCandidates.insert(s);
        most = std::max(most, static_cast<int32_t>(of.size()));
    }
    return most;
}

std::vector<SamplesSelector::Selection> SamplesSelector::bySize(std::vector<Selection> selections)
{
    std::stable_sort(selections.begin(), selections.end(),
                     [](const Selection& a, const Selection& b) { return a.size() < b.size(); });
    if (!selections.empty())
        bestSelectionSize = static_cast<int32_t>(selections.front().size());
    return selections;
}

std::vector<SamplesSelector::Selection> SamplesSelector::solveByStates(int32_t wanted,
                                                                      Generator generate)
{
    init();
    const int32_t maximalCoverage = initNaive();
    std::set<State> states;
    (this->*generate)(states, maximalCoverage, wanted);
    std::vector<Selection> result;
    for (const State& state : states)
        result.push_back(state.first);
    return bySize(std::move(result));
}

void SamplesSelector::generateNaive(std::set<State>& collection, int32_t maximalCoverage,
                                    int32_t wanted)
{
    std::set<State> frontier{{forced, forcedClasses}};
    const int32_t last =
        std::min(maximalCoverage, static_cast<int32_t>(coveringCandidates.size()));
    for (int32_t g = static_cast<int32_t>(forced.size()); g < last; ++g) {
        bool full = false;
        for (int32_t s : coveringCandidates) {
            for (const State& state : frontier) {
                Selection selection = state.first;
                selection.insert(s);
                if (static_cast<int32_t>(selection.size()) <= g)
                    continue;
                ClassSet covered = state.second;
                const ClassSet& of = sampleClasses[s];
                covered.insert(of.begin(), of.end());
                collection.emplace(std::move(selection), std::move(covered));
                if (static_cast<int32_t>(collection.size()) == wanted) {
                    full = true;
                    break;
                }
            }
            if (full)
                break;
        }
        frontier = collection;
    }
}

std::vector<SamplesSelector::Selection> SamplesSelector::naiveSolving(int32_t /*size*/,
                                                                     int32_t wanted)
{
    return solveByStates(wanted, &SamplesSelector::generateNaive);
}

std::vector<SamplesSelector::Best> SamplesSelector::findBests(const ClassSet& covered,
                                                              int32_t maximalCoverage,
                                                              int32_t wanted) const
{
    const size_t target = static_cast<size_t>(maximalCoverage) + covered.size();
    std::vector<Best> bests;
    long long bestSize = -1;
    for (const auto& [s, of] : sampleClasses) {
        ClassSet coverage = covered;
        coverage.insert(of.begin(), of.end());
        const long long size = static_cast<long long>(coverage.size());
        if (size > bestSize) {
            bests.clear();
            bests.emplace_back(s, std::move(coverage));
            bestSize = size;
        } else if (size == bestSize && static_cast<int32_t>(bests.size()) < wanted) {
            bests.emplace_back(s, std::move(coverage));
        }
        if (bestSize == static_cast<long long>(target) &&
            static_cast<int32_t>(bests.size()) >= wanted)
            break;
    }
    return bests;
}

void SamplesSelector::generateGreedy(std::set<State>& states, int32_t maximalCoverage,
                                     int32_t wanted)
{
    if (states.empty()) {
        std::set<State> seeds;
        for (Best& best : findBests(forcedClasses, maximalCoverage, wanted)) {
            Selection selection = forced;
            selection.insert(best.first);
            seeds.emplace(std::move(selection), std::move(best.second));
        }
        if (!seeds.empty())
            generateGreedy(seeds, maximalCoverage, wanted);
        states = std::move(seeds);
        return;
    }
    bool stop = static_cast<int32_t>(states.size()) < wanted;
    std::set<State> next;
    bool added = false;
    for (const State& state : states) {
        std::vector<Best> bests;
        if (state.second.size() < classes.size())
            bests = findBests(state.second, maximalCoverage, wanted);
        // A state whose coverage no sample can grow (empty classes) is complete as well;
        // drawing for it would add the same state again and again.
        if (bests.empty() || bests.front().second.size() == state.second.size()) {
            next.insert(state);
        } else {
            size_t draws = 0;
            do {
                const Best& drawn = bests[static_cast<size_t>(kel::crt::rand()) % bests.size()];
                Selection selection = state.first;
                selection.insert(drawn.first);
                if (next.emplace(std::move(selection), drawn.second).second)
                    added = true;
                ++draws;
            } while (static_cast<int32_t>(next.size()) < wanted && !added &&
                     draws < bests.size());
            stop = static_cast<int32_t>(next.size()) >= wanted;
        }
        if (stop)
            break;
    }
    if (added)
        generateGreedy(next, maximalCoverage, wanted);
    states = std::move(next);
}

std::vector<SamplesSelector::Selection> SamplesSelector::greedySolving(int32_t wanted)
{
    return solveByStates(wanted, &SamplesSelector::generateGreedy);
}

std::set<int32_t> SamplesSelector::findBestsFrom(std::vector<int32_t>& openClasses) const
{
    std::set<int32_t> result = classes[static_cast<size_t>(openClasses.front())];
    std::vector<int32_t> kept;
    for (size_t i = 1; i < openClasses.size(); ++i) {
        const std::set<int32_t>& c = classes[static_cast<size_t>(openClasses[i])];
        std::set<int32_t> common;
        std::set_intersection(result.begin(), result.end(), c.begin(), c.end(),
                              std::inserter(common, common.end()));
        if (common.empty())
            kept.push_back(openClasses[i]);
        else
            result = std::move(common);
    }
    openClasses = std::move(kept);
    return result;
}

void SamplesSelector::scrumble(std::vector<int32_t>& v)
{
    for (size_t i = v.size(); i-- > 1;)
        std::swap(v[i], v[static_cast<size_t>(kel::crt::rand()) % i]);
}

int32_t SamplesSelector::randomize(const std::set<int32_t>& set)
{
    if (set.empty())
        return 0;
    return *std::next(set.begin(), static_cast<long>(static_cast<size_t>(kel::crt::rand()) % set.size()));
}

bool SamplesSelector::createSelection(std::vector<std::set<int32_t>>& groups, Selection& selection)
{
    selection.clear();
    for (std::set<int32_t>& group : groups) {
        if (group.empty())
            return false;
        const int32_t pick = randomize(group);
        selection.insert(pick);
        group.erase(pick);
    }
    return true;
}

void SamplesSelector::createSelection(std::set<Selection>& selections, int32_t count)
{
    std::vector<int32_t> open;
    for (size_t c = 0; c < classes.size(); ++c)
        if (!forcedClasses.count(static_cast<int32_t>(c)))
            open.push_back(static_cast<int32_t>(c));
    scrumble(open);
    std::vector<std::set<int32_t>> groups;
    while (!open.empty()) {
        std::set<int32_t> group = findBestsFrom(open);
        group.insert(forced.begin(), forced.end());
        groups.push_back(std::move(group));
    }
    for (int32_t i = 0; i < count; ++i) {
        Selection selection;
        if (!createSelection(groups, selection))
            break;
        if (forcedSampleSize != 0 && static_cast<int32_t>(selection.size()) != forcedSampleSize)
            continue;
        selections.insert(std::move(selection));
    }
}

std::vector<SamplesSelector::Selection> SamplesSelector::inverseGreedySolving(int32_t wanted)
{
    init();
    std::set<Selection> selections;
    int stale = 0;
    while (static_cast<int32_t>(selections.size()) < wanted) {
        setProgressValue(static_cast<int32_t>(static_cast<long long>(selections.size()) * 1000 /
                                              wanted));
        const size_t before = selections.size();
        createSelection(selections, wanted);
        if (selections.size() != before) {
            stale = 0;
        } else if (++stale >= 101) {
            break;
        }
    }
    std::vector<Selection> result;
    for (const Selection& selection : selections) {
        if (static_cast<int32_t>(result.size()) >= wanted)
            break;
        if (!selection.empty())
            result.push_back(selection);
    }
    return bySize(std::move(result));
}

int32_t SamplesSelector::getGreedyMaxError() const
{
    return static_cast<int32_t>(std::ceil(std::log(static_cast<double>(classes.size())) + 1));
}

int32_t SamplesSelector::getGreedyTheoricalMinimum() const
{
    return std::max(bestSelectionSize - getGreedyMaxError(), largestPartition);
}

void SamplesSelector::computeSpaceGridExtend(const NumberedPointList& points, Point& low,
                                             Point& high, double& largest)
{
    low = {1e60, 1e60, 1e60};
    high = {-1e60, -1e60, -1e60};
    for (const auto& [number, p] : points)
        for (size_t a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    largest = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

int32_t SamplesSelector::fillSpaceGrid(const NumberedPointList& points, double sizeX,
                                       double sizeY, double sizeZ, double lowX, double lowY,
                                       double lowZ, double highX, double highY, double highZ,
                                       std::vector<std::set<int32_t>>& outClasses,
                                       int32_t* rejected)
{
    KelBlocksGrid grid;
    grid.setGridB(sizeX, sizeY, sizeZ, lowX, lowY, lowZ, lowX, lowY, lowZ, highX, highY, highZ);
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::set<int32_t>> blocks;
    for (const auto& [number, p] : points) {
        int32_t i = 0;
        int32_t j = 0;
        int32_t k = 0;
        grid.getBlockIndex(p[0], p[1], p[2], &i, &j, &k);
        blocks[{i, j, k}].insert(number);
    }
    const double mean =
        blocks.empty() ? 0.0 : static_cast<double>(points.size()) / static_cast<double>(blocks.size());
    const size_t least = std::max<size_t>(2, static_cast<size_t>(std::round(std::round(mean) * 0.1)));
    if (rejected)
        *rejected = 0;
    outClasses.clear();
    for (auto& [index, members] : blocks) {
        if (members.size() < least) {
            if (rejected)
                ++*rejected;
        } else {
            outClasses.push_back(std::move(members));
        }
    }
    return static_cast<int32_t>(outClasses.size());
}

std::vector<std::set<int32_t>> SamplesSelector::findSpaceGrid(const NumberedPointList& points,
                                                              int32_t wanted, int32_t* rejected,
                                                              KelBlocksGrid* grid)
{
    Point low{};
    Point high{};
    double h = 0;
    computeSpaceGridExtend(points, low, high, h);
    if (rejected)
        *rejected = 0;
    std::vector<std::set<int32_t>> result;
    if (wanted == 0 || points.empty())
        return result;
    if (!(h > 0))
        h = 1;  // all points at one place: one block holds them
    double r = 10;
    double step = 1;
    int direction = 0;
    long long bestDifference = 99999999;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const double size = h / r;
        std::vector<std::set<int32_t>> tried;
        int32_t tryRejected = 0;
        const int32_t t = fillSpaceGrid(points, size, size, size, low[0], low[1], low[2],
                                        high[0], high[1], high[2], tried, &tryRejected);
        if (t > wanted) {
            if (direction == 1)
                step /= 2;
            // Fewer divisions must stay above none: a block size of h / 0 is no grid.
            while (r - step <= 0)
                step /= 2;
            r -= step;
            direction = -1;
        } else {
            if (direction == -1)
                step /= 2;
            r += step;
            direction = 1;
        }
        const long long difference = std::llabs(static_cast<long long>(t) - wanted);
        if (difference < bestDifference) {
            bestDifference = difference;
            result = std::move(tried);
            if (rejected)
                *rejected = tryRejected;
            if (grid)
                grid->setGridB(size, size, size, low[0], low[1], low[2], low[0], low[1], low[2],
                               high[0], high[1], high[2]);
        }
        if (t == wanted)
            break;
    }
    return result;
}

double SamplesSelector::computeSpaceMetricA(const PointList& points)
{
    double sum = 0;
    double inverse = 0;
    double pairs = 0;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = 0; j < points.size(); ++j) {
            if (i == j)
                continue;
            const double d = std::hypot(points[i][0] - points[j][0], points[i][1] - points[j][1],
                                        points[i][2] - points[j][2]);
            sum += d;
            inverse += 1 / d;
            pairs += 1;
        }
    if (pairs == 0)
        return 0;
    return 0.2 * (pairs / inverse) + 0.8 * (sum / pairs);
}

double SamplesSelector::computeSpaceMetricA(const PointList& points,
                                            const std::set<int32_t>& indexes)
{
    PointList chosen;
    for (int32_t i : indexes)
        if (i >= 0 && static_cast<size_t>(i) < points.size())
            chosen.push_back(points[static_cast<size_t>(i)]);
    return computeSpaceMetricA(chosen);
}

void SamplesSelector::computeStats(const Table& table, std::vector<double>& minima,
                                   std::vector<double>& maxima, std::vector<double>* means,
                                   std::vector<double>* deviations)
{
    computeStats(table, std::vector<double>(table.size(), 1.0), minima, maxima, means, deviations);
}

void SamplesSelector::computeStats(const Table& table, const std::vector<double>& weights,
                                   std::vector<double>& minima, std::vector<double>& maxima,
                                   std::vector<double>* means, std::vector<double>* deviations)
{
    minima.clear();
    maxima.clear();
    if (means)
        means->clear();
    if (deviations)
        deviations->clear();
    size_t columns = 0;
    for (const auto& row : table)
        columns = std::max(columns, row.size());
    std::vector<double> s1(columns, 0);
    std::vector<double> s2(columns, 0);
    minima.assign(columns, 1e60);
    maxima.assign(columns, -1e60);
    double total = 0;
    for (size_t r = 0; r < table.size(); ++r) {
        const double w = r < weights.size() ? weights[r] : 0.0;
        total += w;
        for (size_t k = 0; k < table[r].size(); ++k) {
            const double x = table[r][k];
            minima[k] = std::min(minima[k], x);
            maxima[k] = std::max(maxima[k], x);
            s1[k] += w * x;
            s2[k] += (w * x) * (w * x);
        }
    }
    if (table.empty())
        return;
    for (size_t k = 0; k < table.front().size(); ++k) {
        double mean = s1[k] / total;
        double deviation = std::sqrt(s2[k] / total - mean * mean);
        if (std::isnan(mean))
            mean = 0;
        if (std::isnan(deviation))
            deviation = 0;
        if (means)
            means->push_back(mean);
        if (deviations)
            deviations->push_back(deviation);
    }
}

void SamplesSelector::normalize(const Table& table, Table& out, const std::vector<double>& minima,
                                const std::vector<double>& maxima, int32_t firstColumn)
{
    if (&out != &table)
        out = table;
    for (auto& row : out)
        for (size_t k = static_cast<size_t>(std::max(firstColumn, 0));
             k < row.size() && k < minima.size() && k < maxima.size(); ++k)
            row[k] = maxima[k] == minima[k] ? 0.0 : (row[k] - minima[k]) / (maxima[k] - minima[k]);
}

std::pair<double, double> SamplesSelector::getValuesInInterval(int32_t column, double a, double b,
                                                               const Table& table)
{
    if (a > b)
        std::swap(a, b);
    std::vector<double> values;
    const size_t k = static_cast<size_t>(column);
    for (const auto& row : table)
        if (k < row.size())
            values.push_back(row[k]);
    if (values.empty())
        return {0, 0};
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    // A quantile of 1 reaches index n: the last value stands there.
    const size_t last = values.size() - 1;
    const size_t low = std::min(last, static_cast<size_t>(std::ceil(n * std::max(0.0, a))));
    const size_t high = std::min(last, static_cast<size_t>(std::floor(n * std::min(1.0, b))));
    return {values[low], values[high]};
}

SamplesSelector::RangeList SamplesSelector::getValuesInIntervals(double a, double b,
                                                                 const Table& table)
{
    RangeList ranges;
    if (table.empty())
        return ranges;
    for (size_t k = 0; k < table.front().size(); ++k)
        ranges.push_back(getValuesInInterval(static_cast<int32_t>(k), a, b, table));
    return ranges;
}

double SamplesSelector::computeStatsDist(const RangeList& ranges, const std::vector<double>& values,
                                         const std::vector<double>* weights)
{
    if (values.empty())
        return 0;
    double total = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool inside = i < ranges.size() && values[i] >= ranges[i].first &&
                            values[i] <= ranges[i].second;
        if (!inside)
            total += weights && i < weights->size() ? (*weights)[i] : 1.0;
    }
    return total / static_cast<double>(values.size());
}

double SamplesSelector::computeStatsDist(const std::vector<double>& values,
                                         const std::vector<double>& other,
                                         const std::vector<double>* weights)
{
    if (values.empty())
        return 0;
    double total = 0;
    for (size_t i = 0; i < values.size() && i < other.size(); ++i) {
        double d = std::fabs(values[i] - other[i]);
        if (weights && i < weights->size())
            d *= (*weights)[i];
        total += d;
    }
    return total / static_cast<double>(values.size());
}

std::vector<int32_t> SamplesSelector::mergeTwoRanking(double w, const Ranking& a, Ranking& b)
{
    std::vector<std::pair<double, int32_t>> scored;
    for (const auto& [key, rank] : a) {
        const int32_t other = b.emplace(key, 0).first->second;
        scored.emplace_back(other * (1 - w) + rank * w, key);
    }
    std::sort(scored.begin(), scored.end());
    std::vector<int32_t> keys;
    for (const auto& [score, key] : scored)
        keys.push_back(key);
    return keys;
}
