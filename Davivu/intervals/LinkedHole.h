#pragma once
#include "intervals/LinkedInterval.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

// The assays of one drill hole linked into mineralised intervals for one cut-off grade.
// Feed the assays in depth order with `addAssay`, then `run`, then read `getIntervals`.
class LinkedHole {
public:
    LinkedHole() = default;

    void setCalculation(double miningPillar, double minimalLength, bool fitToAssayExtremities,
                        double cutOff, double dilution, bool useCapping, double capping);
    void setConstructiveControl(double goodMaximalLength, double wasteMaximalLength);
    void setDestructiveControl(bool chopToMiningPillar, bool eraseUnderMiningPillar,
                               bool eraseUnderMinimalLength, double minimalMetal);
    void setHoleName(const std::string& name) { holeName = name; }
    const std::string& getHoleName() const { return holeName; }

    void addAssay(LinkedAssay assay);
    // Empties the intervals; the recorded assays, the settings and the name stay.
    void clear();
    // Returns isGreedyUsed().
    bool run();
    bool isStepUsed(int n) const;
    bool isGreedyUsed() const { return isStepUsed(6) || isStepUsed(7); }
    // (start, end) of every non-empty good interval, or of every one with `withWaste`.
    std::vector<std::pair<double, double>> getIntervals(bool withWaste);
    LinkedInterval getInterval(double a, double b, bool whole) const;

    const std::vector<LinkedAssay>& getAssays() const { return assays; }
    const std::list<LinkedInterval>& getIntervalList() const { return intervals; }

private:
    using Iter = std::list<LinkedInterval>::iterator;

    void finalize();
    bool stepTwo();
    bool stepThree();
    bool stepFour();
    bool stepSix();
    bool stepSeven();
    bool greedyLoop(bool byProfit);
    bool stepSixGreedy(bool byProfit);
    double findContraction(Iter interval, LinkedInterval& out, bool byProfit) const;
    bool modifyInterval(const LinkedInterval& interval);
    int countOverMinimalLength() const;
    bool stepEight();
    bool stepNine();
    bool isGoodNeighbour(const LinkedInterval& interval) const;
    bool getNextGood(Iter interval, Iter& out);
    bool getPrecGood(Iter interval, Iter& out);
    void cleanIntervals();
    void deleteIntervals(const std::vector<LinkedInterval>& list);
    LinkedInterval emptyInterval() const { return LinkedInterval(cutOff, dilution); }

    bool useCapping = false;
    double dilution = 0;
    double capping = 0;
    double miningPillar = 0;
    double minimalLength = 0;
    double cutOff = 0;
    bool chopToMiningPillar = true;
    bool eraseUnderMiningPillar = true;
    bool fitToAssayExtremities = true;
    bool eraseUnderMinimalLength = true;
    double minimalMetal = 0;
    double goodMaximalLength = 0;
    double wasteMaximalLength = 0;
    std::vector<LinkedAssay> assays;
    std::list<LinkedInterval> intervals;
    LinkedInterval current;
    std::string holeName;
    std::vector<bool> steps;
};
