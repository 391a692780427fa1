#pragma once
#include <cstdint>
#include <vector>

// The rectangular linear assignment problem (minimum total cost) by Munkres' form of the
// Hungarian method.
class HungarianAlgorithm {
public:
    // cost has r rows of c entries. assignment receives, per row, its column or -1 (rows
    // beyond the number of columns stay unassigned). Returns the total cost, 0 with an
    // empty assignment for a matrix without rows or with rows of unequal length, NaN
    // with an empty assignment for a matrix holding a value that is not finite.
    double Solve(const std::vector<std::vector<double>>& cost, std::vector<int32_t>& assignment);

private:
    struct Work;
    void assignmentoptimal(Work& w);
    void buildassignmentvector(Work& w);
    void computeassignmentcost(Work& w);
    int step1(Work& w);
    int step2(Work& w);
    int step3(Work& w, int& row, int& col);
    int step4(Work& w, int row, int col);
    int step5(Work& w);
    void run(Work& w);
};
