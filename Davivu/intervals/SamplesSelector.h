#pragma once
#include "objects/KelProgress.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class KelBlocksGrid;

// Chooses representative subsets (selections) of samples numbered 0 to n - 1. Each class
// is a set of sample numbers; a selection is meant to hold a sample of every class. Random
// draws continue kel::crt::rand's sequence; the selector never seeds it.
class SamplesSelector : public KelProgress {
public:
    using Selection = std::set<int32_t>;
    using Point = std::array<double, 3>;
    using PointList = std::vector<Point>;
    using NumberedPointList = std::vector<std::pair<int32_t, Point>>;
    using Table = std::vector<std::vector<double>>;
    using RangeList = std::vector<std::pair<double, double>>;
    using Ranking = std::map<int32_t, int32_t>;

    SamplesSelector() = default;

    void clear();
    void forceSampleSize(int32_t n) { forcedSampleSize = n; }
    void setForced(const std::vector<bool>& flags);
    void setForced(const std::set<int32_t>& samples) { forced = samples; }
    std::set<int32_t> getForced() const { return forced; }

    // Classes of k value ranges holding equal counts; values <= -1e10 are missing.
    void addValues(const std::vector<double>& values, const std::vector<bool>& candidate,
                   const std::vector<bool>& isForced, int32_t k, int32_t* classTotal);
    // The same with ranges of equal total |weight|; ignored when the lengths differ.
    void addValues(const std::vector<double>& values, const std::vector<double>& weights,
                   const std::vector<bool>& candidate, const std::vector<bool>& isForced,
                   int32_t k, int32_t* classTotal);
    void addTags(const std::vector<double>& tags);
    void addClasses(const std::vector<std::set<int32_t>>& given);

    // Each solver returns its selections smallest first.
    std::vector<Selection> naiveSolving(int32_t size, int32_t wanted);
    std::vector<Selection> greedySolving(int32_t wanted);
    std::vector<Selection> inverseGreedySolving(int32_t wanted);
    int32_t getGreedyTheoricalMinimum() const;

    const std::vector<std::set<int32_t>>& getClasses() const { return classes; }
    const std::set<int32_t>& getCandidates() const { return candidates; }

    static std::vector<std::set<int32_t>> findSpaceGrid(const NumberedPointList& points,
                                                        int32_t wanted, int32_t* rejected,
                                                        KelBlocksGrid* grid);
    static int32_t fillSpaceGrid(const NumberedPointList& points, double sizeX, double sizeY,
                                 double sizeZ, double lowX, double lowY, double lowZ,
                                 double highX, double highY, double highZ,
                                 std::vector<std::set<int32_t>>& outClasses, int32_t* rejected);
    static void computeSpaceGridExtend(const NumberedPointList& points, Point& low, Point& high,
                                       double& largest);
    static double computeSpaceMetricA(const PointList& points);
    static double computeSpaceMetricA(const PointList& points, const std::set<int32_t>& indexes);
    static void computeStats(const Table& table, std::vector<double>& minima,
                             std::vector<double>& maxima, std::vector<double>* means,
                             std::vector<double>* deviations);
    static void computeStats(const Table& table, const std::vector<double>& weights,
                             std::vector<double>& minima, std::vector<double>& maxima,
                             std::vector<double>* means, std::vector<double>* deviations);
    static void normalize(const Table& table, Table& out, const std::vector<double>& minima,
                          const std::vector<double>& maxima, int32_t firstColumn);
    static std::pair<double, double> getValuesInInterval(int32_t column, double a, double b,
                                                         const Table& table);
    static RangeList getValuesInIntervals(double a, double b, const Table& table);
    static double computeStatsDist(const RangeList& ranges, const std::vector<double>& values,
                                   const std::vector<double>* weights);
    static double computeStatsDist(const std::vector<double>& values,
                                   const std::vector<double>& other,
                                   const std::vector<double>* weights);
    static std::vector<int32_t> mergeTwoRanking(double w, const Ranking& a, Ranking& b);

private:
    using ClassSet = std::set<int32_t>;
    using State = std::pair<Selection, ClassSet>;
    using Best = std::pair<int32_t, ClassSet>;

    int32_t getGreedyMaxError() const;
    void init();
    int32_t initNaive();
    void generateNaive(std::set<State>& collection, int32_t maximalCoverage, int32_t wanted);
    void generateGreedy(std::set<State>& states, int32_t maximalCoverage, int32_t wanted);
    std::vector<Best> findBests(const ClassSet& covered, int32_t maximalCoverage,
                                int32_t wanted) const;
    void createSelection(std::set<Selection>& selections, int32_t count);
    static bool createSelection(std::vector<std::set<int32_t>>& groups, Selection& selection);
    std::set<int32_t> findBestsFrom(std::vector<int32_t>& openClasses) const;
    static void scrumble(std::vector<int32_t>& v);
    static int32_t randomize(const std::set<int32_t>& set);
    std::vector<Selection> bySize(std::vector<Selection> selections);
    using Generator = void (SamplesSelector::*)(std::set<State>&, int32_t, int32_t);
    // Prepares, lets the generator build the states and returns their selections.
    std::vector<Selection> solveByStates(int32_t wanted, Generator generate);
    void addValueRecords(const std::vector<int32_t>& order, const std::vector<double>& values,
                         const std::vector<double>* weights,
                         const std::vector<bool>& candidate, const std::vector<bool>& isForced,
                         int32_t k, int32_t* classTotal);

    int32_t forcedSampleSize = 0;
    int32_t bestSelectionSize = 0;
    int32_t largestPartition = 0;
    std::set<int32_t> candidates;
    std::set<int32_t> coveringCandidates;
    std::set<int32_t> forced;
    std::set<int32_t> forcedClasses;
    std::vector<std::set<int32_t>> classes;
    std::map<int32_t, std::set<int32_t>> sampleClasses;
};
