#include "mesh/SpatialTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kel {

namespace {

constexpr size_t kCapacity = 10;
// Fewest entries a node keeps after a removal (fill factor 0.7).
constexpr size_t kMinimumLoad = 7;
// Fewest entries on either side of a split.
constexpr size_t kSplitMinimum = 4;
// Entries moved out of an overflowing node before it is split (30 %).
constexpr size_t kReinsert = 3;

using Box = std::array<double, 6>; // low x, y, z, high x, y, z; unused axes stay 0

} // namespace

struct SpatialTree::Parts {
    struct Node;
    struct Entry {
        Box box{};
        int64_t id = 0;
        std::unique_ptr<Node> child; // null in a leaf
    };
    struct Node {
        int32_t level = 0; // 0: leaf
        std::vector<Entry> entries;
    };

    explicit Parts(int32_t dimension) : dim(dimension), root(std::make_unique<Node>()) {}

    int32_t dim;
    std::unique_ptr<Node> root;

    Box bound(const Node& node) const
    {
        Box b{};
        for (int32_t k = 0; k < dim; ++k) {
            b[k] = HUGE_VAL;
            b[3 + k] = -HUGE_VAL;
        }
        for (const Entry& e : node.entries) {
            for (int32_t k = 0; k < dim; ++k) {
                b[k] = std::min(b[k], e.box[k]);
                b[3 + k] = std::max(b[3 + k], e.box[3 + k]);
            }
        }
        return b;
    }
    Box join(const Box& a, const Box& b) const
    {
        Box out{};
        for (int32_t k = 0; k < dim; ++k) {
            out[k] = std::min(a[k], b[k]);
            out[3 + k] = std::max(a[3 + k], b[3 + k]);
        }
        return out;
    }
    double area(const Box& b) const
    {
        double a = 1.0;
        for (int32_t k = 0; k < dim; ++k) {
            a *= b[3 + k] - b[k];
        }
        return a;
    }
    double margin(const Box& b) const
    {
        double m = 0.0;
        for (int32_t k = 0; k < dim; ++k) {
            m += b[3 + k] - b[k];
        }
        return m;
    }
    double overlap(const Box& a, const Box& b) const
    {
        double v = 1.0;
        for (int32_t k = 0; k < dim; ++k) {
            const double d = std::min(a[3 + k], b[3 + k]) - std::max(a[k], b[k]);
            if (d <= 0.0) {
                return 0.0;
            }
            v *= d;
        }
        return v;
    }
    bool meets(const Box& a, const Box& b) const
    {
        for (int32_t k = 0; k < dim; ++k) {
            if (a[k] > b[3 + k] || b[k] > a[3 + k]) {
                return false;
            }
        }
        return true;
    }
    bool contains(const Box& outer, const Box& inner) const
    {
        for (int32_t k = 0; k < dim; ++k) {
            if (inner[k] < outer[k] || inner[3 + k] > outer[3 + k]) {
                return false;
            }
        }
        return true;
    }

    // Index of the child of `node` that takes a box: least overlap growth above leaves,
    // least area growth higher up; ties by area growth, then area.
    size_t choose(const Node& node, const Box& box) const
    {
        size_t best = 0;
        double bestOverlap = HUGE_VAL;
        double bestGrowth = HUGE_VAL;
        double bestArea = HUGE_VAL;
        const bool aboveLeaves = node.level == 1;
        for (size_t i = 0; i < node.entries.size(); ++i) {
            const Box& b = node.entries[i].box;
            const Box grown = join(b, box);
            const double a = area(b);
            const double growth = area(grown) - a;
            double overlapGrowth = 0.0;
            if (aboveLeaves) {
                for (size_t j = 0; j < node.entries.size(); ++j) {
                    if (j != i) {
                        overlapGrowth += overlap(grown, node.entries[j].box)
                                         - overlap(b, node.entries[j].box);
                    }
                }
            }
            if (overlapGrowth < bestOverlap
                || (overlapGrowth == bestOverlap
                    && (growth < bestGrowth || (growth == bestGrowth && a < bestArea)))) {
                best = i;
                bestOverlap = overlapGrowth;
                bestGrowth = growth;
                bestArea = a;
            }
        }
        return best;
    }

    // Splits an overflowing node's entries into two groups along the axis and at the
    // distribution that the R* rules pick; `node` keeps the first group.
    std::unique_ptr<Node> split(Node& node) const
    {
        std::vector<Entry>& e = node.entries;
        const size_t n = e.size();
        int32_t bestAxis = 0;
        double bestMargin = HUGE_VAL;
        auto sortBy = [&](int32_t axis, bool high) {
            std::stable_sort(e.begin(), e.end(), [&](const Entry& x, const Entry& y) {
                const int32_t k = high ? 3 + axis : axis;
                return x.box[k] < y.box[k];
            });
        };
        auto groupBox = [&](size_t from, size_t to) {
            Box b = e[from].box;
            for (size_t i = from + 1; i < to; ++i) {
                b = join(b, e[i].box);
            }
            return b;
        };
        for (int32_t axis = 0; axis < dim; ++axis) {
            double sum = 0.0;
            for (const bool high : {false, true}) {
                sortBy(axis, high);
                for (size_t k = kSplitMinimum; k <= n - kSplitMinimum; ++k) {
                    sum += margin(groupBox(0, k)) + margin(groupBox(k, n));
                }
            }
            if (sum < bestMargin) {
                bestMargin = sum;
                bestAxis = axis;
            }
        }
        bool bestHigh = false;
        size_t bestK = kSplitMinimum;
        double bestOverlap = HUGE_VAL;
        double bestArea = HUGE_VAL;
        for (const bool high : {false, true}) {
            sortBy(bestAxis, high);
            for (size_t k = kSplitMinimum; k <= n - kSplitMinimum; ++k) {
                const Box a = groupBox(0, k);
                const Box b = groupBox(k, n);
                const double o = overlap(a, b);
                const double s = area(a) + area(b);
                if (o < bestOverlap || (o == bestOverlap && s < bestArea)) {
                    bestOverlap = o;
                    bestArea = s;
                    bestHigh = high;
                    bestK = k;
                }
            }
        }
        sortBy(bestAxis, bestHigh);
        auto sibling = std::make_unique<Node>();
        sibling->level = node.level;
        for (size_t i = bestK; i < n; ++i) {
            sibling->entries.push_back(std::move(e[i]));
        }
        e.resize(bestK);
        return sibling;
    }

    // Puts an entry into a node of the given level; `reinserted` marks the levels that
    // already moved entries out during this insertion.
    void insert(Entry entry, int32_t level, std::vector<char>& reinserted)
    {
        std::vector<std::pair<Node*, size_t>> path; // node and the child index taken
        Node* node = root.get();
        while (node->level > level) {
            const size_t i = choose(*node, entry.box);
            path.emplace_back(node, i);
            node = node->entries[i].child.get();
        }
        node->entries.push_back(std::move(entry));
        // Overflow handling from the node up to the root.
        for (;;) {
            if (node->entries.size() <= kCapacity) {
                break;
            }
            const auto at = static_cast<size_t>(node->level);
            if (reinserted.size() <= at) {
                reinserted.resize(at + 1, 0);
            }
            if (node != root.get() && !reinserted[at]) {
                reinserted[at] = 1;
                // Move out the entries whose centres lie farthest from the node's centre.
                const Box b = bound(*node);
                auto distance = [&](const Entry& x) {
                    double d = 0.0;
                    for (int32_t k = 0; k < dim; ++k) {
                        const double c = 0.5 * (x.box[k] + x.box[3 + k]) - 0.5 * (b[k] + b[3 + k]);
                        d += c * c;
                    }
                    return d;
                };
                std::stable_sort(node->entries.begin(), node->entries.end(),
                                 [&](const Entry& x, const Entry& y) { return distance(x) > distance(y); });
                std::vector<Entry> moved;
                for (size_t i = 0; i < kReinsert; ++i) {
                    moved.push_back(std::move(node->entries[i]));
                }
                node->entries.erase(node->entries.begin(),
                                    node->entries.begin() + static_cast<std::ptrdiff_t>(kReinsert));
                refit(path);
                const int32_t movedLevel = node->level;
                for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                    insert(std::move(*it), movedLevel, reinserted);
                }
                return;
            }
            std::unique_ptr<Node> sibling = split(*node);
            if (node == root.get()) {
                auto top = std::make_unique<Node>();
                top->level = root->level + 1;
                Entry left;
                left.box = bound(*root);
                left.child = std::move(root);
                Entry right;
                right.box = bound(*sibling);
                right.child = std::move(sibling);
                top->entries.push_back(std::move(left));
                top->entries.push_back(std::move(right));
                root = std::move(top);
                return;
            }
            auto [parent, index] = path.back();
            path.pop_back();
            parent->entries[index].box = bound(*node);
            Entry right;
            right.box = bound(*sibling);
            right.child = std::move(sibling);
            parent->entries.push_back(std::move(right));
            node = parent;
        }
        refit(path);
    }

    // Recomputes the boxes of the entries along a path, from the bottom up.
    void refit(const std::vector<std::pair<Node*, size_t>>& path)
    {
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Entry& e = it->first->entries[it->second];
            e.box = bound(*e.child);
        }
    }

    bool remove(Node& node, const Box& box, int64_t id, std::vector<Entry>& orphans)
    {
        if (node.level == 0) {
            for (size_t i = 0; i < node.entries.size(); ++i) {
                if (node.entries[i].id == id && node.entries[i].box == box) {
                    node.entries.erase(node.entries.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            return false;
        }
        for (size_t i = 0; i < node.entries.size(); ++i) {
            Entry& e = node.entries[i];
            if (!contains(e.box, box) || !remove(*e.child, box, id, orphans)) {
                continue;
            }
            if (e.child->entries.size() < kMinimumLoad) {
                // An underfull child leaves the tree; its entries go in again.
                collect(*e.child, orphans);
                node.entries.erase(node.entries.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                e.box = bound(*e.child);
            }
            return true;
        }
        return false;
    }

    // Orders order[from, from + count) into runs of `kCapacity` entries that lie close
    // together: slabs along the first axis, each tiled along the next axes in turn.
    // `centre` holds the entries' box centres, `dim` values each.
    void tile(std::vector<uint32_t>& order, const std::vector<double>& centre, size_t from, size_t count,
              int32_t axis) const
    {
        const auto d = static_cast<size_t>(dim);
        // Sorted as (centre, entry) pairs: the same order as through the entry numbers,
        // without an indirect read per comparison.
        std::vector<std::pair<double, uint32_t>> keyed(count);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t x = order[from + i];
            keyed[i] = {centre[d * x + static_cast<size_t>(axis)], x};
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        });
        for (size_t i = 0; i < count; ++i) {
            order[from + i] = keyed[i].second;
        }
        if (axis + 1 >= dim) {
            return;
        }
        const size_t nodes = (count + kCapacity - 1) / kCapacity;
        const auto slabs = static_cast<size_t>(
            std::ceil(std::pow(static_cast<double>(nodes), 1.0 / static_cast<double>(dim - axis)) - 1e-9));
        const size_t perSlab = ((nodes + slabs - 1) / slabs) * kCapacity;
        for (size_t at = 0; at < count; at += perSlab) {
            tile(order, centre, from + at, std::min(perSlab, count - at), axis + 1);
        }
    }

    // Packs `count` entries, made on demand by make(i, entry), into full nodes of
    // `level`, tiled by their centres; returns one entry per node.
    template <class Make>
    std::vector<Entry> packLevel(size_t count, int32_t level, const std::vector<double>& centre, Make make) const
    {
        std::vector<uint32_t> order(count);
        for (size_t i = 0; i < count; ++i) {
            order[i] = static_cast<uint32_t>(i);
        }
        tile(order, centre, 0, count, 0);
        std::vector<Entry> upper;
        upper.reserve(count / kCapacity + 1);
        for (size_t at = 0; at < count; at += kCapacity) {
            auto node = std::make_unique<Node>();
            node->level = level;
            const size_t end = std::min(count, at + kCapacity);
            node->entries.reserve(kCapacity + 1);
            for (size_t i = at; i < end; ++i) {
                node->entries.emplace_back();
                make(order[i], node->entries.back());
            }
            Entry up;
            up.box = bound(*node);
            up.child = std::move(node);
            upper.push_back(std::move(up));
        }
        return upper;
    }
    void pack(std::vector<Entry> entries, int32_t level = 0)
    {
        const auto d = static_cast<size_t>(dim);
        while (entries.size() > kCapacity) {
            const size_t n = entries.size();
            std::vector<double> centre(d * n);
            for (size_t i = 0; i < n; ++i) {
                for (size_t k = 0; k < d; ++k) {
                    centre[d * i + k] = entries[i].box[k] + entries[i].box[3 + k];
                }
            }
            entries = packLevel(n, level, centre, [&](uint32_t i, Entry& e) { e = std::move(entries[i]); });
            ++level;
        }
        root = std::make_unique<Node>();
        root->level = level;
        root->entries = std::move(entries);
    }

    void collect(Node& node, std::vector<Entry>& out)
    {
        for (Entry& e : node.entries) {
            out.push_back(std::move(e));
        }
    }
};

SpatialTree::SpatialTree(int32_t dimension) : dim(dimension), parts(std::make_unique<Parts>(dimension)) {}

SpatialTree::~SpatialTree() = default;

void SpatialTree::insert(int64_t id, const double* low, const double* high)
{
    Parts::Entry e;
    for (int32_t k = 0; k < dim; ++k) {
        e.box[k] = low[k];
        e.box[3 + k] = high[k];
    }
    e.id = id;
    std::vector<char> reinserted;
    parts->insert(std::move(e), 0, reinserted);
}

void SpatialTree::load(size_t count, const int64_t* ids, const double* boxes)
{
    const size_t stride = 2 * static_cast<size_t>(dim);
    if (!parts->root->entries.empty()) {
        for (size_t i = 0; i < count; ++i) {
            insert(ids[i], boxes + stride * i, boxes + stride * i + dim);
        }
        return;
    }
    auto entry = [&](size_t i, Parts::Entry& e) {
        for (int32_t k = 0; k < dim; ++k) {
            e.box[k] = boxes[stride * i + k];
            e.box[3 + k] = boxes[stride * i + dim + k];
        }
        e.id = ids[i];
    };
    if (count <= kCapacity) {
        std::vector<Parts::Entry> entries(count);
        for (size_t i = 0; i < count; ++i) {
            entry(i, entries[i]);
        }
        parts->pack(std::move(entries));
        return;
    }
    // The leaves are filled straight from the caller's arrays.
    const auto d = static_cast<size_t>(dim);
    std::vector<double> centre(d * count);
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < d; ++k) {
            centre[d * i + k] = boxes[stride * i + k] + boxes[stride * i + d + k];
        }
    }
    std::vector<Parts::Entry> leaves = parts->packLevel(count, 0, centre, entry);
    std::vector<double>().swap(centre);
    parts->pack(std::move(leaves), 1);
}

bool SpatialTree::remove(int64_t id, const double* low, const double* high)
{
    Box box{};
    for (int32_t k = 0; k < dim; ++k) {
        box[k] = low[k];
        box[3 + k] = high[k];
    }
    std::vector<Parts::Entry> orphans;
    if (!parts->remove(*parts->root, box, id, orphans)) {
        return false;
    }
    while (parts->root->level > 0 && parts->root->entries.size() == 1) {
        std::unique_ptr<Parts::Node> child = std::move(parts->root->entries[0].child);
        parts->root = std::move(child);
    }
    if (parts->root->level > 0 && parts->root->entries.empty()) {
        parts->root = std::make_unique<Parts::Node>();
    }
    // Entries of removed nodes go back at their own level, leaf entries first.
    std::stable_sort(orphans.begin(), orphans.end(), [](const Parts::Entry& a, const Parts::Entry& b) {
        return (a.child ? a.child->level + 1 : 0) < (b.child ? b.child->level + 1 : 0);
    });
    for (Parts::Entry& e : orphans) {
        const int32_t level = e.child ? e.child->level + 1 : 0;
        if (level > parts->root->level) {
            // The tree shrank below the orphan's height: its leaves go in one by one.
            std::vector<Parts::Entry> stack;
            stack.push_back(std::move(e));
            while (!stack.empty()) {
                Parts::Entry x = std::move(stack.back());
                stack.pop_back();
                if (x.child) {
                    parts->collect(*x.child, stack);
                } else {
                    std::vector<char> reinserted;
                    parts->insert(std::move(x), 0, reinserted);
                }
            }
            continue;
        }
        std::vector<char> reinserted;
        parts->insert(std::move(e), level, reinserted);
    }
    return true;
}

void SpatialTree::query(const double* low, const double* high, std::vector<int64_t>& out) const
{
    Box q{};
    for (int32_t k = 0; k < dim; ++k) {
        if (!(low[k] <= high[k])) {
            return;
        }
        q[k] = low[k];
        q[3 + k] = high[k];
    }
    std::vector<const Parts::Node*> stack{parts->root.get()};
    while (!stack.empty()) {
        const Parts::Node* node = stack.back();
        stack.pop_back();
        for (const Parts::Entry& e : node->entries) {
            if (!parts->meets(e.box, q)) {
                continue;
            }
            if (node->level == 0) {
                out.push_back(e.id);
            } else {
                stack.push_back(e.child.get());
            }
        }
    }
}

} // namespace kel
