#include "ml/gbdt/HistogramBooster.h"

#include "ml/detail/MersenneTwister.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kel::gbdt {

namespace {

constexpr uint32_t kBoosterSeed = 3;
constexpr double kGossTopRate = 0.2;
constexpr double kGossOtherRate = 0.1;
constexpr double kDartDropRate = 0.1;
constexpr int kDartMaxDrop = 50;
constexpr size_t kThreadedHistogramWork = size_t{1} << 18;
constexpr double kDartSkipDrop = 0.5;

int intOf(const std::string& key, const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("parameter " + key + ": '" + text + "' is not an integer");
    return value;
}

double doubleOf(const std::string& key, const std::string& text)
{
    std::istringstream in(text);
    double value = 0;
    if (!(in >> value))
        throw std::invalid_argument("parameter " + key + ": '" + text + "' is not a number");
    return value;
}

std::string exact(double v)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

// Per feature: the upper bounds of its bins, the last one +inf.
std::vector<double> binBounds(std::vector<double> values, int maxBin)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
    std::sort(values.begin(), values.end());
    std::vector<double> distinct;
    std::vector<size_t> counts;
    for (double v : values) {
        if (distinct.empty() || v != distinct.back()) {
            distinct.push_back(v);
            counts.push_back(0);
        }
        ++counts.back();
    }
    std::vector<double> bounds;
    const double inf = std::numeric_limits<double>::infinity();
    if (distinct.size() <= static_cast<size_t>(std::max(1, maxBin))) {
        for (size_t i = 0; i + 1 < distinct.size(); ++i)
            bounds.push_back(0.5 * (distinct[i] + distinct[i + 1]));
    } else {
        // Equal-count bins over the sorted values, cut between distinct values.
        const double perBin = static_cast<double>(values.size()) / maxBin;
        double filled = 0;
        size_t inBin = 0;
        for (size_t i = 0; i + 1 < distinct.size(); ++i) {
            filled += static_cast<double>(counts[i]);
            inBin += counts[i];
            if (filled >= perBin * static_cast<double>(bounds.size() + 1) &&
                static_cast<int>(bounds.size()) < maxBin - 1 && inBin > 0) {
                bounds.push_back(0.5 * (distinct[i] + distinct[i + 1]));
                inBin = 0;
            }
        }
    }
    bounds.push_back(inf);
    return bounds;
}

struct Histogram {
    std::vector<double> g, h;
    std::vector<uint32_t> n;
};

struct LeafState {
    std::vector<uint32_t> rows;
    double sumG = 0, sumH = 0;
    std::vector<Histogram> hist; // per feature (only the tree's features are filled)
    int bestFeature = -1;
    int bestBin = -1;
    double bestGain = 0;
    int node = -1;   // the internal node this leaf hangs from
    bool left = false;
};

template <typename Body>
void parallelFeatures(const std::vector<int>& features, int threads, Body body)
{
    const int count = static_cast<int>(features.size());
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (int f : features)
            body(f);
        return;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int k = t; k < count; k += threads)
                body(features[k]);
        });
    for (auto& thread : pool)
        thread.join();
}

class TreeGrower {
public:
    TreeGrower(const BoosterConfig& c, const std::vector<std::vector<uint16_t>>& b,
               const std::vector<std::vector<double>>& bnd, const std::vector<double>& g,
               const std::vector<double>& h, int threads)
        : config(c), bins(b), bounds(bnd), grad(g), hess(h), threadCount(threads)
    {
    }

    BoosterTree grow(std::vector<uint32_t> rows, const std::vector<int>& features, std::vector<double>& gains,
                     std::vector<int>& splitBins)
    {
        BoosterTree tree;
        std::vector<LeafState> leaves(1);
        leaves[0].rows = std::move(rows);
        build(leaves[0], features);
        findSplit(leaves[0], features);
        while (static_cast<int>(leaves.size()) < config.numLeaves) {
            int pick = -1;
            for (size_t i = 0; i < leaves.size(); ++i)
                if (leaves[i].bestFeature >= 0 && (pick < 0 || leaves[i].bestGain > leaves[pick].bestGain))
                    pick = static_cast<int>(i);
            if (pick < 0)
                break;
            LeafState& parent = leaves[pick];
            const int f = parent.bestFeature;
            const int cut = parent.bestBin;
            const int node = static_cast<int>(tree.splitFeature.size());
            tree.splitFeature.push_back(f);
            tree.threshold.push_back(bounds[f][cut]);
            splitBins.push_back(cut);
            tree.leftChild.push_back(0);
            tree.rightChild.push_back(0);
            gains[f] += parent.bestGain;
            if (parent.node >= 0)
                (parent.left ? tree.leftChild : tree.rightChild)[parent.node] = node;

            LeafState right;
            std::vector<uint32_t> leftRows;
            for (uint32_t r : parent.rows)
                (bins[f][r] <= cut ? leftRows : right.rows).push_back(r);
            parent.rows = std::move(leftRows);
            parent.node = node;
            parent.left = true;
            right.node = node;
            right.left = false;
            // Build the smaller side, subtract it from the parent for the other.
            LeafState* small = parent.rows.size() <= right.rows.size() ? &parent : &right;
            LeafState* large = small == &parent ? &right : &parent;
            std::vector<Histogram> parentHist = std::move(parent.hist);
            build(*small, features);
            large->hist = std::move(parentHist);
            large->sumG = large->sumH = 0;
            for (int feature : features) {
                Histogram& target = large->hist[feature];
                const Histogram& sub = small->hist[feature];
                for (size_t k = 0; k < target.g.size(); ++k) {
                    target.g[k] -= sub.g[k];
                    target.h[k] -= sub.h[k];
                    target.n[k] -= sub.n[k];
                }
            }
            large->sumG = 0;
            large->sumH = 0;
            for (uint32_t r : large->rows) {
                large->sumG += grad[r];
                large->sumH += hess[r];
            }
            findSplit(parent, features);
            findSplit(right, features);
            leaves.push_back(std::move(right));
        }
        // Leaves in creation order; a leaf is addressed by ~index from its node.
        tree.leafValue.resize(leaves.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            const LeafState& leaf = leaves[i];
            tree.leafValue[i] = leaf.sumH > 0 ? -leaf.sumG / leaf.sumH : 0.0;
            if (leaf.node >= 0)
                (leaf.left ? tree.leftChild : tree.rightChild)[leaf.node] = ~static_cast<int>(i);
        }
        return tree;
    }

private:
    void build(LeafState& leaf, const std::vector<int>& features)
    {
        leaf.sumG = leaf.sumH = 0;
        for (uint32_t r : leaf.rows) {
            leaf.sumG += grad[r];
            leaf.sumH += hess[r];
        }
        leaf.hist.assign(bins.size(), Histogram{});
        // Starting threads costs more than small leaves take to count.
        const size_t work = leaf.rows.size() * features.size();
        parallelFeatures(features, work >= kThreadedHistogramWork ? threadCount : 1, [&](int f) {
            Histogram& hist = leaf.hist[f];
            const size_t count = bounds[f].size();
            hist.g.assign(count, 0.0);
            hist.h.assign(count, 0.0);
            hist.n.assign(count, 0);
            const std::vector<uint16_t>& column = bins[f];
            for (uint32_t r : leaf.rows) {
                const uint16_t b = column[r];
                hist.g[b] += grad[r];
                hist.h[b] += hess[r];
                ++hist.n[b];
            }
        });
    }

    void findSplit(LeafState& leaf, const std::vector<int>& features)
    {
        leaf.bestFeature = -1;
        leaf.bestGain = 0;
        const double total = leaf.sumH > 0 ? leaf.sumG * leaf.sumG / leaf.sumH : 0.0;
        const auto rowCount = static_cast<uint32_t>(leaf.rows.size());
        if (rowCount < 2 * static_cast<uint32_t>(std::max(1, config.minDataInLeaf)))
            return;
        for (int f : features) {
            const Histogram& hist = leaf.hist[f];
            double gl = 0, hl = 0;
            uint32_t nl = 0;
            for (size_t b = 0; b + 1 < hist.g.size(); ++b) {
                gl += hist.g[b];
                hl += hist.h[b];
                nl += hist.n[b];
                const uint32_t nr = rowCount - nl;
                if (nl < static_cast<uint32_t>(config.minDataInLeaf))
                    continue;
                if (nr < static_cast<uint32_t>(config.minDataInLeaf))
                    break;
                const double hr = leaf.sumH - hl;
                if (hl < config.minSumHessianInLeaf || hr < config.minSumHessianInLeaf || hl <= 0 || hr <= 0)
                    continue;
                const double gr = leaf.sumG - gl;
                const double gain = gl * gl / hl + gr * gr / hr - total;
                if (gain > leaf.bestGain + 1e-15) {
                    leaf.bestGain = gain;
                    leaf.bestFeature = f;
                    leaf.bestBin = static_cast<int>(b);
                }
            }
        }
    }

    const BoosterConfig& config;
    const std::vector<std::vector<uint16_t>>& bins;
    const std::vector<std::vector<double>>& bounds;
    const std::vector<double>& grad;
    const std::vector<double>& hess;
    int threadCount;
};

double sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

} // namespace

void BoosterConfig::set(const std::unordered_map<std::string, std::string>& params)
{
    for (const auto& [key, value] : params) {
        if (key == "boosting_type" || key == "boosting")
            boosting = value;
        else if (key == "objective")
            objective = value;
        else if (key == "num_trees" || key == "num_iterations")
            numTrees = intOf(key, value);
        else if (key == "num_leaves")
            numLeaves = intOf(key, value);
        else if (key == "min_data_in_leaf")
            minDataInLeaf = intOf(key, value);
        else if (key == "min_sum_hessian_in_leaf")
            minSumHessianInLeaf = doubleOf(key, value);
        else if (key == "max_bin")
            maxBin = intOf(key, value);
        else if (key == "learning_rate")
            learningRate = doubleOf(key, value);
        else if (key == "feature_fraction")
            featureFraction = doubleOf(key, value);
        else if (key == "bagging_fraction")
            baggingFraction = doubleOf(key, value);
        else if (key == "bagging_freq")
            baggingFreq = intOf(key, value);
        else if (key == "num_threads")
            numThreads = intOf(key, value);
    }
    if (boosting != "gbdt" && boosting != "random_forest" && boosting != "dart" && boosting != "goss")
        throw std::invalid_argument("unknown boosting type " + boosting);
    if (objective != "binary" && objective != "regression")
        throw std::invalid_argument("unknown objective " + objective);
    if (numTrees < 1 || numLeaves < 2 || maxBin < 2 || maxBin > 65535 || minDataInLeaf < 0)
        throw std::invalid_argument("num_trees, num_leaves or max_bin out of range");
}

double BoosterTree::predict(const double* row) const
{
    if (splitFeature.empty())
        return leafValue.empty() ? 0.0 : leafValue[0] * shrinkage;
    int node = 0;
    while (node >= 0) {
        const double x = row[splitFeature[node]];
        node = (std::isnan(x) || x <= threshold[node]) ? leftChild[node] : rightChild[node];
    }
    return leafValue[~node] * shrinkage;
}

void HistogramBooster::train(const BoosterConfig& config, const std::vector<std::vector<double>>& rows,
                             const std::vector<double>& labels)
{
    const size_t n = rows.size();
    if (n == 0)
        throw std::invalid_argument("no sample to train on");
    features = static_cast<int>(rows.front().size());
    if (features == 0)
        throw std::invalid_argument("the samples have no value");
    objective = config.objective;
    boosting = config.boosting;
    average = boosting == "random_forest";
    const bool binary = objective == "binary";
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<int>(rows[i].size()) != features)
            throw std::invalid_argument("sample " + std::to_string(i) + " has another number of values");
        if (std::isnan(labels[i]) || (binary && labels[i] != 0.0 && labels[i] != 1.0))
            throw std::invalid_argument("label " + exact(labels[i]) + " of sample " + std::to_string(i) +
                                        " is not accepted by the objective " + objective);
    }

    // Bins, column by column.
    std::vector<std::vector<double>> bounds(features);
    std::vector<std::vector<uint16_t>> bins(features, std::vector<uint16_t>(n));
    const int threads = config.numThreads > 0 ? config.numThreads
                                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> all(features);
    std::iota(all.begin(), all.end(), 0);
    parallelFeatures(all, threads, [&](int f) {
        std::vector<double> column(n);
        for (size_t i = 0; i < n; ++i)
            column[i] = rows[i][f];
        bounds[f] = binBounds(column, config.maxBin);
        for (size_t i = 0; i < n; ++i)
            bins[f][i] = std::isnan(column[i])
                             ? 0
                             : static_cast<uint16_t>(std::lower_bound(bounds[f].begin(), bounds[f].end(), column[i]) -
                                                     bounds[f].begin());
    });

    double mean = 0;
    for (double y : labels)
        mean += y;
    mean /= static_cast<double>(n);
    if (binary) {
        const double p = std::clamp(mean, 1e-15, 1 - 1e-15);
        initScore = std::log(p / (1 - p));
    } else {
        initScore = mean;
    }
    trees.clear();
    gains.assign(features, 0.0);

    std::vector<double> score(n, initScore), grad(n), hess(n);
    auto gradients = [&](const std::vector<double>& at) {
        for (size_t i = 0; i < n; ++i) {
            if (binary) {
                const double p = sigmoid(at[i]);
                grad[i] = p - labels[i];
                hess[i] = std::max(p * (1 - p), 1e-16);
            } else {
                grad[i] = at[i] - labels[i];
                hess[i] = 1.0;
            }
        }
    };
    kel::ml::MersenneTwister random(kBoosterSeed);
    std::vector<uint32_t> bag(n);
    std::iota(bag.begin(), bag.end(), 0u);
    const bool bagging = config.baggingFreq > 0 && config.baggingFraction < 1.0 && boosting != "goss";
    std::vector<std::vector<int>> treeSplitBins;
    TreeGrower grower(config, bins, bounds, grad, hess, threads);

    if (average)
        gradients(score);
    for (int t = 0; t < config.numTrees; ++t) {
        std::vector<double> base = score;
        std::vector<size_t> dropped;
        if (boosting == "dart" && !trees.empty() && (random() / 4294967296.0) >= kDartSkipDrop) {
            for (size_t k = 0; k < trees.size() && static_cast<int>(dropped.size()) < kDartMaxDrop; ++k)
                if (random() / 4294967296.0 < kDartDropRate)
                    dropped.push_back(k);
            for (size_t k : dropped)
                for (size_t i = 0; i < n; ++i)
                    base[i] -= trees[k].predict(rows[i].data());
        }
        if (!average)
            gradients(base);

        std::vector<uint32_t> used;
        if (boosting == "goss" && t >= static_cast<int>(1.0 / config.learningRate)) {
            std::vector<uint32_t> order(n);
            std::iota(order.begin(), order.end(), 0u);
            const size_t top = static_cast<size_t>(kGossTopRate * n);
            std::nth_element(order.begin(), order.begin() + top, order.end(), [&](uint32_t a, uint32_t b) {
                return std::fabs(grad[a] * hess[a]) > std::fabs(grad[b] * hess[b]);
            });
            used.assign(order.begin(), order.begin() + top);
            const double keep = kGossOtherRate / (1.0 - kGossTopRate);
            const double amplify = (1.0 - kGossTopRate) / kGossOtherRate;
            for (size_t k = top; k < n; ++k)
                if (random() / 4294967296.0 < keep) {
                    used.push_back(order[k]);
                    grad[order[k]] *= amplify;
                    hess[order[k]] *= amplify;
                }
            std::sort(used.begin(), used.end());
        } else if (bagging) {
            if (t % config.baggingFreq == 0) {
                bag.clear();
                for (uint32_t i = 0; i < n; ++i)
                    if (random() / 4294967296.0 < config.baggingFraction)
                        bag.push_back(i);
                if (bag.empty())
                    bag.push_back(0);
            }
            used = bag;
        } else {
            used = bag;
        }

        std::vector<int> treeFeatures = all;
        if (config.featureFraction < 1.0) {
            for (int i = features - 1; i > 0; --i)
                std::swap(treeFeatures[i], treeFeatures[random.below(static_cast<uint32_t>(i + 1))]);
            const int keep = std::max(1, static_cast<int>(std::lround(config.featureFraction * features)));
            treeFeatures.resize(keep);
            std::sort(treeFeatures.begin(), treeFeatures.end());
        }
        std::vector<int> splitBins;
        BoosterTree tree = grower.grow(std::move(used), treeFeatures, gains, splitBins);
        tree.shrinkage = average ? 1.0 : config.learningRate;
        if (!dropped.empty()) {
            const double k = static_cast<double>(dropped.size());
            tree.shrinkage /= (k + 1.0);
            for (size_t d : dropped) {
                for (size_t i = 0; i < n; ++i)
                    score[i] -= trees[d].predict(rows[i].data()) / (k + 1.0);
                trees[d].shrinkage *= k / (k + 1.0);
            }
        }
        // Training rows reach their leaf through the bins.
        for (size_t i = 0; i < n; ++i) {
            int node = tree.splitFeature.empty() ? ~0 : 0;
            while (node >= 0)
                node = bins[tree.splitFeature[node]][i] <= splitBins[node] ? tree.leftChild[node] : tree.rightChild[node];
            score[i] += tree.leafValue[~node] * tree.shrinkage;
        }
        trees.push_back(std::move(tree));
    }
}

double HistogramBooster::predict(const std::vector<double>& row) const
{
    if (static_cast<int>(row.size()) < features)
        throw std::invalid_argument("a sample has fewer values than the model's features");
    double sum = 0;
    for (const auto& tree : trees)
        sum += tree.predict(row.data());
    if (average && !trees.empty())
        sum /= static_cast<double>(trees.size());
    const double raw = initScore + sum;
    return objective == "binary" ? sigmoid(raw) : raw;
}

std::string HistogramBooster::modelText() const
{
    std::ostringstream out;
    auto list = [&](const char* key, const auto& values) {
        out << key << "=";
        for (size_t i = 0; i < values.size(); ++i)
            out << (i ? " " : "") << exact(static_cast<double>(values[i]));
        out << "\n";
    };
    out << "moravel histogram gbdt v1\n";
    out << "objective=" << objective << "\nboosting=" << boosting << "\naverage=" << (average ? 1 : 0)
        << "\nfeatures=" << features << "\ninit_score=" << exact(initScore) << "\ntrees=" << trees.size() << "\n";
    for (size_t t = 0; t < trees.size(); ++t) {
        const BoosterTree& tree = trees[t];
        out << "Tree=" << t << "\nshrinkage=" << exact(tree.shrinkage) << "\n";
        list("split_feature", tree.splitFeature);
        list("threshold", tree.threshold);
        list("left_child", tree.leftChild);
        list("right_child", tree.rightChild);
        list("leaf_value", tree.leafValue);
    }
    list("gain_importance", gains);
    out << "end of model\n";
    return out.str();
}

void HistogramBooster::readModel(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    auto fail = [](const std::string& why) { throw std::runtime_error("unreadable gradient-boosting model: " + why); };
    if (!std::getline(in, line) || line != "moravel histogram gbdt v1")
        fail("no model header");
    auto value = [&](const std::string& key) {
        if (!std::getline(in, line) || line.rfind(key + "=", 0) != 0)
            fail("'" + key + "' expected");
        return line.substr(key.size() + 1);
    };
    auto numbers = [&](const std::string& key) {
        std::istringstream items(value(key));
        std::vector<double> out;
        std::string item;
        while (items >> item) {
            double v = 0;
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
            if (ec != std::errc() || end != item.data() + item.size())
                fail("'" + item + "' in " + key);
            out.push_back(v);
        }
        return out;
    };
    objective = value("objective");
    boosting = value("boosting");
    average = value("average") == "1";
    features = static_cast<int>(doubleOf("features", value("features")));
    initScore = doubleOf("init_score", value("init_score"));
    const long count = static_cast<long>(doubleOf("trees", value("trees")));
    if (objective != "binary" && objective != "regression")
        fail("objective " + objective);
    if (features < 1 || count < 0 || count > 10000000)
        fail("feature or tree count");
    trees.assign(count, BoosterTree{});
    for (long t = 0; t < count; ++t) {
        BoosterTree& tree = trees[t];
        value("Tree");
        tree.shrinkage = doubleOf("shrinkage", value("shrinkage"));
        auto ints = [&](const std::string& key) {
            std::vector<int> out;
            for (double v : numbers(key))
                out.push_back(static_cast<int>(v));
            return out;
        };
        tree.splitFeature = ints("split_feature");
        tree.threshold = numbers("threshold");
        tree.leftChild = ints("left_child");
        tree.rightChild = ints("right_child");
        tree.leafValue = numbers("leaf_value");
        const size_t inner = tree.splitFeature.size();
        if (tree.threshold.size() != inner || tree.leftChild.size() != inner || tree.rightChild.size() != inner ||
            tree.leafValue.size() != inner + 1)
            fail("tree " + std::to_string(t) + " has lists of inconsistent lengths");
        // Children lie after their node (no cycle), leaves inside the leaf list.
        for (size_t k = 0; k < inner; ++k) {
            if (tree.splitFeature[k] < 0 || tree.splitFeature[k] >= features)
                fail("tree " + std::to_string(t) + " splits on a feature the model does not have");
            for (int child : {tree.leftChild[k], tree.rightChild[k]})
                if ((child >= 0 && (child <= static_cast<int>(k) || child >= static_cast<int>(inner))) ||
                    (child < 0 && ~child >= static_cast<int>(inner + 1)))
                    fail("tree " + std::to_string(t) + " names a child outside the tree");
        }
    }
    gains = numbers("gain_importance");
}

} // namespace kel::gbdt
