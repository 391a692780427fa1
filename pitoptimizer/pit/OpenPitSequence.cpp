// The dressed-cone run of the open pit and the operations on its mining sequence.
#include "pit/HyperIndex.h"
#include "pit/OpenPit.h"
#include "pit/PitPositionIndex.h"

#include "kelplat/MemoryStatus.h"
#include "objects/ScriptObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <tuple>

// The pit seen by block index: positions, slopes and profits of the current records, a
// position lookup and each pattern's cone offsets in block order (levels upward).
class OpenPit::ConeSpace {
public:
    struct Step {
        int32_t di, dj, dk;
    };

    ConeSpace(const std::map<Block, int32_t>& byPosition, const std::map<int32_t, Block>& byIndex,
              const std::vector<BenchFilter>& patterns, int32_t minI, int32_t minJ, int32_t minK,
              int32_t maxI, int32_t maxJ, int32_t maxK)
        : positions(byPosition, minI, minJ, minK, maxI, maxJ, maxK), topK(maxK)
    {
        slots = byIndex.empty() ? 1 : static_cast<size_t>(std::max(0, byIndex.rbegin()->first)) + 1;
        slope.assign(slots, -1);
        profit.assign(slots, 0.0);
        where.assign(slots, {0, 0, 0});
        for (const auto& [index, b] : byIndex) {
            if (index < 0)
                continue;
            slope[index] = b.slope;
            profit[index] = b.profit;
            where[index] = {b.i, b.j, b.k};
        }
        steps.resize(patterns.size());
        for (size_t p = 0; p < patterns.size(); ++p)
            for (const auto& level : patterns[p].levels)
                for (const Block& o : level)
                    steps[p].push_back({o.i, o.j, o.k});
    }

    int32_t find(int32_t i, int32_t j, int32_t k) const { return positions.find(i, j, k); }
    bool valid(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < slots; }

    // Calls use(index) for each block of the floating cone of block b, skipping the
    // blocks flagged in skip, in block order. A slope that names no pattern gives none.
    template <class Use>
    void forEachInCone(int32_t b, const std::vector<char>* skip, Use&& use) const
    {
        const int32_t s = slope[b];
        if (s < 0 || static_cast<size_t>(s) >= steps.size())
            return;
        const auto& p = where[b];
        for (const Step& o : steps[s]) {
            if (p[2] + o.dk > topK && o.dk >= 0)
                break; // levels only rise from here
            const int32_t w = find(p[0] + o.di, p[1] + o.dj, p[2] + o.dk);
            if (w < 0 || (skip && (*skip)[w]))
                continue;
            use(w);
        }
    }

    // The floating cone of b into cone, with the sums of its positive and other profits.
    void cone(int32_t b, const std::vector<char>* skip, std::vector<int32_t>* out, double* plus,
              double* minus) const
    {
        double up = 0.0, down = 0.0;
        forEachInCone(b, skip, [&](int32_t w) {
            out->push_back(w);
            const double v = profit[w];
            if (v > 0)
                up += v;
            else
                down += v;
        });
        if (plus)
            *plus = up;
        if (minus)
            *minus = down;
    }

    size_t slots = 1;
    std::vector<int32_t> slope;
    std::vector<double> profit;
    std::vector<std::array<int32_t, 3>> where;

private:
    pit_detail::PositionIndex positions;
    std::vector<std::vector<Step>> steps;
    int32_t topK;
};

namespace {

constexpr size_t kDressedSlots = 5010;

} // namespace

// ---------------------------------------------------------------- candidates

void OpenPit::createDressedConeThreaded(const ConeSpace& space, const std::vector<char>& extracted,
                                        int32_t count, std::vector<DressedCandidate>& slots,
                                        std::vector<std::vector<int32_t>>& sets) const
{
    // Workers share the read-only pit and write only the slots of their range.
    auto range = [&](int32_t first, int32_t last) {
        for (int32_t s = first; s < last; ++s) {
            const int32_t b = space.find(slots[s].block.i, slots[s].block.j, slots[s].block.k);
            sets[s].clear();
            slots[s].profit = slots[s].cost = 0.0;
            if (b >= 0)
                space.cone(b, &extracted, &sets[s], &slots[s].profit, &slots[s].cost);
        }
    };
    int32_t threads = dressedConeThreads > 0 ? dressedConeThreads
                                             : static_cast<int32_t>(std::thread::hardware_concurrency());
    if (threads < 1)
        threads = 4;
    if (count < 2 * threads) {
        range(0, count);
        return;
    }
    const int32_t chunk = count / threads;
    std::vector<std::thread> workers;
    for (int32_t first = 0; first < count; first += chunk)
        workers.emplace_back(range, first, std::min(first + chunk, count));
    for (auto& w : workers)
        w.join();
}

void OpenPit::createConeIndexes(int32_t generator, const std::vector<int32_t>& cone,
                                HyperIndex& index, std::vector<int32_t>& nodes)
{
    for (int32_t b : cone)
        nodes[b] = nodes[b] < 0 ? index.createNew(generator) : index.add(nodes[b], generator);
}

bool OpenPit::initDressedCone(const ConeSpace& space, const std::vector<Block>& generators,
                              const std::vector<char>& extracted, HyperIndex& index,
                              std::vector<int32_t>& nodes, std::vector<DressedCandidate>& candidates)
{
    kel::MemoryStatus status = kel::memoryStatus();
    const int64_t startFree = static_cast<int64_t>(status.availPhys);
    std::vector<DressedCandidate> slots(kDressedSlots);
    std::vector<std::vector<int32_t>> sets(kDressedSlots);
    const int64_t n = static_cast<int64_t>(generators.size());
    candidates.assign(generators.size(), DressedCandidate());
    if (n < 1)
        return true;
    auto loadOf = [](const kel::MemoryStatus& s) {
        const double total = static_cast<double>(s.totalPhys);
        return total > 0 ? (total - static_cast<double>(s.availPhys)) / total : 0.0;
    };
    const double inf = std::numeric_limits<double>::infinity();
    int64_t batch = 100, start = 0;
    double g = 0.0, h = 1.5;
    bool answered = false;
    for (;;) {
        setUpProgressFraction(static_cast<double>(start) / static_cast<double>(n));
        const double l = g == 0.0 ? inf : 0.8 / g;
        const double m = g < 0.8 ? static_cast<double>(batch) * l : static_cast<double>(batch) / h;
        const bool small = !(std::isfinite(m) && m < 2147483648.0) ? true : std::trunc(m) < 100.0;
        h = (l + 1.0) * 0.5;
        batch = small ? 100 : std::min<int64_t>(static_cast<int64_t>(std::trunc(m)), 5000);
        const int32_t count = static_cast<int32_t>(std::min(start + batch, n) - start);
        for (int32_t i = 0; i < count; ++i)
            slots[i].block = generators[static_cast<size_t>(start + i)];
        createDressedConeThreaded(space, extracted, count, slots, sets);
        g = loadOf(status);
        for (int32_t i = 0; i < count; ++i) {
            const size_t j = static_cast<size_t>(start + i);
            candidates[j] = slots[i];
            createConeIndexes(static_cast<int32_t>(j), sets[i], index, nodes);
            sets[i].clear();
        }
        status = kel::memoryStatus();
        const uint64_t used = status.totalPhys - std::min(status.availPhys, status.totalPhys);
        setProgressText("Memory :" + std::to_string(used >> 20) + " / " +
                        std::to_string(status.totalPhys >> 20));
        const double load = loadOf(status);
        if (load > 0.95 && !answered)
            index.workOnFile();
        if (load > 0.99 && !answered) {
            const int64_t grown = startFree - static_cast<int64_t>(status.availPhys);
            const int64_t needed = grown * static_cast<int64_t>(size()) / (start + 1);
            const std::string text =
                "If you continue you will run out of memory and optimization will probably "
                "never finish.\nTotal memory needed " +
                pit_detail::pitNumberText(static_cast<double>(needed) / 1048576000.0) +
                " Gb\nYou need another " +
                pit_detail::pitNumberText(static_cast<double>(needed - grown) / 1048576000.0) +
                " Gb of memory to be able to complete this estimation.\nDo you wish to continue "
                "anyway ?";
            const int answer = ScriptObject().messageBox("Out of memory", text,
                                                         ScriptObject::BU_CONTINUE_ABORT,
                                                         ScriptObject::IC_ERROR, "");
            answered = true;
            if (answer == ScriptObject::RT_ABORT)
                return false;
        }
        start += batch;
        if (start >= n)
            return true;
    }
}

int32_t OpenPit::extractBestBlock(const std::vector<DressedCandidate>& candidates,
                                  const std::vector<char>& alive) const
{
    double best = -1.0;
    int32_t key = -1;
    for (size_t g = 0; g < candidates.size(); ++g) {
        if (!alive[g])
            continue;
        const DressedCandidate& c = candidates[g];
        double ratio = c.profit;
        if (-c.cost >= 1.0)
            ratio = -c.profit / c.cost;
        if (ratio < 0)
            ScriptObject().messageBox("FATAL FLAW", "Internal Error (Pit Ratio) Contact TKW",
                                      ScriptObject::BU_OK, ScriptObject::IC_ERROR, "");
        if (std::fabs(ratio) > best) {
            best = std::fabs(ratio);
            key = static_cast<int32_t>(g);
        }
    }
    return key;
}

// ---------------------------------------------------------------- the run

int32_t OpenPit::dressedCone(std::vector<int32_t>* output, bool fourD)
{
    std::vector<Block> generators;
    for (const auto& [b, index] : blocksByPosition) {
        auto found = blocksByIndex.find(index);
        if (found != blocksByIndex.end() && found->second.profit > 0 && found->second.slope >= 0)
            generators.push_back(found->second);
    }
    miningSequence.clear();
    pushbacks.clear();
    pushbackNumbers.clear();
    return dressedCone(generators, {}, output, fourD);
}

int32_t OpenPit::dressedCone(const std::vector<Block>& generators, const std::set<Block>& extracted,
                             std::vector<int32_t>* output, bool fourD)
{
    setProgressTitle("Generating Pit Optimization 5/8");
    setProgressText("");
    setProgressValue(0);
    if (output)
        output->clear();
    const ConeSpace space(blocksByPosition, blocksByIndex, patterns, minI, minJ, minK, maxI, maxJ,
                          maxK);
    std::vector<char> taken(space.slots, 0);
    for (const Block& b : extracted) {
        const int32_t w = space.find(b.i, b.j, b.k);
        if (w >= 0)
            taken[w] = 1;
    }
    HyperIndex index;
    std::vector<int32_t> nodes(space.slots, -1);
    std::vector<DressedCandidate> candidates;
    if (!initDressedCone(space, generators, taken, index, nodes, candidates))
        return 1;
    std::vector<char> alive(candidates.size(), 1);
    if (candidates.empty()) {
        setProgressTitle("WARNING - Pit Optimization Stopped");
        setProgressText("No profitable block in model.");
        setProgressValue(0);
        ScriptObject().messageBox("WARNING", "No profitable block in model.", ScriptObject::BU_OK,
                                  ScriptObject::IC_WARNING, "");
    }
    // The generator of every candidate, by block index (later candidates win).
    std::vector<int32_t> generatorAt(space.slots, -1);
    for (size_t g = 0; g < candidates.size(); ++g) {
        const Block& b = candidates[g].block;
        const int32_t w = space.find(b.i, b.j, b.k);
        if (w >= 0)
            generatorAt[w] = static_cast<int32_t>(g);
    }

    setProgressTitle("Generating Pit Optimization 6/8");
    setProgressText("Dressing Cones");
    setProgressValue(0);
    const int64_t n0 = static_cast<int64_t>(candidates.size());
    int64_t left = n0;
    int32_t number = 0;
    std::vector<int32_t> cone;
    std::vector<std::pair<double, double>> removed(candidates.size(), {0.0, 0.0});
    std::vector<int32_t> touched;
    std::vector<std::pair<double, int32_t>> list;
    while (left > 0 && !getProgressStop()) {
        const int64_t done = n0 - left;
        setProgressFraction(static_cast<double>(done) / static_cast<double>(n0));
        setProgressText("Dressing Cones " + std::to_string(done) + " / " + std::to_string(n0));
        const int32_t best = extractBestBlock(candidates, alive);
        if (best < 0)
            break; // no ratio is a number: nothing left can be ranked
        alive[best] = 0;
        --left;
        const Block generator = candidates[best].block;
        cone.clear();
        const int32_t at = space.find(generator.i, generator.j, generator.k);
        if (at >= 0)
            space.cone(at, &taken, &cone, nullptr, nullptr);
        ++number;
        Pushback pushback;
        pushback.generator = generator;
        list.clear();
        for (int32_t b : cone) {
            const double p = space.profit[b];
            if (p > 0) {
                pushback.profit += p;
                const int32_t g = generatorAt[b];
                if (g >= 0) {
                    if (alive[g]) {
                        alive[g] = 0;
                        --left;
                    }
                    generatorAt[b] = -1;
                }
            } else {
                pushback.cost += p;
            }
            if (p != 0 || std::isnan(p))
                list.emplace_back(p, b);
            taken[b] = 1;
        }
        // Top bench first; inside a bench the highest j, then i.
        std::sort(list.begin(), list.end(), [&](const auto& x, const auto& y) {
            const auto& a = space.where[x.second];
            const auto& c = space.where[y.second];
            if (a != c)
                return std::tie(a[2], a[1], a[0]) > std::tie(c[2], c[1], c[0]);
            return x.first > y.first;
        });
        for (const auto& entry : list) {
            const Block& b = blocksByIndex.at(entry.second);
            pushback.blocks.push_back(b);
            miningSequence.push_back(b);
            pushbackNumbers.push_back(number);
        }
        pushbacks.push_back(std::move(pushback));

        // Lower the remaining cones by what left them.
        touched.clear();
        for (int32_t b : cone) {
            if (nodes[b] < 0)
                continue;
            const double p = space.profit[b];
            index.forEach(nodes[b], [&](int32_t g) {
                if (g < 0 || static_cast<size_t>(g) >= removed.size())
                    return;
                if (removed[g].first == 0.0 && removed[g].second == 0.0)
                    touched.push_back(g);
                (p > 0 ? removed[g].first : removed[g].second) += p;
            });
        }
        for (int32_t g : touched) {
            if (alive[g]) {
                candidates[g].profit -= removed[g].first;
                candidates[g].cost -= removed[g].second;
            }
            removed[g] = {0.0, 0.0};
        }
    }

    if (fourD) {
        for (size_t r = 0; r < miningSequence.size(); ++r) {
            Block& b = miningSequence[r];
            b.sequence = static_cast<int32_t>(r);
            b.skin = r < pushbackNumbers.size() ? pushbackNumbers[r] : 0;
            blocksByIndex[b.index] = b;
            if (output)
                output->push_back(b.index);
        }
    } else {
        for (const Block& b : findOptimalSubSequence())
            if (output)
                output->push_back(b.index);
    }
    return 0;
}

// ---------------------------------------------------------------- optimal sub-sequence

std::vector<OpenPit::Block> OpenPit::findOptimalSubSequence()
{
    double running = 0.0, best = 0.0;
    int32_t peak = 0;
    bool positive = false;
    for (size_t r = 0; r < miningSequence.size(); ++r) {
        Block& b = miningSequence[r];
        b.sequence = static_cast<int32_t>(r);
        b.skin = r < pushbackNumbers.size() ? pushbackNumbers[r] : 0;
        blocksByIndex[b.index] = b;
        running += b.profit;
        if (running > best) {
            best = running;
            peak = static_cast<int32_t>(r);
            positive = true;
        }
    }
    if (!positive)
        peak = 0;
    std::vector<Block> pit;
    findOptimalSubSequence(0, peak, &pit);
    return pit;
}

std::pair<int32_t, double> OpenPit::findOptimalSubSequence(int32_t first, int32_t last,
                                                            std::vector<Block>* output)
{
    if (miningSequence.empty())
        return {0, 0.0};
    double best = -1e60;
    int32_t bestPosition = last;
    size_t bestCount = 0;
    std::vector<int32_t> order; // taken blocks in the order they were taken
    const ConeSpace space(blocksByPosition, blocksByIndex, patterns, minI, minJ, minK, maxI, maxJ,
                          maxK);
    if (first <= last) {
        const int32_t span = std::abs(first - last);
        std::vector<char> taken(space.slots, 0);
        double running = 0.0;
        int32_t step = 0;
        const int32_t top = std::min<int32_t>(last, static_cast<int32_t>(miningSequence.size()) - 1);
        for (int32_t r = top; r >= std::max(first, 0); --r) {
            ++step;
            setProgressFraction(span > 0 ? static_cast<double>(step) / span : 1.0);
            setProgressText("Backtracking Cones " + std::to_string(step) + " / " +
                            std::to_string(span));
            const Block& b = miningSequence[r];
            if (!(b.profit > 0))
                continue;
            const int32_t at = space.find(b.i, b.j, b.k);
            if (at < 0)
                continue;
            space.forEachInCone(at, &taken, [&](int32_t w) {
                running += space.profit[w];
                taken[w] = 1;
                order.push_back(w);
            });
            if (best < running) {
                best = running;
                bestPosition = r;
                bestCount = order.size();
            }
        }
    }
    if (output) {
        output->clear();
        for (size_t x = 0; x < bestCount; ++x)
            output->push_back(blocksByIndex.at(order[x]));
        std::sort(output->begin(), output->end());
    }
    return {bestPosition, best};
}

// ---------------------------------------------------------------- nested pits

double OpenPit::recreatePit(std::vector<int32_t>* indexes)
{
    std::set<Block> seeds;
    for (int32_t index : *indexes) {
        auto found = blocksByIndex.find(index);
        if (found != blocksByIndex.end() && found->second.profit > 0)
            seeds.insert(found->second);
    }
    std::set<Block> pit;
    const double total = recreatePit(seeds, &pit);
    indexes->clear();
    for (const Block& b : pit)
        indexes->push_back(b.index);
    return total;
}

double OpenPit::recreatePit(const std::set<Block>& seeds, std::set<Block>* output)
{
    setProgressValue(0);
    const ConeSpace space(blocksByPosition, blocksByIndex, patterns, minI, minJ, minK, maxI, maxJ,
                          maxK);
    std::vector<char> inside(space.slots, 0);
    for (const Block& b : *output) {
        const int32_t w = space.find(b.i, b.j, b.k);
        if (w >= 0)
            inside[w] = 1;
    }
    // The work queue takes the lowest block first: ranks in block order.
    std::vector<int32_t> rankOf(space.slots, 0), byRank;
    byRank.reserve(blocksByPosition.size());
    for (const auto& [b, index] : blocksByPosition) {
        if (!space.valid(index))
            continue;
        rankOf[index] = static_cast<int32_t>(byRank.size());
        byRank.push_back(index);
    }
    std::set<int32_t> queue;
    const double a = static_cast<double>(seeds.size());
    int64_t seen = 0;
    for (const Block& seed : seeds) {
        if (getProgressStop())
            break;
        setProgressFraction(static_cast<double>(++seen) / a);
        const int32_t w = space.find(seed.i, seed.j, seed.k);
        if (w >= 0 && space.profit[w] > 0 && space.slope[w] >= 0)
            queue.insert(rankOf[w]);
    }
    double total = 0.0;
    std::vector<int32_t> added;
    auto admit = [&](int32_t w) {
        if (inside[w])
            return;
        inside[w] = 1;
        queue.insert(rankOf[w]);
        total += space.profit[w];
        added.push_back(w);
    };
    // One visited set per slope pattern, whatever their number.
    std::vector<std::vector<char>> visited(patterns.size());
    int64_t expanded = 0;
    while (!queue.empty()) {
        const int32_t x = byRank[static_cast<size_t>(*queue.begin())];
        queue.erase(queue.begin());
        if (getProgressStop())
            break;
        setProgressFraction(static_cast<double>(++expanded) / a);
        const int32_t t = space.slope[x];
        if (t < 0)
            continue;
        space.forEachInCone(x, nullptr, [&](int32_t w) {
            admit(w);
            const int32_t u = space.slope[w];
            if (u < 0 || u == t || static_cast<size_t>(u) >= visited.size())
                return;
            std::vector<char>& seenBy = visited[u];
            if (seenBy.empty())
                seenBy.assign(space.slots, 0);
            if (seenBy[w])
                return;
            space.forEachInCone(w, nullptr, [&](int32_t v) {
                seenBy[v] = 1;
                admit(v);
            });
        });
    }
    for (int32_t w : added)
        output->insert(blocksByIndex.at(w));
    return total;
}

double OpenPit::recreateOrderPit(const std::set<Block>& outside, std::set<Block>* extracted)
{
    setProgressTitle("Recreate Pit");
    setProgressText("Initialization");
    setProgressValue(0);
    const ConeSpace space(blocksByPosition, blocksByIndex, patterns, minI, minJ, minK, maxI, maxJ,
                          maxK);
    std::vector<std::pair<int32_t, int32_t>> orderList; // previous sequence, block index
    int64_t seen = 0;
    for (const Block& b : outside) {
        setProgressFraction(static_cast<double>(++seen) / static_cast<double>(outside.size()));
        const int32_t w = space.find(b.i, b.j, b.k);
        if (w < 0)
            continue;
        const Block& current = blocksByIndex.at(w);
        if (current.sequence > 0 && current.profit > 0 && current.slope >= 0)
            orderList.emplace_back(current.sequence, w);
    }
    std::sort(orderList.begin(), orderList.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first > y.first;
        const auto& a = space.where[x.second];
        const auto& c = space.where[y.second];
        return std::tie(a[2], a[1], a[0]) > std::tie(c[2], c[1], c[0]);
    });
    std::map<int32_t, int32_t> orderMap; // order number -> block index
    std::vector<int32_t> rankOf(space.slots, 0);
    for (size_t x = 0; x < orderList.size(); ++x) {
        orderMap[static_cast<int32_t>(x) + 1] = orderList[x].second;
        rankOf[orderList[x].second] = static_cast<int32_t>(x) + 1;
    }
    setProgressText("Addings Cones");
    setProgressValue(0);
    const int64_t m = static_cast<int64_t>(orderMap.size());
    std::vector<char> taken(space.slots, 0);
    std::vector<int32_t> cone;
    std::vector<std::pair<double, int32_t>> list;
    while (!orderMap.empty()) {
        const int64_t done = m - static_cast<int64_t>(orderMap.size());
        setProgressFraction(static_cast<double>(done) / static_cast<double>(m));
        setProgressText("Dressing Cones " + std::to_string(done) + " / " + std::to_string(m));
        const int32_t d = orderMap.begin()->second;
        cone.clear();
        space.cone(d, &taken, &cone, nullptr, nullptr);
        Pushback pushback;
        pushback.generator = blocksByIndex.at(d);
        list.clear();
        for (int32_t b : cone) {
            const double p = space.profit[b];
            if (p > 0) {
                pushback.profit += p;
                if (rankOf[b] > 0) {
                    orderMap.erase(rankOf[b]);
                    rankOf[b] = 0;
                }
            } else {
                pushback.cost += p;
            }
            if (p != 0 || std::isnan(p))
                list.emplace_back(p, b);
            taken[b] = 1;
        }
        // A block whose cone misses its own position would otherwise start every pass.
        if (rankOf[d] > 0) {
            orderMap.erase(rankOf[d]);
            rankOf[d] = 0;
        }
        std::sort(list.begin(), list.end(), [&](const auto& x, const auto& y) {
            if (x.first != y.first)
                return x.first < y.first;
            const auto& a = space.where[x.second];
            const auto& c = space.where[y.second];
            return std::tie(a[2], a[1], a[0]) < std::tie(c[2], c[1], c[0]);
        });
        for (const auto& entry : list) {
            const Block& b = blocksByIndex.at(entry.second);
            pushback.blocks.push_back(b);
            miningSequence.push_back(b);
            // Blocks placed by this order belong to no dressed-cone pushback.
            pushbackNumbers.push_back(0);
        }
        pushbacks.push_back(std::move(pushback));
    }
    extracted->clear();
    double cumulative = 0.0, best = 0.0;
    size_t peak = 0;
    for (size_t r = 0; r < miningSequence.size(); ++r) {
        Block& b = miningSequence[r];
        b.sequence = static_cast<int32_t>(r);
        blocksByIndex[b.index] = b;
        cumulative += b.profit;
        if (cumulative > best) {
            best = cumulative;
            peak = r;
        }
    }
    for (size_t r = 0; r < peak; ++r)
        extracted->insert(miningSequence[r]);
    return best;
}

int32_t OpenPit::rafinePit(std::vector<int32_t>* output, bool plain)
{
    if (plain)
        return dressedCone(output, false);
    std::set<Block> outside;
    std::vector<Block> generators;
    for (const auto& [position, index] : blocksByPosition) {
        auto found = blocksByIndex.find(index);
        if (found == blocksByIndex.end())
            continue;
        const Block& b = found->second;
        if (!b.refinable)
            outside.insert(b);
        else if (b.profit > 0 && b.slope >= 0)
            generators.push_back(b);
    }
    std::set<Block> extracted;
    recreateOrderPit(outside, &extracted);
    return dressedCone(generators, extracted, output, false);
}

void OpenPit::getMiningSequence(std::map<int32_t, int32_t>* positions) const
{
    for (size_t r = 0; r < miningSequence.size(); ++r)
        (*positions)[miningSequence[r].index] = static_cast<int32_t>(r);
}

std::vector<int32_t> OpenPit::findInflexionSeqPoints(double fraction) const
{
    std::vector<int32_t> result;
    if (pushbacks.empty())
        return result;
    auto value = [&](size_t i) { return pushbacks[i].cost + pushbacks[i].profit; };
    double s = 0.0, high = -1e60, low = 1e60;
    for (size_t i = 0; i < pushbacks.size(); ++i) {
        s += value(i);
        high = std::max(high, s);
        low = std::min(low, s);
    }
    const double threshold = std::fabs(high - low) * fraction;
    double d = value(0), g = d;
    int32_t e = 0, f = 0;
    s = 0.0;
    for (size_t x = 0; x < pushbacks.size(); ++x) {
        const int32_t i = static_cast<int32_t>(x);
        s += value(x);
        if (g > s) {
            f = i;
            g = s;
            if (i > e && d - s > threshold) {
                result.push_back(e);
                e = i;
                d = s;
                g = s;
            }
        }
        if (s > d) {
            e = i;
            f = i;
            d = s;
            g = s;
        }
    }
    if (f > e)
        result.push_back(e);
    return result;
}

void OpenPit::getPitBox(const std::vector<int32_t>&, int32_t* maxI_, int32_t* maxJ_,
                        int32_t* maxK_, int32_t* minI_, int32_t* minJ_, int32_t* minK_) const
{
    getBox(maxI_, maxJ_, maxK_, minI_, minJ_, minK_);
}
