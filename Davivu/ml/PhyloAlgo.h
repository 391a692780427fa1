#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

// A node of a phylogeny tree: a tip is one node, a fork a ring of three nodes linked by
// next, all three carrying the fork's index.
struct PhyloNode {
    PhyloNode* next = nullptr;
    PhyloNode* back = nullptr;
    int index = 0; // 1..n for tips, n+1 upward for forks
    bool tip = false;
    double v = 0.0; // length of the branch to back; both ends hold the same value
    double xcoord = 0.0;
    double ycoord = 0.0;
    int ymin = 0;
    int ymax = 0;
};

// The base of the distance-matrix tree builders: they read species codes with their rows
// of dissimilarities and write the drawn tree, the Newick text and the branch table.
class PhyloAlgo {
public:
    PhyloAlgo() = default;
    PhyloAlgo(const PhyloAlgo&) = delete;
    PhyloAlgo& operator=(const PhyloAlgo&) = delete;
    virtual ~PhyloAlgo() = default;

    // Species codes in ascending byte-wise order with their rows; each row must hold one
    // value per species.
    void loadDistances(const std::map<std::string, std::vector<double>>& table);
    void clearAll();
    virtual void buildTree() = 0;

    const std::string& getDrawTree() const { return drawTree; }
    const std::string& getParTree() const { return parTree; }
    const std::string& getOutputLog() const { return outputLog; }
    const std::string& getErrorLog() const { return errorLog; }

protected:
    // A table of nodeCount entries: tips 1..n, then rings of three for the forks.
    std::vector<PhyloNode*> allocateNodes(int nodeCount);
    // False, with the reason in errorLog, when the rows do not form an n x n matrix of
    // finite values or the work arrays would outgrow kMaxAllocation bytes.
    bool checkMatrix();
    static constexpr double kMaxAllocation = 1e9;
    void setNameTable();
    static void link(PhyloNode* a, PhyloNode* b, double v);

    std::string tipName(const PhyloNode* node) const;
    std::string nodeLabel(const PhyloNode* node) const;
    // The tip's name without its padding, blanks written as "_".
    std::string newickName(const PhyloNode* node) const;
    void drawTreeRows(PhyloNode* start, bool rooted);
    void writeBranchTable(const PhyloNode* node, double height, bool rooted);
    void writeNewick(const PhyloNode* node, const PhyloNode* start);
    void writeRootedNewick(const PhyloNode* node, const PhyloNode* root);

    std::string drawTree;
    std::string parTree;
    std::string outputLog;
    std::string errorLog;
    std::vector<std::vector<double>> distances;
    std::vector<std::string> names;
    std::map<std::string, std::string> nameMap;

    int speciesCount = 0;
    std::vector<std::string> nameTable; // codes blank-padded to 10 characters

private:
    void layoutTree(PhyloNode* p, double length, int& row, double& tipMax, const PhyloNode* start);
    void drawTreeRow(int i, double scale, PhyloNode* start, bool rooted);

    std::deque<PhyloNode> pool;
};

// Neighbour joining (unrooted) or, with upgma set, UPGMA (rooted, with heights).
class Neighbor : public PhyloAlgo {
public:
    Neighbor() = default;
    void setUpgma(bool value) { upgma = value; }
    // Allocation failures end the run with "Error allocating memory" in errorLog.
    void buildTree() override;

private:
    void joinTree();

    bool upgma = false;
};
