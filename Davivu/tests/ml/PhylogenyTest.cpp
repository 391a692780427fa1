#include "ml/Fitch.h"
#include "ml/PhyloAlgo.h"
#include "ml/PhylogeneticTree.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <random>

#include <unistd.h>

namespace {

// Species i + 1 coded "[i + 1]"; each row lists its distances in the byte-wise order of
// the codes, as the builders read them.
std::map<std::string, std::vector<double>> codedMatrix(const std::vector<std::vector<double>>& d)
{
    std::map<std::string, size_t> order;
    for (size_t i = 0; i < d.size(); ++i)
        order["[" + std::to_string(i + 1) + "]"] = i;
    std::map<std::string, std::vector<double>> table;
    for (const auto& [code, i] : order)
        for (const auto& [other, j] : order)
            table[code].push_back(d[i][j]);
    return table;
}

} // namespace

struct CodeCase {
    const char* tree;
    const char* name;
    const char* code;
};

class NewickCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(NewickCodes, PositionCodeOfAName)
{
    EXPECT_EQ(PhylogeneticTree::getNameParTree(GetParam().tree, GetParam().name), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Trees, NewickCodes,
                         ::testing::Values(CodeCase{"((a,b),c);", "a", "11"}, CodeCase{"((a,b),c);", "b", "10"},
                                           CodeCase{"((a,b),c);", "c", "0"}, CodeCase{"(a,b,c);", "c", ""},
                                           CodeCase{"((a,b),c);", "zz", ""}));

TEST(PhylogeneticTree, LeafNamesOfANewickText)
{
    EXPECT_EQ(PhylogeneticTree::getNamesParTree("((a:0.1,b:0.2):0.3,c:0.4,d:0.5);"),
              (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Neighbor, UpgmaOfTwoSpeciesHalvesTheDistance)
{
    Neighbor n;
    n.setUpgma(true);
    n.loadDistances(codedMatrix({{0, 4}, {4, 0}}));
    n.buildTree();
    EXPECT_EQ(n.getParTree(), "([1]:2,[2]:2);");
    EXPECT_EQ(n.getOutputLog(), "From      To        Length    Height\n--------  --------  --------  --------\n"
                                "1         [1]       2.00e+00  2\n"
                                "1         [2]       2.00e+00  2\n");
    // Three lines: the middle one is the fork's row.
    const std::string& drawn = n.getDrawTree();
    ASSERT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 3);
    const std::string middle = drawn.substr(drawn.find('\n') + 1);
    EXPECT_EQ(middle.rfind("--1", 0), 0u) << drawn;
    EXPECT_NE(drawn.find("[1]       \n"), std::string::npos);
}

TEST(Neighbor, JoinsTheFirstScannedPairOnTies)
{
    Neighbor n;
    n.loadDistances(codedMatrix({{0, 3, 4, 5}, {3, 0, 5, 6}, {4, 5, 0, 5}, {5, 6, 5, 0}}));
    n.buildTree();
    EXPECT_TRUE(n.getErrorLog().empty());
    // Species 1 and 2 are joined first: their fork is the start, at species 1.
    EXPECT_EQ(n.getParTree(), "([2]:2,([3]:2,[4]:3):1,[1]:1);");
}

TEST(Neighbor, NeighbourJoiningNeedsThreeSpecies)
{
    Neighbor n;
    n.loadDistances(codedMatrix({{0, 1}, {1, 0}}));
    n.buildTree();
    EXPECT_EQ(n.getErrorLog(), "ERROR: Neighbor-Joining runs must have at least 3 species\n");
    EXPECT_TRUE(n.getParTree().empty());
    EXPECT_TRUE(n.getDrawTree().empty());
    EXPECT_TRUE(n.getOutputLog().empty());
    Neighbor ragged;
    ragged.loadDistances({{"[1]", {0, 1, 2}}, {"[2]", {1, 0}}, {"[3]", {2, 1, 0}}});
    ragged.buildTree();
    EXPECT_FALSE(ragged.getErrorLog().empty());
}

// Builds the neighbour-joining tree of a distance matrix and has Biopython compare its splits
// and lengths with its own tree of the same matrix.
void expectNeighbourJoiningAsBiopython(const std::vector<std::vector<double>>& d, const std::string& label)
{
    const int n = static_cast<int>(d.size());
    Neighbor nj;
    nj.loadDistances(codedMatrix(d));
    nj.buildTree();
    ASSERT_TRUE(nj.getErrorLog().empty()) << label;
    // Rename the codes to plain names for the Newick reader.
    std::string newick = nj.getParTree();
    // Test shards run side by side: the files are named after the process.
    const std::string stem = testing::TempDir() + "nj_" + std::to_string(::getpid()) + "_";
    const std::string matrixPath = stem + "matrix.txt";
    const std::string treePath = stem + "tree.txt";
    {
        std::ofstream m(matrixPath);
        m.precision(17);
        for (int i = 0; i < n; ++i) {
            m << "s" << i + 1;
            for (double v : d[i])
                m << " " << v;
            m << "\n";
        }
    }
    for (int i = n; i >= 1; --i) {
        const std::string code = "[" + std::to_string(i) + "]";
        for (size_t at = newick.find(code); at != std::string::npos; at = newick.find(code))
            newick.replace(at, code.size(), "s" + std::to_string(i));
    }
    std::ofstream(treePath) << newick;
    const std::string verdict = kel::test::learnerReference({"njcompare", matrixPath, treePath});
    EXPECT_EQ(verdict, "same\n") << label << ": " << newick;
    std::remove(matrixPath.c_str());
    std::remove(treePath.c_str());
}

std::vector<std::vector<double>> euclideanDistances(const std::vector<std::vector<double>>& points)
{
    const size_t n = points.size();
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            double sum = 0.0;
            for (size_t k = 0; k < points[i].size(); ++k)
                sum += (points[i][k] - points[j][k]) * (points[i][k] - points[j][k]);
            d[i][j] = std::sqrt(sum);
        }
    return d;
}

TEST(Neighbor, NeighbourJoiningMatchesBiopython)
{
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> u(0, 10);
    for (int trial = 0; trial < 5; ++trial) {
        const int n = 4 + trial * 3;
        std::vector<std::vector<double>> points(n);
        for (auto& p : points)
            p = {u(engine), u(engine), u(engine)};
        expectNeighbourJoiningAsBiopython(euclideanDistances(points), std::to_string(n) + " species");
    }
}

TEST(Neighbor, NeighbourJoiningOfTheDrillHolesMatchesBiopython)
{
    // The holes with at least ten complete intervals, apart by their mean grades.
    const kel::test::HoleMeans holes = kel::test::copperCreekHoles();
    ASSERT_EQ(holes.names.size(), 81u);
    expectNeighbourJoiningAsBiopython(euclideanDistances(holes.means), "81 holes");
}

TEST(PhylogeneticTree, NamesFoldAndOutputsJoin)
{
    PhylogeneticTree t;
    t.setParameters(2, 1, 0, 0.0);
    t.setWeights({1.0});
    t.addVector({1.0}, "DH-1", 0);
    t.addVector({1.2}, "dh-1", 0);
    t.addVector({5.0}, "DH-2", 0);
    const std::string out = t.learn();
    EXPECT_EQ(out, t.getParTree() + "\n" + t.getDrawTree() + "\n" + t.getOutputLog());
    EXPECT_EQ(PhylogeneticTree::getNamesParTree(t.getParTree()), (std::vector<std::string>{"dh-1", "dh-2"}));
    EXPECT_EQ(t.getParTree().find("DH"), std::string::npos);
    EXPECT_TRUE(t.run("").empty());
}

TEST(PhylogeneticTree, SpatialWeightReplacesTheFirstWeight)
{
    PhylogeneticTree t;
    t.setParameters(0, 0, 2, 3.0);
    t.setWeights({1, 1, 1});
    for (int i = 0; i < 4; ++i)
        t.addVector({double(i), double(i * i), 0.5 * i, 1.0 / (i + 1)}, "h" + std::to_string(i), 0);
    t.learn();
    const std::vector<double> w = t.lastTableWeights();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(w[0], 0.6, 1e-12);
    EXPECT_NEAR(w[1], 0.2, 1e-12);
    EXPECT_EQ(PhylogeneticTree::getNamesParTree(t.getParTree()).size(), 4u);
}

namespace {

// A random unrooted tree over n tips "s1".."sn" with positive lengths: its Newick text and
// the path lengths between the tips.
std::string randomAdditiveTree(int n, std::mt19937& engine, std::vector<std::vector<double>>& d)
{
    std::uniform_real_distribution<double> length(0.2, 2.0);
    // Nodes: tips 0..n-1, forks from n; edges grown by inserting each tip into an edge.
    std::vector<std::array<double, 3>> edges{{0, double(n), length(engine)}, {1, double(n), length(engine)},
                                             {2, double(n), length(engine)}};
    int fork = n + 1;
    for (int tip = 3; tip < n; ++tip, ++fork) {
        const size_t at = std::uniform_int_distribution<size_t>(0, edges.size() - 1)(engine);
        const auto old = edges[at];
        edges[at] = {old[0], double(fork), length(engine)};
        edges.push_back({double(fork), old[1], length(engine)});
        edges.push_back({double(tip), double(fork), length(engine)});
    }
    const int nodes = fork;
    std::vector<std::vector<std::pair<int, double>>> adjacent(nodes);
    for (const auto& e : edges) {
        adjacent[int(e[0])].push_back({int(e[1]), e[2]});
        adjacent[int(e[1])].push_back({int(e[0]), e[2]});
    }
    d.assign(n, std::vector<double>(n, 0.0));
    for (int from = 0; from < n; ++from) {
        std::vector<double> dist(nodes, -1);
        std::vector<int> stack{from};
        dist[from] = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (const auto& [next, l] : adjacent[at])
                if (dist[next] < 0) {
                    dist[next] = dist[at] + l;
                    stack.push_back(next);
                }
        }
        for (int to = 0; to < n; ++to)
            d[from][to] = dist[to];
    }
    std::function<std::string(int, int)> text = [&](int node, int from) -> std::string {
        if (node < n)
            return "s" + std::to_string(node + 1);
        std::string out = "(";
        bool firstChild = true;
        for (const auto& [next, l] : adjacent[node]) {
            if (next == from)
                continue;
            std::ostringstream length;
            length.precision(17);
            length << l;
            out += (firstChild ? "" : ",") + text(next, node) + ":" + length.str();
            firstChild = false;
        }
        return out + ")";
    };
    return text(n, -1) + ";";
}

std::string plainNames(std::string newick, int n)
{
    for (int i = n; i >= 1; --i) {
        const std::string code = "[" + std::to_string(i) + "]";
        for (size_t at = newick.find(code); at != std::string::npos; at = newick.find(code))
            newick.replace(at, code.size(), "s" + std::to_string(i));
    }
    return newick;
}

} // namespace

TEST(Fitch, RecoversRandomAdditiveTrees)
{
    std::mt19937 engine(21);
    for (int n : {4, 5, 7, 9, 12}) {
        std::vector<std::vector<double>> d;
        const std::string truth = randomAdditiveTree(n, engine, d);
        Fitch f;
        f.loadDistances(codedMatrix(d));
        f.buildTree();
        ASSERT_TRUE(f.getErrorLog().empty());
        const std::string truthPath = testing::TempDir() + "fitch_truth.txt";
        const std::string oursPath = testing::TempDir() + "fitch_ours.txt";
        std::ofstream(truthPath) << truth;
        std::ofstream(oursPath) << plainNames(f.getParTree(), n);
        EXPECT_EQ(kel::test::learnerReference({"treecompare", truthPath, oursPath, "1e-3"}), "same\n")
            << n << ": " << f.getParTree();
        // Five lines per four species: one per branch after the two header lines.
        const std::string& log = f.getOutputLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 + 2 * n - 3);
        std::remove(truthPath.c_str());
        std::remove(oursPath.c_str());
    }
}

TEST(Fitch, WritesTheThreeSpeciesTree)
{
    Fitch f;
    f.loadDistances(codedMatrix({{0, 3, 4}, {3, 0, 5}, {4, 5, 0}}));
    f.buildTree();
    // Three-point lengths: 1, 2 and 3.
    EXPECT_EQ(f.getParTree(), "([2]:2,[3]:3,[1]:1);");
    EXPECT_NE(f.getOutputLog().find("Between     And      Length"), std::string::npos);
    EXPECT_FALSE(f.getDrawTree().empty());
    Fitch two;
    two.loadDistances(codedMatrix({{0, 1}, {1, 0}}));
    two.buildTree();
    EXPECT_FALSE(two.getErrorLog().empty());
    EXPECT_TRUE(two.getParTree().empty());
}

TEST(PhylogeneticTree, LeastSquaresKeepsTheEarlierErrorLog)
{
    PhylogeneticTree t;
    t.setWeights({1.0});
    t.addVector({1.0}, "a", 0);
    t.addVector({2.0}, "b", 0);
    t.setParameters(0, 0, 0, 0.0);
    t.learn();
    EXPECT_EQ(t.getErrorLog(), "ERROR: Neighbor-Joining runs must have at least 3 species\n");
    t.addVector({4.0}, "c", 0);
    t.setParameters(0, 5, 0, 0.0);
    const std::string tree = t.learn();
    EXPECT_EQ(PhylogeneticTree::getNamesParTree(tree).size(), 3u);
    EXPECT_EQ(t.getErrorLog(), "ERROR: Neighbor-Joining runs must have at least 3 species\n");
}

TEST(Neighbor, UpgmaMergesAsScipyAverageLinkageAtHalfItsHeights)
{
    std::mt19937 engine(9);
    std::uniform_real_distribution<double> u(0, 10);
    for (int n : {3, 6, 11, 15}) {
        std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
        std::vector<std::array<double, 2>> points(n);
        for (auto& p : points)
            p = {u(engine), u(engine)};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                d[i][j] = std::hypot(points[i][0] - points[j][0], points[i][1] - points[j][1]);
        Neighbor upgma;
        upgma.setUpgma(true);
        upgma.loadDistances(codedMatrix(d));
        upgma.buildTree();
        ASSERT_TRUE(upgma.getErrorLog().empty());
        const std::string matrixPath = testing::TempDir() + "upgma_matrix.txt";
        const std::string treePath = testing::TempDir() + "upgma_tree.txt";
        {
            std::ofstream m(matrixPath);
            m.precision(17);
            for (int i = 0; i < n; ++i) {
                m << "s" << i + 1;
                for (double v : d[i])
                    m << " " << v;
                m << "\n";
            }
        }
        std::ofstream(treePath) << plainNames(upgma.getParTree(), n);
        EXPECT_EQ(kel::test::learnerReference({"upgmacompare", matrixPath, treePath}), "same\n")
            << n << ": " << upgma.getParTree();
        std::remove(matrixPath.c_str());
        std::remove(treePath.c_str());
    }
}
