#pragma once
#include "objects/KelProgress.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class MaxFlow;
class HyperIndex;

// A regular matrix of blocks with economic values and the slope cones that say which
// blocks above a block must be mined before it. Reports its long operations through its
// progress record.
class OpenPit : public KelProgress {
public:
    // One block; blocks compare by position only (k, then j, then i).
    struct Block {
        int32_t index = 0; // from 1; 0: no block
        long long key = -1;
        int32_t i = 0;
        int32_t j = 0;
        int32_t k = 0; // grows upward
        int32_t slope = 0; // slope pattern; negative: air, no precedence
        double profit = 0.0;
        double commodity = 0.0;
        double air = 0.0;
        double overburden = 0.0;
        double waste = 0.0;
        int32_t sequence = 0;
        int32_t skin = 0;
        bool refinable = false;

        bool operator<(const Block& o) const
        {
            return std::tie(k, j, i) < std::tie(o.k, o.j, o.i);
        }
        bool operator>(const Block& o) const { return o < *this; }
        bool operator==(const Block& o) const { return i == o.i && j == o.j && k == o.k; }
        bool operator!=(const Block& o) const { return !(*this == o); }
    };

    // A cone of slopes: the horizontal reach at a height above its apex, by direction.
    class Cone {
    public:
        virtual ~Cone() = default;
        // Reach at height in the direction azimuth (degrees, counter-clockwise from +x);
        // trace, when given, receives a diagnostic mark.
        virtual double getLength(double height, double azimuth, char* trace) const = 0;
        // The horizontal square that holds the cone at height: -r, r, -r, r.
        virtual void getBox(double height, double* xmin, double* xmax, double* ymin,
                            double* ymax) const = 0;

        bool isEmpty() const { return empty; }
        // True when the horizontal offset (x, y) lies within the reach at height z.
        bool isInsideVector(double x, double y, double z, char* trace) const;

    protected:
        bool empty = true;
    };

    // One slope (degrees above the horizontal) in every direction.
    class SimpleCone : public Cone {
    public:
        void setSlope(double degrees);
        double getLength(double height, double azimuth, char* trace) const override;
        void getBox(double height, double* xmin, double* xmax, double* ymin,
                    double* ymax) const override;

    private:
        double slope = 0.0; // radians
    };

    // A table of slopes by azimuth, interpolated between entries.
    class ComplexCone : public Cone {
    public:
        // Replaces the entry of the same azimuth (degrees).
        void addSlope(double azimuth, double slope);
        double getLength(double height, double azimuth, char* trace) const override;
        void getBox(double height, double* xmin, double* xmax, double* ymin,
                    double* ymax) const override;

    protected:
        // Reach at direction between the entries (az1, q1) and (az2, q2); q is 90
        // degrees minus the slope, in radians.
        static double interpolate(double direction, double height, double power, double az1,
                                  double q1, double az2, double q2);

    private:
        std::map<double, double> slopes; // azimuth (degrees) -> 90 - slope (radians)
        SimpleCone single;               // the slope of a table of one entry
    };

    // The slope pattern of one cone: the full cone per level and the reduced pattern of
    // precedence offsets (blocks with only i, j, k set).
    class BenchFilter : public KelProgress {
    public:
        int32_t nx = 0, ny = 0, nz = 0;
        double dx = 0.0, dy = 0.0, dz = 0.0;
        std::vector<std::set<Block>> levels;
        std::set<Block> pattern;
    };

    OpenPit() = default;
    OpenPit(const OpenPit& other);
    OpenPit& operator=(const OpenPit& other);
    ~OpenPit();

    // --- blocks ---
    void setMatrix(int32_t nx, int32_t ny, int32_t nz, double dx, double dy, double dz);
    void getMatrix(int32_t* nx, int32_t* ny, int32_t* nz, double* dx, double* dy,
                   double* dz) const;
    // Returns the block's index; a block already at (i, j, k) is replaced and keeps its.
    int32_t addBlock(int32_t i, int32_t j, int32_t k, long long key, double profit, int32_t slope,
                     double commodity, double air, double overburden, double waste,
                     int32_t sequence, int32_t skin, bool refinable);
    bool removeBlock(int32_t i, int32_t j, int32_t k);
    // Numbers the blocks 1, 2, 3, ... in position order; returns their count.
    int32_t reindexBlocks();
    int32_t getBlockIndex(int32_t i, int32_t j, int32_t k) const;
    // i, j and k must be given; other outputs may be null.
    bool getBlock(int32_t index, int32_t* i, int32_t* j, int32_t* k, long long* key = nullptr,
                  double* profit = nullptr, double* commodity = nullptr, double* air = nullptr,
                  double* overburden = nullptr, double* waste = nullptr,
                  int32_t* sequence = nullptr, int32_t* skin = nullptr) const;
    int32_t size() const;
    void getBox(int32_t* maxI, int32_t* maxJ, int32_t* maxK, int32_t* minI, int32_t* minJ,
                int32_t* minK) const;
    void clear();
    void clearBlocks();

    // --- cones and patterns ---
    // Takes the cone and builds its slope pattern: bench count 0 builds no reduced
    // pattern, -1 reduces over all levels, n > 0 over that many levels.
    int32_t addCone(Cone* cone, int32_t benchCount);
    int32_t getNbSlopes() const;
    // Indexes of the blocks in the full cone of the pattern placed at the bottom centre
    // of the bounds.
    std::vector<int32_t> getCone(int32_t slope) const;
    void getCone(int32_t i, int32_t j, int32_t k, int32_t slope, std::set<Block>* cone,
                 std::map<int32_t, std::set<Block>>* byLevel, bool clearFirst) const;

    // --- shells ---
    void extractShell(const std::set<Block>& blocks, std::set<Block>* inner,
                      std::set<Block>* shell) const;
    void addShell(const std::set<Block>& blocks, std::set<Block>* grown,
                  std::set<Block>* added) const;
    std::set<std::tuple<int32_t, int32_t, int32_t>> createShell(int32_t inward,
                                                                int32_t outward) const;

    // --- dumps ---
    void printPattern(int32_t slope, std::ostream& out) const;
    void printPattern(int32_t slope, const std::string& path) const;
    void printCone(int32_t slope, std::ostream& out) const;
    void printCone(int32_t slope, const std::string& path) const;
    void printBlocksYZ(int32_t column, const std::vector<int32_t>& indexes,
                       std::ostream& out) const;

    // --- solve ---
    // Result codes of solve.
    static constexpr int32_t SOLVED = 0;
    static constexpr int32_t STOPPED = 1;
    static constexpr int32_t CUT_DIFFERS = 2;
    static constexpr int32_t VALUES_TOO_LARGE = 3;
    // The solver refused the graph (capacities it cannot hold, more than memory holds);
    // the progress text gives its reason and no pit is reported.
    static constexpr int32_t SOLVER_REFUSED = 4;

    // Builds the flow network of the blocks (source 0, block b, sink n + 1) in solver and
    // solves it; the pit is the blocks of the sink side (the largest pit of best value).
    // See the result codes. The network leaves out what cannot change the result: arcs of
    // capacity 0, precedence offsets that a chain of other offsets implies, and the blocks
    // that are always mined (worth nothing, like all they need) or never carry flow (no
    // block of positive value needs them); the sides still hold every block.
    int32_t solve(MaxFlow* solver, std::ostream* out, std::vector<int32_t>* sourceSide,
                  std::vector<int32_t>* sinkSide, long long* maxFlow, long long* cutFlow);


    // --- dressed cones and mining sequence ---
    // One extracted cone: the sums of its non-positive and positive profits, its blocks
    // of non-zero profit in extraction order and the generator whose cone it was.
    struct Pushback {
        double cost = 0.0;
        double profit = 0.0;
        std::vector<Block> blocks;
        Block generator;
    };
    // A dressed cone in competition: its generator and the sums of its positive profits
    // (profit) and of its other profits (cost, not above 0).
    struct DressedCandidate {
        Block block;
        double profit = 0.0;
        double cost = 0.0;
    };

    // Sequences the pit by dressed cones; fourD: the whole sequence goes to output, else
    // the pit of the optimal sub-sequence. output receives block indexes. 0: the run
    // ended; 1: the user declined to go on at the memory question.
    int32_t dressedCone(std::vector<int32_t>* output, bool fourD);
    // The same with the given generators, the blocks of extracted counting as mined;
    // appends to the sequence, pushbacks and pushback numbers.
    int32_t dressedCone(const std::vector<Block>& generators, const std::set<Block>& extracted,
                        std::vector<int32_t>* output, bool fourD);
    // Numbers the sequence into the blocks and gives the pit before the peak of the
    // sequence's cumulative value, in block order.
    std::vector<Block> findOptimalSubSequence();
    // Worker threads of the dressed cones; 0 (the default): as many as the hardware has.
    void setDressedConeThreads(int32_t threads) { dressedConeThreads = threads; }

    const std::vector<Block>& getSequence() const { return miningSequence; }
    const std::vector<Pushback>& getPushbacks() const { return pushbacks; }
    const std::vector<int32_t>& getPushbackNumbers() const { return pushbackNumbers; }

    // --- nested pits ---
    // Closes the blocks of positive profit among the indexes under their slopes; the
    // indexes become the closed pit in block order. Returns its profit.
    double recreatePit(std::vector<int32_t>* indexes);
    // Adds to output the closure of the seeds of positive profit; returns the profit of
    // the blocks it added.
    double recreatePit(const std::set<Block>& seeds, std::set<Block>* output);
    // Sequences the blocks outside the pit in their previous order; extracted receives
    // the part before the peak of the cumulative profit, which is returned.
    double recreateOrderPit(const std::set<Block>& outside, std::set<Block>* extracted);
    // Refines the pit around its blocks that are not refinable; plain: a 3D dressed-cone
    // run on the whole pit.
    int32_t rafinePit(std::vector<int32_t>* output, bool plain);
    // positions[block index] = its position in the sequence.
    void getMiningSequence(std::map<int32_t, int32_t>* positions) const;
    // Pushback positions where the cumulative value peaks before a fall of more than
    // fraction of its range.
    std::vector<int32_t> findInflexionSeqPoints(double fraction) const;
    // The bounds of the pit, as getBox (indexes do not narrow them).
    void getPitBox(const std::vector<int32_t>& indexes, int32_t* maxI, int32_t* maxJ,
                   int32_t* maxK, int32_t* minI, int32_t* minJ, int32_t* minK) const;

protected:
    void collectCone(int32_t slope, int32_t i, int32_t j, int32_t k, std::set<Block>* cone,
                     std::map<int32_t, std::set<Block>>* byLevel, bool clearFirst,
                     const std::set<Block>* skip) const;
    void translatePattern(int32_t slope, int32_t i, int32_t j, int32_t k,
                          std::set<Block>* out) const;
    // The positions up to level lv of the pattern closed under itself.
    static std::set<Block> closure(const std::set<Block>& pattern, int32_t lv);

    // The dressed-cone run's helpers. Cones are block indexes in block order.
    class ConeSpace;
    bool initDressedCone(const ConeSpace& space, const std::vector<Block>& generators,
                         const std::vector<char>& extracted, HyperIndex& index,
                         std::vector<int32_t>& nodes, std::vector<DressedCandidate>& candidates);
    void createDressedConeThreaded(const ConeSpace& space, const std::vector<char>& extracted,
                                   int32_t count, std::vector<DressedCandidate>& slots,
                                   std::vector<std::vector<int32_t>>& sets) const;
    static void createConeIndexes(int32_t generator, const std::vector<int32_t>& cone,
                                  HyperIndex& index, std::vector<int32_t>& nodes);
    // The alive candidate of best ratio, or -1 when no ratio is a number.
    int32_t extractBestBlock(const std::vector<DressedCandidate>& candidates,
                             const std::vector<char>& alive) const;
    std::pair<int32_t, double> findOptimalSubSequence(int32_t first, int32_t last,
                                                      std::vector<Block>* output);

private:
    void buildLevels(BenchFilter& filter, const Cone& cone);
    void buildPattern(BenchFilter& filter, int32_t benchCount);
    static void printPositions(const std::set<Block>& positions, std::ostream& out);
    void copyFrom(const OpenPit& other);

    int32_t nx = 0, ny = 0, nz = 0;
    double dx = 0.0, dy = 0.0, dz = 0.0;
    int32_t maxI = -1000000000, maxJ = -1000000000, maxK = -1000000000;
    int32_t minI = 1000000000, minJ = 1000000000, minK = 1000000000;
    std::map<Block, int32_t> blocksByPosition;
    std::map<int32_t, Block> blocksByIndex;
    double maxAbsProfit = 0.0;
    std::vector<BenchFilter> patterns;
    std::vector<std::unique_ptr<Cone>> cones;
    std::vector<Block> miningSequence;
    std::vector<Pushback> pushbacks;
    std::vector<int32_t> pushbackNumbers; // by sequence position, from 1
    int32_t dressedConeThreads = 0;
};
