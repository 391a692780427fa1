#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The abstract maximum-flow solver: vertices numbered from 0 (32-bit), capacities and
// flows of 64 bits. Everything beyond the six virtual operations reaches the graph only
// through getNeighbors, getNbVertices and addEdge.
class MaxFlow {
public:
    // Capacity of an unbounded arc.
    static constexpr long long INF = 999999999999999999LL;

    // One adjacency entry of a vertex.
    struct Neighbors {
        int32_t to = 0;
        bool forward = false;    // an arc leaving the vertex asked about
        long long capacity = 0;  // the capacity given to addEdge, on both ends
        long long flow = 0;      // see the solver: backward entries may carry it negated

        bool operator<(const Neighbors& other) const { return to < other.to; }
    };

    MaxFlow() = default;
    virtual ~MaxFlow() = default;
    MaxFlow(const MaxFlow&) = default;
    MaxFlow& operator=(const MaxFlow&) = default;
    MaxFlow(MaxFlow&&) = default;
    MaxFlow& operator=(MaxFlow&&) = default;

    // Replaces out with the entries of v, sorted by their other end.
    virtual void getNeighbors(int32_t v, std::vector<Neighbors>* out) = 0;
    virtual int32_t getNbVertices() = 0;
    virtual void addEdge(int32_t from, int32_t to, long long capacity) = 0;
    virtual long long getMaxFlow(int32_t source, int32_t sink) = 0;
    // Makes sure that vertices 0 to n exist.
    virtual void resize(int32_t n);
    // Removes every arc.
    virtual void clear();

    // Binds the caller's progress value (per mille), text buffer (100 bytes) and stop
    // flag; null unbinds. The stop flag is polled by the solvers that can stop early.
    void setProgressPtr(int32_t* value, char* text, bool* stop = nullptr);
    // True when the last solve ended because the stop flag was raised.
    bool wasStopped() const { return stopped; }
    // True when the last getMaxFlow refused the graph or its terminals (it then returned
    // -1 and holds no flow); refusalText() says why.
    bool wasRefused() const { return !refusal.empty(); }
    const std::string& refusalText() const { return refusal; }

    // Splits the vertices at the minimum cut left by the last getMaxFlow: the source side
    // is every vertex reachable from the source through residual capacity (arcs with flow
    // below capacity, and arcs carrying flow into the side, backwards); the sink never
    // joins it. Appends both sides in increasing order; returns the flow across the cut.
    // After a refused solve nothing is appended and the result is 0.
    long long getMinCut(int32_t source, int32_t sink, std::vector<int32_t>* sourceSide,
                        std::vector<int32_t>* sinkSide);
    // Graphviz text of the arcs that carry flow.
    std::string dotGraph(int32_t source, int32_t sink, const std::vector<int32_t>& sourceSide,
                         const std::vector<int32_t>& sinkSide);
    // One line per adjacency entry.
    std::string printGraph();
    long long difference(int32_t vertex);
    std::set<int32_t> getCapacity(const std::set<int32_t>& vertices, bool direction);
    std::set<int32_t> getOutputUnderCapacity(const std::set<int32_t>& vertices);
    std::set<int32_t> getInputUnderCapacity(const std::set<int32_t>& vertices);
    std::set<int32_t> getSourceUnderCapacity();
    std::set<int32_t> getFromTo(const std::set<int32_t>& vertices);

    // Reads the DIMACS problem at path and adds its arcs (node k becomes vertex k - 1).
    // On a bad or unreadable file nothing is added, the message goes to *error (when
    // given) and the result is false.
    bool loadDimacsOrDie(const std::string& path, int32_t* source, int32_t* sink, int32_t* nodes,
                         std::string* error = nullptr);

protected:
    enum class Terminals { Valid, Unconnected, Invalid };
    // Checks the terminals of a solve on the vertices 0 to vertices - 1 and clears the
    // last refusal: Invalid (with the refusal set) for a negative terminal or a source
    // equal to the sink; Unconnected when a terminal lies beyond every vertex, so that no
    // arc touches it and the flow is 0.
    Terminals checkTerminals(int32_t source, int32_t sink, int32_t vertices);

    void setProgressValue(double fraction);
    void setProgressMessage(const std::string& text);
    // True when the bound stop flag is raised.
    bool stopRequested() const;
    // Names (without folder) of the directory entries that match the wildcard pattern.
    static void getCurrentDir(const std::string& pattern, std::vector<std::string>* names);
    // Inserts into visited every vertex that the minimum-cut rule reaches from v.
    void visitVertex(int32_t v, int32_t sink, std::set<int32_t>* visited);
    // One entry per neighbour vertex: the first of the sorted list.
    void getNeighbors(int32_t v, std::set<Neighbors>* out);

    int32_t* progressValue = nullptr;
    char* progressText = nullptr;
    bool* stopFlag = nullptr;
    bool stopped = false;
    std::string refusal;

private:
    // Marks (1) every vertex reached from start by the residual rule; fills order with
    // the reached vertices.
    void reach(int32_t start, int32_t sink, std::vector<char>& mark, std::vector<int32_t>* order);
};
