#include "ml/HungarianAlgorithm.h"

#include <cfloat>
#include <cmath>
#include <iostream>
#include <limits>

struct HungarianAlgorithm::Work {
    int rows = 0;
    int cols = 0;
    int minDim = 0;
    std::vector<double> original; // column-major, entry (i, j) at i + rows * j
    std::vector<double> dist;
    std::vector<int> assignment;
    double cost = 0.0;
    std::vector<char> starred, primed, newStarred;
    std::vector<char> coveredColumns, coveredRows;

    double& at(int i, int j) { return dist[i + rows * j]; }
    char& star(int i, int j) { return starred[i + rows * j]; }
    char& prime(int i, int j) { return primed[i + rows * j]; }
};

namespace {

bool hungarianZero(double v) { return std::fabs(v) < DBL_EPSILON; }

} // namespace

double HungarianAlgorithm::Solve(const std::vector<std::vector<double>>& cost, std::vector<int32_t>& assignment)
{
    assignment.clear();
    if (cost.empty() || cost.front().empty())
        return 0.0;
    Work w;
    w.rows = static_cast<int>(cost.size());
    w.cols = static_cast<int>(cost.front().size());
    for (const auto& row : cost) {
        if (static_cast<int>(row.size()) != w.cols)
            return 0.0;
        for (double v : row)
            if (!std::isfinite(v))
                return std::numeric_limits<double>::quiet_NaN();
    }
    w.original.resize(static_cast<size_t>(w.rows) * w.cols);
    for (int i = 0; i < w.rows; ++i)
        for (int j = 0; j < w.cols; ++j)
            w.original[i + w.rows * j] = cost[i][j];
    assignmentoptimal(w);
    for (int i = 0; i < w.rows; ++i)
        assignment.push_back(w.assignment[i]);
    return w.cost;
}

void HungarianAlgorithm::assignmentoptimal(Work& w)
{
    w.cost = 0.0;
    w.assignment.assign(w.rows, -1);
    w.dist = w.original;
    for (double v : w.dist)
        if (v < 0)
            std::cerr << "All matrix elements have to be non-negative." << std::endl;
    const size_t cells = w.dist.size();
    w.starred.assign(cells, 0);
    w.primed.assign(cells, 0);
    w.newStarred.assign(cells, 0);
    w.coveredColumns.assign(w.cols, 0);
    w.coveredRows.assign(w.rows, 0);

    if (w.rows <= w.cols) {
        w.minDim = w.rows;
        for (int i = 0; i < w.rows; ++i) {
            double smallest = w.at(i, 0);
            for (int j = 1; j < w.cols; ++j)
                smallest = std::min(smallest, w.at(i, j));
            for (int j = 0; j < w.cols; ++j)
                w.at(i, j) -= smallest;
        }
        for (int i = 0; i < w.rows; ++i)
            for (int j = 0; j < w.cols; ++j)
                if (hungarianZero(w.at(i, j)) && !w.coveredColumns[j]) {
                    w.star(i, j) = 1;
                    w.coveredColumns[j] = 1;
                    break;
                }
    } else {
        w.minDim = w.cols;
        for (int j = 0; j < w.cols; ++j) {
            double smallest = w.at(0, j);
            for (int i = 1; i < w.rows; ++i)
                smallest = std::min(smallest, w.at(i, j));
            for (int i = 0; i < w.rows; ++i)
                w.at(i, j) -= smallest;
        }
        for (int j = 0; j < w.cols; ++j)
            for (int i = 0; i < w.rows; ++i)
                if (hungarianZero(w.at(i, j)) && !w.coveredRows[i]) {
                    w.star(i, j) = 1;
                    w.coveredColumns[j] = 1;
                    w.coveredRows[i] = 1;
                    break;
                }
        std::fill(w.coveredRows.begin(), w.coveredRows.end(), 0);
    }
    run(w);
    computeassignmentcost(w);
}

void HungarianAlgorithm::run(Work& w)
{
    int step = 2, row = -1, col = -1;
    while (step != 0) {
        switch (step) {
        case 1: step = step1(w); break;
        case 2: step = step2(w); break;
        case 3: step = step3(w, row, col); break;
        case 4: step = step4(w, row, col); break;
        case 5: step = step5(w); break;
        default: step = 0; break;
        }
    }
}

void HungarianAlgorithm::buildassignmentvector(Work& w)
{
    for (int i = 0; i < w.rows; ++i)
        for (int j = 0; j < w.cols; ++j)
            if (w.star(i, j)) {
                w.assignment[i] = j;
                break;
            }
}

void HungarianAlgorithm::computeassignmentcost(Work& w)
{
    for (int i = 0; i < w.rows; ++i)
        if (w.assignment[i] >= 0)
            w.cost += w.original[i + w.rows * w.assignment[i]];
}

int HungarianAlgorithm::step1(Work& w)
{
    for (int j = 0; j < w.cols; ++j)
        for (int i = 0; i < w.rows; ++i)
            if (w.star(i, j)) {
                w.coveredColumns[j] = 1;
                break;
            }
    return 2;
}

int HungarianAlgorithm::step2(Work& w)
{
    int covered = 0;
    for (char c : w.coveredColumns)
        covered += c ? 1 : 0;
    if (covered == w.minDim) {
        buildassignmentvector(w);
        return 0;
    }
    return 3;
}

int HungarianAlgorithm::step3(Work& w, int& row, int& col)
{
    bool zeroFound = true;
    while (zeroFound) {
        zeroFound = false;
        for (int j = 0; j < w.cols && !zeroFound; ++j) {
            if (w.coveredColumns[j])
                continue;
            for (int i = 0; i < w.rows; ++i) {
                if (w.coveredRows[i] || !hungarianZero(w.at(i, j)))
                    continue;
                w.prime(i, j) = 1;
                int starCol = -1;
                for (int k = 0; k < w.cols; ++k)
                    if (w.star(i, k)) {
                        starCol = k;
                        break;
                    }
                if (starCol < 0) {
                    row = i;
                    col = j;
                    return 4;
                }
                w.coveredRows[i] = 1;
                w.coveredColumns[starCol] = 0;
                zeroFound = true;
                break;
            }
        }
    }
    return 5;
}

int HungarianAlgorithm::step4(Work& w, int row, int col)
{
    w.newStarred = w.starred;
    w.newStarred[row + w.rows * col] = 1;
    int starCol = col;
    int starRow = -1;
    for (int i = 0; i < w.rows; ++i)
        if (w.star(i, starCol)) {
            starRow = i;
            break;
        }
    while (starRow >= 0) {
        w.newStarred[starRow + w.rows * starCol] = 0;
        int primeCol = -1;
        for (int j = 0; j < w.cols; ++j)
            if (w.prime(starRow, j)) {
                primeCol = j;
                break;
            }
        if (primeCol < 0)
            break;
        w.newStarred[starRow + w.rows * primeCol] = 1;
        starCol = primeCol;
        starRow = -1;
        for (int i = 0; i < w.rows; ++i)
            if (w.star(i, starCol)) {
                starRow = i;
                break;
            }
    }
    std::fill(w.primed.begin(), w.primed.end(), 0);
    w.starred = w.newStarred;
    std::fill(w.coveredRows.begin(), w.coveredRows.end(), 0);
    return 1;
}

int HungarianAlgorithm::step5(Work& w)
{
    double h = std::numeric_limits<double>::max();
    for (int i = 0; i < w.rows; ++i) {
        if (w.coveredRows[i])
            continue;
        for (int j = 0; j < w.cols; ++j)
            if (!w.coveredColumns[j])
                h = std::min(h, w.at(i, j));
    }
    for (int i = 0; i < w.rows; ++i)
        if (w.coveredRows[i])
            for (int j = 0; j < w.cols; ++j)
                w.at(i, j) += h;
    for (int j = 0; j < w.cols; ++j)
        if (!w.coveredColumns[j])
            for (int i = 0; i < w.rows; ++i)
                w.at(i, j) -= h;
    return 3;
}
