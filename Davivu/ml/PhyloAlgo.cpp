#include "ml/PhyloAlgo.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <sstream>

namespace {

std::string phyloGeneral(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string phyloShortExponent(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2e", v);
    return text;
}

void padTo(std::string& line, size_t width)
{
    if (line.size() < width)
        line.append(width - line.size(), ' ');
}

} // namespace

void PhyloAlgo::clearAll()
{
    distances.clear();
    names.clear();
    nameMap.clear();
    drawTree.clear();
    parTree.clear();
    outputLog.clear();
    errorLog.clear();
}

void PhyloAlgo::loadDistances(const std::map<std::string, std::vector<double>>& table)
{
    clearAll();
    for (const auto& [code, row] : table) {
        names.push_back(code);
        distances.push_back(row);
    }
}

bool PhyloAlgo::checkMatrix()
{
    // The largest work array is the node count squared in doubles.
    const double nodes = 2.0 * static_cast<double>(distances.size());
    const double bytes = nodes * nodes * sizeof(double);
    if (bytes > kMaxAllocation) {
        char text[96];
        std::snprintf(text, sizeof text, "  %ld bytes\n", static_cast<long>(bytes));
        errorLog += std::string("ERROR: a function asked for an inappropriate amount of memory:") + text;
        return false;
    }
    for (const auto& row : distances) {
        if (row.size() != distances.size()) {
            errorLog += "ERROR: the distance rows do not form a square matrix\n";
            return false;
        }
        for (double v : row)
            if (!std::isfinite(v)) {
                errorLog += "ERROR: the distance matrix holds a value that is not finite\n";
                return false;
            }
    }
    return true;
}

void PhyloAlgo::setNameTable()
{
    speciesCount = static_cast<int>(names.size());
    nameTable.clear();
    for (const auto& name : names) {
        std::string slot = name;
        padTo(slot, 10);
        nameTable.push_back(slot);
    }
}

std::vector<PhyloNode*> PhyloAlgo::allocateNodes(int nodeCount)
{
    pool.clear();
    std::vector<PhyloNode*> table;
    for (int k = 1; k <= nodeCount; ++k) {
        if (k <= speciesCount) {
            PhyloNode& tipNode = pool.emplace_back();
            tipNode.index = k;
            tipNode.tip = true;
            table.push_back(&tipNode);
            continue;
        }
        PhyloNode* ring[3];
        for (auto& member : ring) {
            member = &pool.emplace_back();
            member->index = k;
        }
        ring[0]->next = ring[1];
        ring[1]->next = ring[2];
        ring[2]->next = ring[0];
        table.push_back(ring[0]);
    }
    return table;
}

void PhyloAlgo::link(PhyloNode* a, PhyloNode* b, double v)
{
    a->back = b;
    b->back = a;
    a->v = b->v = v;
}

std::string PhyloAlgo::tipName(const PhyloNode* node) const
{
    const int k = node->index - 1;
    return k >= 0 && k < static_cast<int>(nameTable.size()) ? nameTable[k] : std::string(10, ' ');
}

std::string PhyloAlgo::nodeLabel(const PhyloNode* node) const
{
    return node->tip ? tipName(node) : std::to_string(node->index - speciesCount);
}

void PhyloAlgo::layoutTree(PhyloNode* p, double length, int& row, double& tipMax, const PhyloNode* start)
{
    if (p->tip) {
        p->xcoord = std::floor(60.0 * length + 0.5);
        p->ycoord = row;
        p->ymin = p->ymax = row;
        row += 2;
        if (length > tipMax)
            tipMax = length;
        return;
    }
    std::vector<PhyloNode*> members{p->next, p->next->next};
    if (p == start)
        members.push_back(p);
    for (PhyloNode* m : members)
        if (m->back)
            layoutTree(m->back, length + m->v, row, tipMax, start);
    const PhyloNode* first = p->next->back;
    PhyloNode* q = p;
    while (q->next != p && q->next->back)
        q = q->next;
    const PhyloNode* last = q->back ? q->back : first;
    p->xcoord = std::floor(60.0 * length + 0.5);
    if (p == start && p->back)
        p->ycoord = p->next->next->back->ycoord;
    else
        p->ycoord = (first->ycoord + last->ycoord) / 2;
    p->ymin = first->ymin;
    p->ymax = last->ymax;
}

void PhyloAlgo::drawTreeRow(int i, double scale, PhyloNode* start, bool rooted)
{
    auto rowOf = [](const PhyloNode* n) { return static_cast<int>(n->ycoord); };
    std::string line;
    bool extra = false, carry = false;
    if (rowOf(start) == i) {
        const int label = start->index - speciesCount;
        if (rooted)
            line += label < 10 ? "--" : label < 100 ? "-" : "";
        else
            line += label < 10 ? "  " : label < 100 ? " " : "";
        line += std::to_string(label);
        extra = carry = true;
    } else {
        line += "  ";
    }
    PhyloNode* p = start;
    PhyloNode* q = start;
    bool done = false;
    do {
        const PhyloNode* first = nullptr;
        const PhyloNode* last = nullptr;
        if (!p->tip) {
            std::vector<PhyloNode*> members{p->next, p->next->next};
            if (p == start)
                members.push_back(p);
            for (PhyloNode* m : members)
                if (m->back && m->back->ymin <= i && i <= m->back->ymax) {
                    q = m->back;
                    break;
                }
            first = p->next->back;
            last = (p == start && !rooted) ? start->back : p->next->next->back;
            done = q == p;
        } else {
            done = true;
        }
        int w = static_cast<int>(std::floor((q->xcoord - p->xcoord) * scale + 0.5));
        const int labelQ = q->tip ? 0 : q->index - speciesCount;
        if (!q->tip) {
            if (w < 4 && labelQ >= 100)
                w = 4;
            else if (w < 3 && labelQ >= 10)
                w = 3;
            else if (w < 2 && labelQ < 10)
                w = 2;
        }
        const int w1 = extra ? w - 1 : w;
        if (rowOf(q) == i && !done) {
            if (p->ycoord != q->ycoord)
                line += "+";
            const int w2 = carry ? w1 + 1 : w1;
            if (!q->tip) {
                const int hyphens = labelQ >= 100 ? w2 - 3 : w2 - 2;
                if (hyphens > 0)
                    line.append(hyphens, '-');
                line += std::to_string(labelQ);
                extra = true;
            } else {
                if (w2 - 1 > 0)
                    line.append(w2 - 1, '-');
                extra = false;
            }
            carry = false;
        } else {
            extra = false;
            if (!p->tip) {
                if (last && first && rowOf(last) > i && rowOf(first) < i && i != rowOf(p)) {
                    line += "|";
                    if (w1 - 1 > 0)
                        line.append(w1 - 1, ' ');
                } else {
                    if (w1 > 0)
                        line.append(w1, ' ');
                    carry = false;
                }
            }
        }
        p = q;
    } while (!done);
    if (rowOf(p) == i && p->tip)
        line += tipName(p);
    drawTree += line + "\n";
}

void PhyloAlgo::drawTreeRows(PhyloNode* start, bool rooted)
{
    int row = 1;
    double tipMax = 0.0;
    layoutTree(start, 0.0, row, tipMax, start);
    const double scale = 1.0 / std::floor(tipMax + 1.0);
    for (int i = 1; i <= row - 2; ++i)
        drawTreeRow(i, scale, start, rooted);
}

void PhyloAlgo::writeBranchTable(const PhyloNode* node, double height, bool rooted)
{
    std::string line = node->back ? nodeLabel(node->back) : std::string();
    padTo(line, 10);
    if (node->tip) {
        line += tipName(node);
    } else {
        line += nodeLabel(node);
        padTo(line, 20);
    }
    if (rooted) {
        std::string length = phyloShortExponent(node->v);
        padTo(length, 10);
        line += length + phyloGeneral(height + node->v);
    } else {
        line += phyloGeneral(node->v);
    }
    outputLog += line + "\n";
    if (!node->tip) {
        writeBranchTable(node->next->back, height + node->v, rooted);
        writeBranchTable(node->next->next->back, height + node->v, rooted);
    }
}

std::string PhyloAlgo::newickName(const PhyloNode* node) const
{
    std::string name = tipName(node);
    const size_t end = name.find_last_not_of(' ');
    name = end == std::string::npos ? std::string() : name.substr(0, end + 1);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

void PhyloAlgo::writeNewick(const PhyloNode* node, const PhyloNode* start)
{
    if (node->tip) {
        parTree += newickName(node);
    } else {
        parTree += "(";
        writeNewick(node->next->back, start);
        parTree += ",";
        writeNewick(node->next->next->back, start);
        if (node == start && node->back) {
            parTree += ",";
            writeNewick(node->back, start);
        }
        parTree += ")";
    }
    if (node == start)
        parTree += ";";
    else
        parTree += ":" + phyloGeneral(node->v);
}

void PhyloAlgo::writeRootedNewick(const PhyloNode* node, const PhyloNode* root)
{
    if (node->tip) {
        parTree += newickName(node);
    } else {
        parTree += "(";
        writeRootedNewick(node->next->back, root);
        parTree += ",";
        writeRootedNewick(node->next->next->back, root);
        parTree += ")";
    }
    if (node == root)
        parTree += ";";
    else
        parTree += ":" + phyloGeneral(node->v);
}

void Neighbor::buildTree()
{
    try {
        joinTree();
    } catch (const std::bad_alloc&) {
        errorLog += "Error allocating memory\n";
    }
}

void Neighbor::joinTree()
{
    drawTree.clear();
    parTree.clear();
    outputLog.clear();
    errorLog.clear();
    setNameTable();
    const int n = speciesCount;
    if (!checkMatrix())
        return;
    if (!upgma && n < 3) {
        errorLog += "ERROR: Neighbor-Joining runs must have at least 3 species\n";
        return;
    }
    if (n < 1) {
        errorLog += "ERROR: UPGMA runs must have at least 1 species\n";
        return;
    }
    std::vector<PhyloNode*> table = allocateNodes(2 * n - 1);
    // 1-based working matrix.
    std::vector<std::vector<double>> x(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            x[i][j] = distances[i - 1][j - 1];
    std::vector<PhyloNode*> cluster(n + 1, nullptr);
    std::vector<double> av(n + 1, 0.0), r(n + 1, 0.0);
    std::vector<int> oc(n + 1, 1);
    for (int i = 1; i <= n; ++i)
        cluster[i] = table[i - 1];
    double f = n - 2;
    int k = n + 1;

    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            x[i][j] = x[j][i] = (x[i][j] + x[j][i]) / 2;

    const int cycles = upgma ? n - 1 : n - 3;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (int j = 2; j <= n; ++j)
            for (int i = 1; i < j; ++i)
                x[j][i] = x[i][j];
        if (!upgma) {
            std::fill(r.begin(), r.end(), 0.0);
            for (int j = 2; j <= n; ++j)
                for (int i = 1; i < j; ++i)
                    if (cluster[i] && cluster[j]) {
                        r[i] += x[i][j];
                        r[j] += x[i][j];
                    }
        }
        double best = std::numeric_limits<double>::max();
        int mini = 0, minj = 0;
        for (int j = 2; j <= n; ++j)
            for (int i = 1; i < j; ++i) {
                if (!cluster[i] || !cluster[j])
                    continue;
                const double value = upgma ? x[i][j] : f * x[i][j] - r[i] - r[j];
                if (value < best) {
                    best = value;
                    mini = i;
                    minj = j;
                }
            }
        if (mini == 0)
            break;
        const double dmin = x[mini][minj];
        double bi, bj;
        if (!upgma) {
            double si = 0.0, sj = 0.0;
            for (int i = 1; i <= n; ++i) {
                si += x[i][mini];
                sj += x[i][minj];
            }
            const double dio = (si - dmin) / f;
            const double djo = (sj - dmin) / f;
            bi = (dmin + dio - djo) / 2;
            bj = dmin - bi;
            bi -= av[mini];
            bj -= av[minj];
        } else {
            bi = dmin / 2 - av[mini];
            bj = dmin / 2 - av[minj];
            av[mini] += bi;
        }
        PhyloNode* fork = table[k - 1];
        link(fork->next, cluster[mini], bi);
        link(fork->next->next, cluster[minj], bj);
        cluster[mini] = fork;
        cluster[minj] = nullptr;
        ++k;
        if (!upgma) {
            av[mini] = dmin / 2;
            f -= 1;
        }
        for (int j = 1; j <= n; ++j) {
            if (!cluster[j] || j == mini)
                continue;
            if (!upgma) {
                const double da = (x[mini][j] + x[minj][j]) / 2;
                if (j > mini)
                    x[mini][j] = da;
                else
                    x[j][mini] = da;
            } else {
                const double da = (x[mini][j] * oc[mini] + x[minj][j] * oc[minj]) / (oc[mini] + oc[minj]);
                x[mini][j] = x[j][mini] = da;
            }
        }
        for (int j = 1; j <= n; ++j)
            x[minj][j] = x[j][minj] = 0.0;
        oc[mini] += oc[minj];
    }

    PhyloNode* start = nullptr;
    if (upgma) {
        for (int i = 1; i <= n; ++i)
            if (cluster[i])
                start = cluster[i];
        start->back = nullptr;
    } else {
        int active[3], count = 0;
        for (int i = 1; i <= n && count < 3; ++i)
            if (cluster[i])
                active[count++] = i;
        const int a = active[0], b = active[1], c = active[2];
        // Symmetric read of the remaining distances.
        auto at = [&](int i, int j) { return i < j ? x[i][j] : x[j][i]; };
        double bi = (at(a, b) + at(a, c) - at(b, c)) / 2;
        double bj = at(a, b) - bi;
        double bk = at(a, c) - bi;
        bi -= av[a];
        bj -= av[b];
        bk -= av[c];
        PhyloNode* fork = table[k - 1];
        link(fork, cluster[a], bi);
        link(fork->next, cluster[b], bj);
        link(fork->next->next, cluster[c], bk);
        start = table[0]->back;
    }

    drawTreeRows(start, upgma);
    if (!upgma)
        outputLog += "Between     And      Length\n--------  --------  -------- \n";
    else
        outputLog += "From      To        Length    Height\n--------  --------  --------  --------\n";
    if (!start->tip) {
        writeBranchTable(start->next->back, 0.0, upgma);
        writeBranchTable(start->next->next->back, 0.0, upgma);
        if (!upgma)
            writeBranchTable(start->back, 0.0, false);
    }
    parTree.clear();
    if (!upgma)
        writeNewick(start, start);
    else
        writeRootedNewick(start, start);
}
