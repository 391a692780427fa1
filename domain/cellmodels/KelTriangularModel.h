#pragma once
#include "cellmodels/KelTriangularCell.h"
#include "objects/KelProgress.h"
#include "objects/KelStream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BMMesh;

// The cells of one triangular cell model under identifiers from m_autokey, with their
// neighbour links kept consistent and the closed mesh of their union.
class KelTriangularModel : public KelStream, public KelProgress {
public:
    KelTriangularModel() = default;
    KelTriangularModel(const KelTriangularModel&) = default;
    KelTriangularModel(KelTriangularModel&&) = default;
    KelTriangularModel& operator=(const KelTriangularModel&) = default;
    KelTriangularModel& operator=(KelTriangularModel&&) = default;

    ~KelTriangularModel() override;
    void setSerialMode(int32_t mode) override;
    KelStream* createInstance() const override;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    void clear();
    void setIntervalSet(std::string name, std::string key);
    void getIntervalSet(std::string* name, std::string* key) const;
    void limitByHoles(bool value) { m_limitByEmptyHoles = value; }
    bool isLimitedByHoles() const { return m_limitByEmptyHoles; }
    long long getAutokey() const { return m_autokey; }

    void initCell(KelTriangularCell* cell);
    bool addCell(KelTriangularCell* cell);
    bool removeCell(KelTriangularCell& cell);
    bool cellExist(long long id) const { return m_cells.count(id) > 0; }
    KelTriangularCell getCell(long long id) const;
    bool getCell(KelTriangularCell* cell) const;
    std::vector<KelTriangularCell> getCells() const;
    void createMesh(BMMesh* mesh, bool flag) const;
    void getCells(std::vector<BMMesh>* meshes, bool flag) const;

    // The same calls as the implicit model's, with fixed answers.
    void addInterval(std::string, const double*, const double*) {}
    void addHoleSegment(std::string, const double*, const double*) {}
    bool containInterval(std::string, const double*, const double*) const { return false; }
    bool isValid(KelTriangularCell&, std::string*) const { return true; }
    KelTriangularCell createRandomCell() const { return KelTriangularCell(); }
    bool expandOneCell(KelTriangularCell&, std::vector<KelTriangularCell>*) const { return false; }
    bool expand(KelTriangularCell&, std::vector<KelTriangularCell>*, std::string) const { return false; }

private:
    long long m_autokey = 0;
    std::string m_intervalSetName;
    std::string m_intervalSetKey;
    bool m_limitByEmptyHoles = true;
    std::map<long long, KelTriangularCell> m_cells;
};
