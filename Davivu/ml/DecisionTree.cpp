#include "ml/DecisionTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

constexpr size_t kMinimumSideSize = 101;

} // namespace

int DecisionTreeNode::side(const std::vector<double>& values) const
{
    if (feature < 0)
        return 1;
    const double x = values[feature];
    return std::fabs(x - centre1) <= std::fabs(x - centre0) ? 1 : 0;
}

void DecisionTree::setLearningPreference(long measure, double minimumScore)
{
    preference = measure;
    threshold = minimumScore;
}

bool DecisionTree::chooseSplit(DecisionTreeNode& node) const
{
    node.feature = -1;
    if (node.samples.empty())
        return false;
    const size_t featureCount = node.samples.front().first.size();
    double best = -1e60;
    for (size_t i = 0; i < featureCount; ++i) {
        double sum[2] = {0.0, 0.0};
        double count[2] = {0.0, 0.0};
        for (const auto& sample : node.samples) {
            if (sample.second == 0.0 || sample.second == 1.0) {
                const int c = sample.second == 1.0 ? 1 : 0;
                sum[c] += sample.first[i];
                count[c] += 1.0;
            }
        }
        const double mean0 = sum[0] / count[0];
        const double mean1 = sum[1] / count[1];
        int32_t tn = 0, fp = 0, fn = 0, tp = 0;
        for (const auto& sample : node.samples) {
            const double d0 = std::fabs(sample.first[i] - mean0);
            const double d1 = std::fabs(sample.first[i] - mean1);
            const bool negative = sample.second == 0.0;
            const bool positive = sample.second == 1.0;
            if (d0 < d1) {
                tn += negative;
                fn += positive;
            } else if (d1 < d0) {
                fp += negative;
                tp += positive;
            }
        }
        const double score = confusionMatrix(static_cast<int32_t>(preference), tn, fp, fn, tp);
        if (score > best) {
            best = score;
            node.feature = static_cast<int32_t>(i);
            node.centre0 = mean0;
            node.centre1 = mean1;
            node.score = score;
        }
    }
    return node.feature >= 0;
}

std::string DecisionTree::learn()
{
    nodes.clear();
    if (samples.empty()) {
        lastError = "no sample to learn from\n";
        return {};
    }
    const size_t featureCount = samples.front().first.size();
    if (featureCount == 0) {
        lastError = "the samples have no feature\n";
        return {};
    }
    for (const auto& sample : samples)
        if (sample.first.size() != featureCount) {
            lastError = "the samples have feature vectors of different lengths\n";
            return {};
        }

    DecisionTreeNode root;
    root.samples = samples;
    root.index = 0;
    chooseSplit(root);
    nodes.push_back(std::move(root));

    std::vector<int32_t> pass{0};
    while (!pass.empty()) {
        std::vector<int32_t> added;
        for (int32_t index : pass) {
            if (nodes[index].feature < 0)
                continue;
            DecisionTreeNode sides[2];
            for (auto& sample : nodes[index].samples)
                sides[nodes[index].side(sample.first)].samples.push_back(sample);
            if (sides[0].samples.size() < kMinimumSideSize || sides[1].samples.size() < kMinimumSideSize)
                continue;
            // A partitioned node's samples live on in its children.
            nodes[index].samples.clear();
            nodes[index].samples.shrink_to_fit();
            for (int s = 0; s < 2; ++s) {
                DecisionTreeNode& child = sides[s];
                child.parent = index;
                if (!chooseSplit(child))
                    continue;
                child.index = static_cast<int32_t>(nodes.size());
                nodes[index].children[s] = child.index;
                added.push_back(child.index);
                nodes.push_back(std::move(child));
            }
        }
        pass.swap(added);
    }
    computeImportances();
    return serialize();
}

void DecisionTree::computeImportances()
{
    const size_t featureCount = samples.empty() ? 0 : samples.front().first.size();
    std::vector<double> importances(featureCount, 0.0);
    for (const auto& node : nodes)
        if (node.feature >= 0 && static_cast<size_t>(node.feature) < featureCount &&
            node.score > importances[node.feature])
            importances[node.feature] = node.score;
    double sum = 0.0;
    for (double v : importances)
        sum += v;
    for (double& v : importances)
        v /= sum;
    featuresImportances = importances;
}

std::string DecisionTree::serialize() const
{
    std::ostringstream out;
    out << nodes.size() << " ";
    for (const auto& node : nodes)
        out << node.feature << " " << node.parent << " " << node.index << " " << node.children[0] << " "
            << node.children[1] << " " << node.centre0 << " " << node.centre1 << " " << node.score << " ";
    return out.str();
}

bool DecisionTree::serialize(std::string text)
{
    nodes.clear();
    std::istringstream in(text);
    long long count = 0;
    if (!(in >> count) || count < 1 || count > 100000000LL) {
        lastError = "the tree text holds no node count\n";
        return false;
    }
    std::vector<DecisionTreeNode> loaded;
    for (long long k = 0; k < count; ++k) {
        DecisionTreeNode node;
        if (!(in >> node.feature >> node.parent >> node.index >> node.children[0] >> node.children[1] >>
              node.centre0 >> node.centre1 >> node.score)) {
            lastError = "the tree text ends before node " + std::to_string(k) + " of " + std::to_string(count) + "\n";
            return false;
        }
        if (node.index != k || node.feature < -1) {
            lastError = "node " + std::to_string(k) + " of the tree text is damaged\n";
            return false;
        }
        // Children after their parent: this also rules out cycles.
        for (int32_t child : node.children)
            if (child != -1 && (child <= k || child >= count)) {
                lastError = "node " + std::to_string(k) + " names the child " + std::to_string(child) +
                            " outside the tree\n";
                return false;
            }
        loaded.push_back(std::move(node));
    }
    nodes = std::move(loaded);
    return true;
}

double DecisionTree::evaluate(const std::pair<std::vector<double>, double>& sample, double* score) const
{
    double best = 0.0;
    int cls = 0;
    int32_t at = nodes.empty() ? -1 : 0;
    while (at >= 0) {
        const DecisionTreeNode& node = nodes[at];
        const int s = node.side(sample.first);
        if (node.score > best) {
            best = node.score;
            cls = s;
        }
        at = node.children[s];
    }
    if (score)
        *score = best;
    return cls;
}

std::vector<double> DecisionTree::run(const std::string& model, std::vector<double>* scores)
{
    if (!serialize(model))
        return std::vector<double>(samples.size(), -1.0);
    size_t narrowest = SIZE_MAX;
    for (const auto& sample : samples)
        narrowest = std::min(narrowest, sample.first.size());
    for (const auto& node : nodes)
        if (node.feature >= 0 && static_cast<size_t>(node.feature) >= narrowest) {
            lastError = "the tree tests feature " + std::to_string(node.feature) + " that a sample does not have\n";
            return std::vector<double>(samples.size(), -1.0);
        }
    std::vector<double> out;
    out.reserve(samples.size());
    for (const auto& sample : samples) {
        double score = 0.0;
        const double cls = evaluate(sample, &score);
        if (scores)
            scores->push_back(score);
        out.push_back(score < threshold ? -1.0 : cls);
    }
    return out;
}
