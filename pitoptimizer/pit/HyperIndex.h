#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

// Generator lists of the dressed-cone run: for each block, the generators whose cones
// hold it, as linked lists of nodes shared between blocks of equal history. Nodes live
// in memory until workOnFile moves them to a file of fixed 8-byte records (node n at
// byte 8 n). Each index owns its own file, created exclusively in the temporary folder
// and removed when the index dies, so concurrent runs never share one.
class HyperIndex {
public:
    // Low 32 bits: generator (signed); high 32 bits: next node (signed, -1 ends the list).
    using HyperNode = uint64_t;

    static HyperNode makeNode(int32_t generator, int32_t next)
    {
        return static_cast<uint32_t>(generator) |
               (static_cast<uint64_t>(static_cast<uint32_t>(next)) << 32);
    }
    static int32_t generatorOf(HyperNode node) { return static_cast<int32_t>(node & 0xffffffffu); }
    static int32_t nextOf(HyperNode node) { return static_cast<int32_t>(node >> 32); }

    HyperIndex() = default;
    HyperIndex(HyperIndex&& other) noexcept;
    HyperIndex& operator=(HyperIndex&& other) noexcept;
    HyperIndex(const HyperIndex&) = delete;
    HyperIndex& operator=(const HyperIndex&) = delete;
    ~HyperIndex();

    // The list (generator, -1); consecutive calls for one generator share one node.
    int32_t createNew(int32_t generator);
    // The list previous extended by generator; lists extended from the same node by the
    // same generator (calls for one generator come together) share one node.
    int32_t add(int32_t previous, int32_t generator);
    // The generators of the list starting at node (empty for -1). A record the file
    // cannot give ends the walk and sets readFailed.
    std::set<int32_t> getSet(int32_t node);
    // Calls visit(generator) along the list; false when a record could not be read.
    template <class Visit>
    bool forEach(int32_t node, Visit&& visit)
    {
        while (node != -1) {
            HyperNode n = 0;
            if (!onFile && node >= 0 && node <= lastNode)
                n = chunks[static_cast<size_t>(node) >> kChunkBits]
                          [static_cast<size_t>(node) & (kChunkSize - 1)];
            else if (!readNode(node, &n))
                return false;
            visit(generatorOf(n));
            node = nextOf(n);
        }
        return true;
    }
    // True when the nodes are (now) on file; false when the file could not be created.
    bool workOnFile();

    bool isOnFile() const { return onFile; }
    bool readFailed() const { return failedRead; }
    int32_t nodeCount() const { return lastNode + 1; }
    // The file of the nodes while on file, else empty.
    const std::filesystem::path& filePath() const { return path; }

private:
    HyperNode getNode(int32_t node);
    bool readNode(int32_t node, HyperNode* out);
    void writeNode(HyperNode node);
    bool openWriteFile();
    bool flushPending();
    void closeFile();
    void swapWith(HyperIndex& other) noexcept;

    int32_t lastAddGenerator = -1;
    int32_t lastNode = -1;
    int32_t lastNewGenerator = -1;
    int32_t lastNewNode = -1;
    // previous node -> node written for it, for lastAddGenerator: open addressing, entries
    // of older rounds are empty.
    struct MemoSlot {
        uint32_t round = 0;
        int32_t previous = 0;
        int32_t node = 0;
    };
    std::vector<MemoSlot> addMemo;
    uint32_t memoRound = 0;
    size_t memoUsed = 0;
    void clearMemo();
    MemoSlot& memoSlot(int32_t previous);
    // The nodes while in memory, in chunks so that growing never moves them.
    static constexpr size_t kChunkBits = 20;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;
    std::vector<std::vector<HyperNode>> chunks;
    std::vector<unsigned char> pending; // records written but not yet sent to the file
    int fd = -1;
    std::filesystem::path path;
    bool onFile = false;
    bool writing = false;
    bool failedRead = false;
};
