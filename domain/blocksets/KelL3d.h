#pragma once
#include "objects/KelBlocksGrid.h"
#include "objects/KelObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelUserFlatFile;

// The occupied blocks of a regular grid as runs along X: for every row (Y index,
// Z index) the ordered first and last X index of each run, each with the exact X
// coordinate of that end. Indices count from 1 (the grid's stored index plus 1).
// Writes the run-list file ".l3d" and the block-index file ".blk".
class KelL3d : public KelObject {
public:
    explicit KelL3d(KelBlocksGrid grid);
    ~KelL3d() override;
    KelL3d(const KelL3d&) = delete;
    KelL3d& operator=(const KelL3d&) = delete;

    void setSerialMode(int32_t mode) override;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Replaces the row with the runs sorted by index (stable); rows outside the grid
    // are ignored.
    void add(int32_t iy, int32_t iz, std::vector<int32_t> x, std::vector<double> exact);
    std::vector<int32_t> getX(int32_t iy, int32_t iz) const;
    std::vector<double> getExactX(int32_t iy, int32_t iz) const;
    // Every occupied X index of the row once, in order.
    std::vector<int32_t> getAllX(int32_t iy, int32_t iz) const;
    // Exact ends from the block centres, a whole block size outside each run.
    void discretize();
    void clear();
    void recreateInternalTab();
    KelBlocksGrid getGrid() const { return grid; }
    void setGrid(KelBlocksGrid newGrid);
    int32_t getNbYZ() const { return NbYZ; }
    int32_t getNbIy() const { return m_nbIy; }
    int32_t getNbIz() const { return m_nbIz; }
    // The number of lowest levels that hold at least half of the occupied blocks.
    int32_t getMidBenchL3d() const;
    // Whether the point falls in an occupied block of the grid.
    bool isInEnvelope(double x, double y, double z) const;

    // ".l3d" (any letter case) writes the run list, anything else a block file of type 1.
    bool save(const std::string& path);
    // False with an error box, and no file, when an index lies outside 1..999 or a
    // row holds more than 83 runs: the reader of the format could not read it back.
    bool saveL3d(const std::string& path);
    // Through the column selector "Select columns to export"; false when cancelled
    // or the file does not open.
    bool saveBlk(const std::string& path, int32_t fileType);

    static constexpr int32_t MAX_L3D_INDEX = 999;
    static constexpr int32_t MAX_L3D_RUNS = 83;

private:
    // Table slot of a row; false outside the grid.
    bool slot(int32_t iy, int32_t iz, size_t* y, size_t* z) const;
    void buildTemplate();

    int32_t m_nbIy = 0;
    int32_t m_nbIz = 0;
    std::unique_ptr<KelUserFlatFile> exportKuff;
    KelBlocksGrid grid;
    int32_t NbYZ = 0;
    // Per Z level, empty until a row of the level is filled; then one list per Y row.
    std::vector<std::vector<std::vector<int32_t>>> runs;
    std::vector<std::vector<std::vector<double>>> exacts;
};
