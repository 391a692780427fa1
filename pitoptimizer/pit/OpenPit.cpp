#include "pit/OpenPit.h"
#include "pit/PitPositionIndex.h"

#include "kelplat/MemoryStatus.h"
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/LargeArray.h"
#include "maxflow/MaxFlow.h"
#include "objects/ScriptObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double kToRadians = 0.017453292519943;
constexpr double kToDegrees = 57.2957795130833;

OpenPit::Block offset(int32_t i, int32_t j, int32_t k)
{
    OpenPit::Block b;
    b.i = i;
    b.j = j;
    b.k = k;
    return b;
}

// Direction of (x, y) in degrees, in [0, 360).
double direction(double x, double y)
{
    double d = std::atan2(y, x) * kToDegrees;
    if (d < 0)
        d += 360.0;
    return d;
}

} // namespace

// ---------------------------------------------------------------- cones

bool OpenPit::Cone::isInsideVector(double x, double y, double z, char* trace) const
{
    return std::sqrt(x * x + y * y) <= getLength(z, direction(x, y), trace);
}

void OpenPit::SimpleCone::setSlope(double degrees)
{
    slope = degrees * kToRadians;
    empty = false;
}

double OpenPit::SimpleCone::getLength(double height, double, char* trace) const
{
    if (trace)
        *trace = '*';
    return height / std::tan(slope);
}

void OpenPit::SimpleCone::getBox(double height, double* xmin, double* xmax, double* ymin,
                                 double* ymax) const
{
    const double r = getLength(height, 0.0, nullptr);
    *xmin = -r;
    *xmax = r;
    *ymin = -r;
    *ymax = r;
}

void OpenPit::ComplexCone::addSlope(double azimuth, double slope)
{
    slopes[azimuth] = (90.0 - slope) * kToRadians;
    if (slopes.size() == 1)
        single.setSlope(slope);
    empty = false;
}

double OpenPit::ComplexCone::interpolate(double dir, double height, double power, double az1,
                                         double q1, double az2, double q2)
{
    const double l1 = height * std::tan(q1);
    const double l2 = height * std::tan(q2);
    const double d = dir * kToRadians, a1 = az1 * kToRadians, a2 = az2 * kToRadians;
    const double t = (d - a1) / (a2 - a1);
    const double w1 = std::pow(t, power), w2 = std::pow(1.0 - t, power);
    double r;
    if (w1 == 0.0)
        r = l1;
    else if (w2 == 0.0)
        r = l2;
    else
        r = (l1 / w1 + l2 / w2) / (1.0 / w1 + 1.0 / w2);
    const double c1 = l1 / std::cos(d - a1);
    const double c2 = l2 / std::cos(a2 - d);
    if (c1 > 0 && r > c1)
        r = c1;
    if (c2 > 0 && r > c2)
        r = c2;
    return r;
}

double OpenPit::ComplexCone::getLength(double height, double azimuth, char* trace) const
{
    if (slopes.empty())
        return 0.0;
    if (slopes.size() == 1)
        return single.getLength(height, azimuth, nullptr);
    char mark = '0';
    auto previous = slopes.end();
    for (auto it = slopes.begin(); it != slopes.end(); ++it) {
        ++mark;
        if (it->first > azimuth) {
            if (trace)
                *trace = mark;
            if (previous != slopes.end())
                return interpolate(azimuth, height, 1.0, previous->first, previous->second,
                                   it->first, it->second);
            const auto& last = *slopes.rbegin();
            return interpolate(azimuth, height, 1.0, last.first - 360.0, last.second, it->first,
                               it->second);
        }
        previous = it;
    }
    ++mark;
    if (trace)
        *trace = mark;
    const auto& last = *slopes.rbegin();
    const auto& first = *slopes.begin();
    return interpolate(azimuth - 360.0, height, 1.0, last.first - 360.0, last.second, first.first,
                       first.second);
}

void OpenPit::ComplexCone::getBox(double height, double* xmin, double* xmax, double* ymin,
                                  double* ymax) const
{
    double largest = 0.0;
    for (const auto& entry : slopes)
        largest = std::max(largest, entry.second);
    const double r = slopes.empty() ? 0.0 : height * std::tan(largest);
    *xmin = -r;
    *xmax = r;
    *ymin = -r;
    *ymax = r;
}

// ---------------------------------------------------------------- life cycle

OpenPit::OpenPit(const OpenPit& other) : KelProgress(other)
{
    copyFrom(other);
}

OpenPit& OpenPit::operator=(const OpenPit& other)
{
    if (this != &other) {
        KelProgress::operator=(other);
        copyFrom(other);
    }
    return *this;
}

OpenPit::~OpenPit()
{
    clear();
}

// Copies everything; the copy owns copies of the cones.
void OpenPit::copyFrom(const OpenPit& other)
{
    nx = other.nx;
    ny = other.ny;
    nz = other.nz;
    dx = other.dx;
    dy = other.dy;
    dz = other.dz;
    maxI = other.maxI;
    maxJ = other.maxJ;
    maxK = other.maxK;
    minI = other.minI;
    minJ = other.minJ;
    minK = other.minK;
    blocksByPosition = other.blocksByPosition;
    blocksByIndex = other.blocksByIndex;
    maxAbsProfit = other.maxAbsProfit;
    patterns = other.patterns;
    miningSequence = other.miningSequence;
    pushbacks = other.pushbacks;
    pushbackNumbers = other.pushbackNumbers;
    dressedConeThreads = other.dressedConeThreads;
    cones.clear();
    for (const auto& cone : other.cones) {
        if (auto simple = dynamic_cast<const SimpleCone*>(cone.get()))
            cones.push_back(std::make_unique<SimpleCone>(*simple));
        else if (auto table = dynamic_cast<const ComplexCone*>(cone.get()))
            cones.push_back(std::make_unique<ComplexCone>(*table));
        else
            cones.push_back(nullptr);
    }
}

// ---------------------------------------------------------------- blocks

void OpenPit::setMatrix(int32_t nx_, int32_t ny_, int32_t nz_, double dx_, double dy_, double dz_)
{
    nx = nx_;
    ny = ny_;
    nz = nz_;
    dx = std::fabs(dx_);
    dy = std::fabs(dy_);
    dz = std::fabs(dz_);
}

void OpenPit::getMatrix(int32_t* nx_, int32_t* ny_, int32_t* nz_, double* dx_, double* dy_,
                        double* dz_) const
{
    *nx_ = nx;
    *ny_ = ny;
    *nz_ = nz;
    *dx_ = dx;
    *dy_ = dy;
    *dz_ = dz;
}

int32_t OpenPit::addBlock(int32_t i, int32_t j, int32_t k, long long key, double profit,
                          int32_t slope, double commodity, double air, double overburden,
                          double waste, int32_t sequence, int32_t skin, bool refinable)
{
    maxI = std::max(maxI, i);
    maxJ = std::max(maxJ, j);
    maxK = std::max(maxK, k);
    minI = std::min(minI, i);
    minJ = std::min(minJ, j);
    minK = std::min(minK, k);
    maxAbsProfit = std::max(maxAbsProfit, std::fabs(profit));

    Block b;
    b.key = key;
    b.i = i;
    b.j = j;
    b.k = k;
    b.slope = slope;
    b.profit = profit;
    b.commodity = commodity;
    b.air = air;
    b.overburden = overburden;
    b.waste = waste;
    b.sequence = sequence;
    b.skin = skin;
    b.refinable = refinable;
    // Blocks usually come in position order: then each one goes at the end of both maps.
    if (blocksByPosition.empty() || blocksByPosition.rbegin()->first < b) {
        b.index = size() + 1;
        blocksByPosition.emplace_hint(blocksByPosition.end(), b, b.index);
        if (blocksByIndex.empty() || blocksByIndex.rbegin()->first < b.index)
            blocksByIndex.emplace_hint(blocksByIndex.end(), b.index, b);
        else
            blocksByIndex[b.index] = b;
        return b.index;
    }
    auto found = blocksByPosition.find(b);
    b.index = found != blocksByPosition.end() ? found->second : size() + 1;
    if (found != blocksByPosition.end())
        blocksByPosition.erase(found);
    blocksByPosition.emplace(b, b.index);
    blocksByIndex[b.index] = b;
    return b.index;
}

bool OpenPit::removeBlock(int32_t i, int32_t j, int32_t k)
{
    auto found = blocksByPosition.find(offset(i, j, k));
    if (found == blocksByPosition.end())
        return false;
    blocksByIndex.erase(found->second);
    blocksByPosition.erase(found);
    return true;
}

int32_t OpenPit::reindexBlocks()
{
    std::map<Block, int32_t> byPosition;
    std::map<int32_t, Block> byIndex;
    int32_t next = 0;
    for (const auto& [position, index] : blocksByPosition) {
        Block b = blocksByIndex.at(index);
        b.index = ++next;
        byPosition.emplace(b, b.index);
        byIndex.emplace(b.index, b);
    }
    blocksByPosition = std::move(byPosition);
    blocksByIndex = std::move(byIndex);
    return next;
}

int32_t OpenPit::getBlockIndex(int32_t i, int32_t j, int32_t k) const
{
    auto found = blocksByPosition.find(offset(i, j, k));
    return found == blocksByPosition.end() ? -1 : found->second;
}

bool OpenPit::getBlock(int32_t index, int32_t* i, int32_t* j, int32_t* k, long long* key,
                       double* profit, double* commodity, double* air, double* overburden,
                       double* waste, int32_t* sequence, int32_t* skin) const
{
    auto found = blocksByIndex.find(index);
    if (found == blocksByIndex.end())
        return false;
    const Block& b = found->second;
    *i = b.i;
    *j = b.j;
    *k = b.k;
    if (key)
        *key = b.key;
    if (profit)
        *profit = b.profit;
    if (commodity)
        *commodity = b.commodity;
    if (air)
        *air = b.air;
    if (overburden)
        *overburden = b.overburden;
    if (waste)
        *waste = b.waste;
    if (sequence)
        *sequence = b.sequence;
    if (skin)
        *skin = b.skin;
    return true;
}

int32_t OpenPit::size() const
{
    return static_cast<int32_t>(blocksByIndex.size());
}

void OpenPit::getBox(int32_t* maxI_, int32_t* maxJ_, int32_t* maxK_, int32_t* minI_,
                     int32_t* minJ_, int32_t* minK_) const
{
    if (maxI_)
        *maxI_ = maxI;
    if (maxJ_)
        *maxJ_ = maxJ;
    if (maxK_)
        *maxK_ = maxK;
    if (minI_)
        *minI_ = minI;
    if (minJ_)
        *minJ_ = minJ;
    if (minK_)
        *minK_ = minK;
}

void OpenPit::clear()
{
    blocksByPosition.clear();
    blocksByIndex.clear();
    patterns.clear();
    cones.clear();
    miningSequence.clear();
    pushbacks.clear();
    pushbackNumbers.clear();
    maxAbsProfit = 0.0;
    maxI = maxJ = maxK = -1000000000;
    minI = minJ = minK = 1000000000;
}

void OpenPit::clearBlocks()
{
    blocksByPosition.clear();
    blocksByIndex.clear();
    cones.clear();
    maxAbsProfit = 0.0;
}

// ---------------------------------------------------------------- patterns

void OpenPit::buildLevels(BenchFilter& filter, const Cone& cone)
{
    // The cone is symmetric: offsets run from -h to +h on both axes.
    const int32_t hx = nx / 2, hy = ny / 2;
    filter.levels.assign(static_cast<size_t>(std::max(nz, 0)), {});
    for (int32_t k = 0; k < nz; ++k) {
        filter.setProgressFraction(static_cast<double>(k) / nz);
        const double height = k * dz;
        for (int32_t j = -hy; j <= hy; ++j) {
            for (int32_t i = -hx; i <= hx; ++i) {
                const double x = i * dx, y = j * dy;
                if (std::sqrt(x * x + y * y) <= cone.getLength(height, direction(x, y), nullptr))
                    filter.levels[k].insert(offset(i, j, k));
            }
        }
    }
}

namespace {

// Positions packed for hashing; offsets stay far inside 21 bits per axis.
int64_t pack(int32_t i, int32_t j, int32_t k)
{
    return (static_cast<int64_t>(k) << 42) ^ (static_cast<int64_t>(j + (1 << 20)) << 21) ^
           static_cast<int64_t>(i + (1 << 20));
}

} // namespace

std::set<OpenPit::Block> OpenPit::closure(const std::set<Block>& pattern, int32_t lv)
{
    // Only positions up to level lv matter: deeper ones never shift another offset
    // (shifts come from positions below lv) and are not asked about.
    std::vector<Block> current;
    std::unordered_set<int64_t> seen;
    for (const Block& p : pattern) {
        if (p.k <= lv && seen.insert(pack(p.i, p.j, p.k)).second)
            current.push_back(p);
    }
    for (int32_t round = 0; round < lv; ++round) {
        std::vector<Block> added;
        for (const Block& q : current) {
            if (q.k >= lv)
                continue;
            for (const Block& p : pattern) {
                const int32_t k = q.k + p.k;
                if (k > lv)
                    continue;
                if (seen.insert(pack(q.i + p.i, q.j + p.j, k)).second)
                    added.push_back(offset(q.i + p.i, q.j + p.j, k));
            }
        }
        if (added.empty())
            break;
        current.insert(current.end(), added.begin(), added.end());
    }
    return std::set<Block>(current.begin(), current.end());
}

void OpenPit::buildPattern(BenchFilter& filter, int32_t benchCount)
{
    const int32_t levelCount = static_cast<int32_t>(filter.levels.size());
    // Levels 0 to 2, as far as the matrix has them.
    for (int32_t lv = 0; lv < std::min(3, levelCount); ++lv)
        filter.pattern.insert(filter.levels[lv].begin(), filter.levels[lv].end());
    int32_t count = levelCount;
    if (benchCount != -1 && benchCount <= count)
        count = benchCount;

    // When every offset but (0, 0, 0) lies on a higher level, closure(pattern, lv) at
    // level lv is the set of sums of pattern offsets that end on level lv. Those sums are
    // kept level by level (reach[k]: the (i, j) of every sum ending on level k, the empty
    // sum on level 0), so each level costs one pass instead of a whole closure.
    bool upward = true;
    for (const Block& b : filter.pattern)
        upward = upward && (b.k > 0 || (b.i == 0 && b.j == 0 && b.k == 0));
    std::vector<std::unordered_set<int64_t>> reach;
    auto reachLevel = [&](int32_t lv) {
        std::unordered_set<int64_t>& sums = reach[lv];
        for (const Block& p : filter.pattern) {
            if (p.k < 1 || p.k > lv)
                continue;
            for (int64_t q : reach[lv - p.k]) {
                const int32_t qi = static_cast<int32_t>(q >> 32) + p.i;
                const int32_t qj = static_cast<int32_t>(q & 0xffffffff) + p.j;
                sums.insert((static_cast<int64_t>(qi) << 32) | static_cast<uint32_t>(qj));
            }
        }
    };
    if (upward && count > 3) {
        reach.resize(static_cast<size_t>(count));
        reach[0].insert(0);
        for (int32_t lv = 1; lv < 3; ++lv)
            reachLevel(lv);
    }
    for (int32_t lv = 3; lv < count; ++lv) {
        filter.setProgressFraction(static_cast<double>(lv) / count);
        if (!upward) {
            const std::set<Block> closed = closure(filter.pattern, lv);
            for (const Block& b : filter.levels[lv])
                if (!closed.count(b))
                    filter.pattern.insert(b);
            continue;
        }
        reachLevel(lv);
        for (const Block& b : filter.levels[lv]) {
            const int64_t key = (static_cast<int64_t>(b.i) << 32) | static_cast<uint32_t>(b.j);
            if (!reach[lv].count(key)) {
                filter.pattern.insert(b);
                reach[lv].insert(key);
            }
        }
    }
}

int32_t OpenPit::addCone(Cone* cone, int32_t benchCount)
{
    cones.emplace_back(cone);
    BenchFilter filter;
    filter.setProgressPtr(*this);
    if (cone && !cone->isEmpty()) {
        filter.nx = nx;
        filter.ny = ny;
        filter.nz = nz;
        filter.dx = dx;
        filter.dy = dy;
        filter.dz = dz;
        buildLevels(filter, *cone);
        if (benchCount != 0)
            buildPattern(filter, benchCount);
    }
    patterns.push_back(std::move(filter));
    return static_cast<int32_t>(patterns.size()) - 1;
}

int32_t OpenPit::getNbSlopes() const
{
    return static_cast<int32_t>(patterns.size());
}

void OpenPit::collectCone(int32_t slope, int32_t i, int32_t j, int32_t k, std::set<Block>* cone,
                          std::map<int32_t, std::set<Block>>* byLevel, bool clearFirst,
                          const std::set<Block>* skip) const
{
    if (clearFirst) {
        if (cone)
            cone->clear();
        if (byLevel)
            byLevel->clear();
    }
    if (slope < 0 || slope >= getNbSlopes())
        return;
    const BenchFilter& filter = patterns[slope];
    for (size_t lv = 0; lv < filter.levels.size(); ++lv) {
        std::set<Block> level;
        for (const Block& o : filter.levels[lv]) {
            const Block p = offset(i + o.i, j + o.j, k + o.k);
            if (skip && skip->count(p))
                continue;
            if (cone)
                cone->insert(p);
            level.insert(p);
        }
        if (byLevel)
            (*byLevel)[k + static_cast<int32_t>(lv)] = std::move(level);
    }
}

void OpenPit::getCone(int32_t i, int32_t j, int32_t k, int32_t slope, std::set<Block>* cone,
                      std::map<int32_t, std::set<Block>>* byLevel, bool clearFirst) const
{
    collectCone(slope, i, j, k, cone, byLevel, clearFirst, nullptr);
}

std::vector<int32_t> OpenPit::getCone(int32_t slope) const
{
    std::vector<int32_t> indexes;
    if (slope < 0 || slope >= getNbSlopes())
        return indexes;
    const BenchFilter& filter = patterns[slope];
    const int32_t hx = nx / 2, hy = ny / 2;
    const int32_t ai = minI + hx, aj = minJ + hy, ak = minK;
    for (int32_t lv = static_cast<int32_t>(filter.levels.size()) - 1; lv >= 0; --lv) {
        for (int32_t dj = hy; dj >= -hy; --dj) {
            for (int32_t di = -hx; di <= hx; ++di) {
                if (!(di == 0 && dj == 0) && !filter.levels[lv].count(offset(di, dj, lv)))
                    continue;
                const int32_t index = getBlockIndex(ai + di, aj + dj, ak + lv);
                if (index >= 0)
                    indexes.push_back(index);
            }
        }
    }
    return indexes;
}

void OpenPit::translatePattern(int32_t slope, int32_t i, int32_t j, int32_t k,
                               std::set<Block>* out) const
{
    if (slope < 0 || slope >= getNbSlopes())
        return;
    for (const Block& o : patterns[slope].pattern)
        out->insert(offset(i + o.i, j + o.j, k + o.k));
}

// ---------------------------------------------------------------- shells

void OpenPit::extractShell(const std::set<Block>& blocks, std::set<Block>* inner,
                           std::set<Block>* shell) const
{
    static const int32_t kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                         {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Block& b : blocks) {
        bool enclosed = true;
        for (const auto& s : kSteps) {
            if (!blocks.count(offset(b.i + s[0], b.j + s[1], b.k + s[2]))) {
                enclosed = false;
                break;
            }
        }
        std::set<Block>* target = enclosed ? inner : shell;
        if (target)
            target->insert(b);
    }
}

void OpenPit::addShell(const std::set<Block>& blocks, std::set<Block>* grown,
                       std::set<Block>* added) const
{
    static const int32_t kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                         {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Block& b : blocks) {
        if (grown)
            grown->insert(b);
        for (const auto& s : kSteps) {
            Block n = b;
            n.i += s[0];
            n.j += s[1];
            n.k += s[2];
            if (blocks.count(n))
                continue;
            if (added)
                added->insert(n);
            if (grown)
                grown->insert(n);
        }
    }
}

std::set<std::tuple<int32_t, int32_t, int32_t>> OpenPit::createShell(int32_t inward,
                                                                     int32_t outward) const
{
    std::set<std::tuple<int32_t, int32_t, int32_t>> result;
    std::set<Block> all;
    for (const auto& entry : blocksByIndex)
        all.insert(entry.second);

    std::set<Block> current = all;
    for (int32_t n = 0; n < inward; ++n) {
        std::set<Block> inner, shell;
        extractShell(current, &inner, &shell);
        for (const Block& b : shell)
            result.insert({b.i, b.j, b.k});
        current = std::move(inner);
    }
    current = all;
    for (int32_t n = 0; n < outward; ++n) {
        std::set<Block> grown, added;
        addShell(current, &grown, &added);
        for (const Block& b : added)
            result.insert({b.i, b.j, b.k});
        current = std::move(grown);
    }
    return result;
}

// ---------------------------------------------------------------- dumps

void OpenPit::printPositions(const std::set<Block>& positions, std::ostream& out)
{
    if (positions.empty())
        return;
    int32_t loI = positions.begin()->i, hiI = loI, loJ = positions.begin()->j, hiJ = loJ;
    for (const Block& b : positions) {
        loI = std::min(loI, b.i);
        hiI = std::max(hiI, b.i);
        loJ = std::min(loJ, b.j);
        hiJ = std::max(hiJ, b.j);
    }
    const int32_t loK = positions.begin()->k, hiK = positions.rbegin()->k;
    for (int32_t iz = loK; iz <= hiK; ++iz) {
        out << "iz = " << iz << "\n";
        for (int32_t j = loJ; j <= hiJ; ++j) {
            std::string row;
            for (int32_t i = loI; i <= hiI; ++i)
                row += positions.count(offset(i, j, iz)) ? '*' : '-';
            out << row << "\n";
        }
        out << "\n";
    }
}

void OpenPit::printPattern(int32_t slope, std::ostream& out) const
{
    if (slope >= 0 && slope < getNbSlopes())
        printPositions(patterns[slope].pattern, out);
}

void OpenPit::printCone(int32_t slope, std::ostream& out) const
{
    if (slope < 0 || slope >= getNbSlopes() || patterns[slope].pattern.empty())
        return;
    const std::set<Block>& pattern = patterns[slope].pattern;
    const int32_t m = pattern.rbegin()->k;
    printPositions(closure(pattern, m), out);
}

void OpenPit::printPattern(int32_t slope, const std::string& path) const
{
    std::ofstream out{std::filesystem::path(path)};
    if (out)
        printPattern(slope, out);
}

void OpenPit::printCone(int32_t slope, const std::string& path) const
{
    std::ofstream out{std::filesystem::path(path)};
    if (out)
        printCone(slope, out);
}

void OpenPit::printBlocksYZ(int32_t column, const std::vector<int32_t>& indexes,
                            std::ostream& out) const
{
    if (ny <= 0 || nz <= 0)
        return;
    std::vector<std::string> rows(static_cast<size_t>(nz), std::string(ny, '-'));
    for (int32_t index : indexes) {
        auto found = blocksByIndex.find(index);
        if (found == blocksByIndex.end())
            continue;
        const Block& b = found->second;
        if (b.i != column || b.j < 0 || b.j >= ny || b.k < 0 || b.k >= nz)
            continue;
        rows[b.k][b.j] = '*';
    }
    for (int32_t k = nz - 1; k >= 0; --k)
        out << rows[k] << "\n";
}

// ---------------------------------------------------------------- solve

namespace {

using pit_detail::pitNumberText;
using pit_detail::PositionIndex;

// One precedence offset of a slope pattern as the solve uses it. An offset that is the
// sum of a kept offset and another offset of the pattern needs no arc of its own where
// the chain of blocks between holds: chainBegin to chainEnd name the chain's
// intermediate offsets, each of which must be a block of the same pattern.
struct PitArcOffset {
    int32_t di = 0, dj = 0, dk = 0;
    int32_t chainBegin = 0, chainEnd = 0; // empty: the offset always gets its arc
};

struct PitArcPattern {
    std::vector<PitArcOffset> offsets; // in position order, without (0, 0, 0)
    std::vector<std::array<int32_t, 3>> chain;
    bool upward = true; // every offset lies on a higher level
};

// True when a lies in the box between the origin and o (same signs, no larger).
bool insideBox(const OpenPit::Block& a, const OpenPit::Block& o)
{
    auto within = [](int32_t x, int32_t limit) {
        return limit >= 0 ? x >= 0 && x <= limit : x <= 0 && x >= limit;
    };
    return within(a.i, o.i) && within(a.j, o.j) && within(a.k, o.k);
}

// The arcs of a reduced pattern. Chains stay inside the box between a block and the
// block its offset names, so a full grid always holds them; elsewhere (holes, air, other
// patterns) the solve falls back to the direct arc. Patterns with an offset that is not
// higher than its block keep every offset.
PitArcPattern buildArcPattern(const std::set<OpenPit::Block>& pattern)
{
    PitArcPattern result;
    std::vector<OpenPit::Block> list;
    for (const OpenPit::Block& o : pattern) {
        if (o.i == 0 && o.j == 0 && o.k == 0)
            continue;
        result.upward = result.upward && o.k > 0;
        list.push_back(o);
    }
    // Offset (by packed position) -> its entry, for those already placed.
    std::unordered_map<int64_t, size_t> placed;
    for (const OpenPit::Block& o : list) {
        PitArcOffset entry;
        entry.di = o.i;
        entry.dj = o.j;
        entry.dk = o.k;
        entry.chainBegin = entry.chainEnd = static_cast<int32_t>(result.chain.size());
        if (result.upward) {
            for (const PitArcOffset& a : result.offsets) {
                if (a.chainBegin != a.chainEnd || a.dk >= o.k ||
                    !insideBox(offset(a.di, a.dj, a.dk), o))
                    continue;
                auto rest = placed.find(pack(o.i - a.di, o.j - a.dj, o.k - a.dk));
                if (rest == placed.end())
                    continue;
                const PitArcOffset& c = result.offsets[rest->second];
                std::vector<std::array<int32_t, 3>> links{{a.di, a.dj, a.dk}};
                for (int32_t x = c.chainBegin; x < c.chainEnd; ++x)
                    links.push_back({a.di + result.chain[x][0], a.dj + result.chain[x][1],
                                     a.dk + result.chain[x][2]});
                result.chain.insert(result.chain.end(), links.begin(), links.end());
                entry.chainEnd = static_cast<int32_t>(result.chain.size());
                break;
            }
        }
        placed.emplace(pack(o.i, o.j, o.k), result.offsets.size());
        result.offsets.push_back(entry);
    }
    return result;
}

} // namespace

int32_t OpenPit::solve(MaxFlow* solver, std::ostream*, std::vector<int32_t>* sourceSide,
                       std::vector<int32_t>* sinkSide, long long* maxFlowOut, long long* cutFlowOut)
{
    const int32_t n = size();
    solver->resize(n + 2);
    if (maxAbsProfit > 1000000000.0)
        return VALUES_TOO_LARGE;

    // Scale so that the largest absolute profit has ten digits. A pit worth nothing
    // has only capacities of 0, whatever the scale.
    const double scale =
        maxAbsProfit > 0.0 ? std::pow(10.0, 10.0 - std::ceil(std::log10(maxAbsProfit))) : 1.0;
    setProgressTitle("Generating Pit Optimization 5/8");
    setProgressText("Add Slope Edges");
    setProgressFraction(0.0);
    const double available0 = static_cast<double>(kel::memoryStatus().availPhys);

    // Blocks by index: position, pattern and capacity (positive: to the sink; negative:
    // from the source, negated); order: the indexes in position order.
    const size_t slots = blocksByIndex.empty() ? 1 : static_cast<size_t>(blocksByIndex.rbegin()->first) + 1;
    // Arrays of a large pit take huge pages: fewer page faults and page walks.
    maxflow::LargeArray<std::array<int32_t, 3>> at(slots, {0, 0, 0});
    maxflow::LargeArray<int32_t> slopeOf(slots, -1);
    maxflow::LargeArray<long long> capacity(slots, 0);
    maxflow::LargeArray<int32_t> order;
    order.reserve(blocksByPosition.size());
    for (const auto& [b, index] : blocksByPosition) {
        if (index < 0 || static_cast<size_t>(index) >= slots)
            continue;
        order.push_back(index);
        at[index] = {b.i, b.j, b.k};
        slopeOf[index] = b.slope;
        capacity[index] = b.profit > 0 ? static_cast<long long>(std::floor(b.profit * scale + 0.5))
                                       : static_cast<long long>(std::ceil(b.profit * scale - 0.5));
    }
    std::vector<PitArcPattern> arcPatterns;
    bool upward = true;
    int32_t reachI = 0, reachJ = 0, below = 0, above = 0; // of every offset and chain link
    auto widen = [&](int32_t di, int32_t dj, int32_t dk) {
        reachI = std::max(reachI, std::abs(di));
        reachJ = std::max(reachJ, std::abs(dj));
        below = std::max(below, -dk);
        above = std::max(above, dk);
    };
    for (const BenchFilter& p : patterns) {
        arcPatterns.push_back(buildArcPattern(p.pattern));
        upward = upward && arcPatterns.back().upward;
        for (const PitArcOffset& o : arcPatterns.back().offsets)
            widen(o.di, o.dj, o.dk);
    }

    // Block indexes on a grid padded by the reach of the patterns, so that the block at
    // any offset of a block is one read away (-1: none); the position map when the grid
    // would be much larger than the pit.
    const int64_t sx = static_cast<int64_t>(maxI) - minI + 1 + 2 * reachI;
    const int64_t sy = static_cast<int64_t>(maxJ) - minJ + 1 + 2 * reachJ;
    const int64_t sz = static_cast<int64_t>(maxK) - minK + 1 + below + above;
    const bool dense = !order.empty() && static_cast<double>(sx) * static_cast<double>(sy) *
                                                 static_cast<double>(sz) <=
                                             8.0 * static_cast<double>(order.size()) + (1 << 20);
    maxflow::LargeArray<int32_t> grid;
    maxflow::LargeArray<int64_t> cellOf;
    auto delta = [&](int32_t di, int32_t dj, int32_t dk) { return (dk * sy + dj) * sx + di; };
    if (dense) {
        grid.assign(static_cast<size_t>(sx * sy * sz), -1);
        cellOf.assign(slots, 0);
        for (int32_t b : order) {
            const auto& p = at[b];
            cellOf[b] = delta(p[0] - minI + reachI, p[1] - minJ + reachJ, p[2] - minK + below);
            grid[static_cast<size_t>(cellOf[b])] = b;
        }
    }
    const std::map<Block, int32_t> none;
    const PositionIndex positions(dense ? none : blocksByPosition, minI, minJ, minK, maxI, maxJ,
                                  maxK);
    struct Step {
        int64_t delta;
        int32_t di, dj, dk;
    };
    // Per pattern: the offsets, then the chain links, as steps.
    std::vector<std::vector<Step>> steps(arcPatterns.size()), links(arcPatterns.size());
    for (size_t p = 0; p < arcPatterns.size(); ++p) {
        for (const PitArcOffset& o : arcPatterns[p].offsets)
            steps[p].push_back({delta(o.di, o.dj, o.dk), o.di, o.dj, o.dk});
        for (const auto& c : arcPatterns[p].chain)
            links[p].push_back({delta(c[0], c[1], c[2]), c[0], c[1], c[2]});
    }
    auto blockAt = [&](int32_t b, const Step& s) {
        if (dense)
            return grid[static_cast<size_t>(cellOf[b] + s.delta)];
        const auto& p = at[b];
        return positions.find(p[0] + s.di, p[1] + s.dj, p[2] + s.dk);
    };

    // The blocks that a block needs mined first, each once.
    auto forEachUpper = [&](int32_t b, auto&& use) {
        const int32_t slope = slopeOf[b];
        if (slope < 0 || slope >= static_cast<int32_t>(arcPatterns.size()))
            return;
        const std::vector<PitArcOffset>& offsets = arcPatterns[slope].offsets;
        const std::vector<Step>& step = steps[slope];
        const std::vector<Step>& link = links[slope];
        for (size_t x = 0; x < offsets.size(); ++x) {
            const int32_t upper = blockAt(b, step[x]);
            if (upper < 0 || upper == b || slopeOf[upper] < 0)
                continue;
            const PitArcOffset& o = offsets[x];
            bool chained = o.chainBegin != o.chainEnd;
            for (int32_t c = o.chainBegin; chained && c < o.chainEnd; ++c) {
                const int32_t between = blockAt(b, link[c]);
                chained = between >= 0 && slopeOf[between] == slope;
            }
            if (!chained)
                use(upper);
        }
    };

    // Blocks that need no arc. Free: worth nothing, like everything they need, so always
    // in the largest pit. Dead: no block of positive value needs them (nor are they
    // one), so no flow passes them and their side follows from the blocks they need.
    // Both ask for every pattern to point upward, so that levels order the blocks.
    enum : uint8_t { kLive = 0, kAir = 1, kFree = 2, kDead = 3 };
    std::vector<uint8_t> state(slots, kLive);
    maxflow::LargeArray<int64_t> halves; // by block; empty when not counted
    int64_t sourceHalves = 0, sinkHalves = 0;
    for (int32_t b : order)
        if (slopeOf[b] < 0)
            state[b] = kAir;
    if (upward) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int32_t b = *it;
            if (state[b] != kLive || capacity[b] != 0)
                continue;
            bool free = true;
            forEachUpper(b, [&](int32_t upper) { free = free && state[upper] == kFree; });
            if (free)
                state[b] = kFree;
        }
        // The blocks a live block needs come later in position order and stay live, so
        // its arcs are known here: each block's count of edge halves is taken on the way.
        std::vector<uint8_t> feedsValue(slots, 0);
        halves.assign(slots, 0);
        for (int32_t b : order) {
            if (state[b] != kLive)
                continue;
            if (capacity[b] > 0)
                feedsValue[b] = 1;
            if (!feedsValue[b]) {
                state[b] = kDead;
                continue;
            }
            if (capacity[b] != 0) {
                ++halves[b];
                ++(capacity[b] < 0 ? sourceHalves : sinkHalves);
            }
            forEachUpper(b, [&](int32_t upper) {
                feedsValue[upper] = 1;
                if (state[upper] == kLive) {
                    ++halves[b];
                    ++halves[upper];
                }
            });
        }
    }

    // The arcs, added through add(from, to, capacity): the sources' arcs, the precedence
    // arcs block by block in position order, then the arcs to the sink. With indexes in
    // position order every vertex then lists its neighbours in increasing order. The
    // first round watches the stop flag and the memory; false: stopped or aborted.
    // Reading the memory status costs more than a block's arcs: large pits look at it on
    // a sample of blocks (about 64 per solve).
    const int32_t memoryStep = std::max<int32_t>(1, n / 64);
    int32_t processed = 0;
    // The vertex of each live block (0: no vertex): its index, or for a solver loaded in
    // place the live blocks numbered 1, 2, 3, ... in position order, so that its
    // per-vertex arrays hold only the blocks that carry flow.
    DinicBlockingFlow* dinic = typeid(*solver) == typeid(DinicBlockingFlow)
                                   ? static_cast<DinicBlockingFlow*>(solver)
                                   : nullptr;
    const bool inPlace = dinic && !dinic->hasArcs();
    maxflow::LargeArray<int32_t> vertexOf(slots, 0);
    maxflow::LargeArray<int32_t> live;
    for (int32_t b : order) {
        if (state[b] != kLive)
            continue;
        live.push_back(b);
        vertexOf[b] = inPlace ? static_cast<int32_t>(live.size()) : b;
    }
    const int32_t sinkVertex = inPlace ? static_cast<int32_t>(live.size()) + 1 : n + 1;
    auto generate = [&](auto& sink, bool watch) {
        for (int32_t b : live)
            if (capacity[b] < 0)
                sink.add(0, vertexOf[b], -capacity[b]);
        bool asked = false;
        for (int32_t b : watch ? order : live) {
            if (watch) {
                if (getProgressStop())
                    return false;
                if (processed % memoryStep == 0) {
                    const kel::MemoryStatus status = kel::memoryStatus();
                    const double total = static_cast<double>(status.totalPhys);
                    const double available = static_cast<double>(status.availPhys);
                    setProgressText("Memory :" +
                                    std::to_string((status.totalPhys -
                                                    std::min(status.availPhys, status.totalPhys)) >>
                                                   20) +
                                    " / " + std::to_string(status.totalPhys >> 20));
                    if (!asked && total > 0 && (total - available) / total > 0.95) {
                        asked = true;
                        const double grown = available0 - available;
                        // Without a block handled yet there is nothing to extrapolate from.
                        const double needed = processed > 0 ? grown * n / processed : grown;
                        const std::string text =
                            "If you continue you will run out of memory and optimization will "
                            "probably never finish.\nTotal memory needed " +
                            pitNumberText(needed / 1048576000.0) + " Gb\nYou need another " +
                            pitNumberText((needed - grown) / 1048576000.0) +
                            " Gb of memory to be able to complete this estimation.\nDo you wish "
                            "to continue anyway ?";
                        if (ScriptObject().messageBox("Out of memory", text,
                                                      ScriptObject::BU_CONTINUE_ABORT,
                                                      ScriptObject::IC_ERROR,
                                                      "") == ScriptObject::RT_ABORT)
                            return false;
                    }
                }
                ++processed;
                setProgressFraction(static_cast<double>(processed) / n);
            }
            const int32_t to = vertexOf[b];
            if (to == 0)
                continue;
            forEachUpper(b, [&](int32_t upper) {
                if (const int32_t from = vertexOf[upper]; from != 0)
                    sink.add(from, to, MaxFlow::INF);
            });
        }
        for (int32_t b : live)
            if (capacity[b] > 0)
                sink.add(vertexOf[b], sinkVertex, capacity[b]);
        return true;
    };

    // A plain Dinic solver without arcs takes them straight into its arrays; any other
    // solver through addEdge.
    bool generated = false;
    // Every vertex of the block numbering, the spare one of the resize included.
    const int32_t blockVertices = std::max(solver->getNbVertices(), n + 2);
    if (inPlace) {
        // With the halves counted the arcs are generated once, watching as they go.
        maxflow::LargeArray<int64_t> degrees;
        if (!halves.empty()) {
            degrees.assign(static_cast<size_t>(sinkVertex) + 1, 0);
            degrees[0] = sourceHalves;
            degrees[sinkVertex] = sinkHalves;
            for (int32_t b : live)
                degrees[vertexOf[b]] = halves[b];
        }
        bool first = true;
        generated = dinic->load(
            sinkVertex + 1,
            [&](DinicBlockingFlow::Loader& loader) {
                const bool watch = first;
                first = false;
                return generate(loader, watch);
            },
            degrees.empty() ? nullptr : degrees.data());
        if (!generated && dinic->wasRefused()) {
            setProgressText("Optimization failed : " + dinic->refusalText());
            return SOLVER_REFUSED;
        }
    } else {
        struct Adder {
            MaxFlow* solver;
            void add(int32_t from, int32_t to, long long c) { solver->addEdge(from, to, c); }
        } adder{solver};
        generated = generate(adder, true);
    }
    if (!generated)
        return STOPPED;

    setProgressTitle("Generating Pit Optimization 6/8");
    setProgressText("Optimizing Flow");
    setProgressFraction(0.0);
    // Pseudoflow solves pit graphs in a Dinic solver's arrays faster than highest-label
    // push-relabel, itself about twice as fast as the phases; same flow value and cut.
    const long long maxFlow = dinic ? dinic->getMaxFlowByPseudoflow(0, sinkVertex)
                                    : solver->getMaxFlow(0, sinkVertex);
    if (solver->wasStopped())
        return STOPPED;
    if (solver->wasRefused()) {
        setProgressText("Optimization failed : " + solver->refusalText());
        return SOLVER_REFUSED;
    }
    setProgressFraction(0.5);
    const int32_t vertices =
        inPlace ? blockVertices : std::max(solver->getNbVertices(), n + 2);
    std::vector<uint8_t> inSource;
    long long cutFlow = 0;
    if (inPlace) {
        std::vector<uint8_t> marks;
        cutFlow = dinic->markSourceSide(0, sinkVertex, &marks);
        inSource.assign(static_cast<size_t>(vertices), 0);
        if (!marks.empty()) {
            inSource[0] = marks[0];
            for (int32_t b : live)
                inSource[b] = marks[vertexOf[b]];
        }
    } else if (dinic) {
        cutFlow = dinic->markSourceSide(0, n + 1, &inSource);
    } else {
        std::vector<int32_t> side;
        cutFlow = solver->getMinCut(0, n + 1, &side, nullptr);
        inSource.assign(static_cast<size_t>(vertices), 0);
        for (int32_t v : side)
            if (v >= 0 && v < vertices)
                inSource[v] = 1;
    }
    inSource.resize(static_cast<size_t>(vertices), 0);

    // Dead blocks lie on the source side when the source feeds them or a block they need
    // lies there; free blocks and air stay on the sink side.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int32_t b = *it;
        if (state[b] != kDead)
            continue;
        bool fed = capacity[b] < 0;
        if (!fed)
            forEachUpper(b, [&](int32_t upper) { fed = fed || inSource[upper]; });
        inSource[b] = fed ? 1 : 0;
    }
    std::vector<int32_t> sources, sinks;
    const size_t sourceCount = static_cast<size_t>(std::count(inSource.begin(), inSource.end(), 1));
    sources.reserve(sourceCount);
    sinks.reserve(static_cast<size_t>(vertices) - sourceCount);
    for (int32_t v = 0; v < vertices; ++v)
        (inSource[v] ? sources : sinks).push_back(v);
    if (sourceSide)
        *sourceSide = std::move(sources);
    if (sinkSide)
        *sinkSide = std::move(sinks);
    if (maxFlowOut)
        *maxFlowOut = maxFlow;
    if (cutFlowOut)
        *cutFlowOut = cutFlow;
    return maxFlow == cutFlow ? SOLVED : CUT_DIFFERS;
}
