#pragma once
#include "blockmodel/KelExternalEstimation.h"
#include "blocksets/KelClassificationByScript.h"
#include "objects/KelBlocksGrid.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <vector>

class KelBlocksModel;
class SqlDatabase;

// The estimation record of a block model, owned by the model: its classification
// settings and the settings of the estimations that write its fields. Its stream
// is six layers that the model interleaves with its own items.
class BmEstimation {
public:
    BmEstimation(KelBlocksModel* model, SqlDatabase* db) : m_model(model), m_db(db) {}
    void setDb(SqlDatabase* db) { m_db = db; }
    void setGrid(const KelBlocksGrid& grid) { m_grid = grid; }
    SqlDatabase* getDb() const { return m_db; }
    const KelBlocksGrid& getGrid() const { return m_grid; }
    KelBlocksModel* getModel() const { return m_model; }

    void setSerialMode(int32_t mode) { m_serialMode = mode; }
    int32_t getSerialMode() const { return m_serialMode; }
    // The layers hold nothing yet; layers 3 to 6 get the model's block start and size.
    void serialize1(std::iostream* stream, bool read, bool sized);
    void serialize2(std::iostream* stream, bool read, bool sized);
    void serialize3(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);
    void serialize4(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);
    void serialize5(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);
    void serialize6(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);

    // Copies the classification settings, its class names among them, into out.
    void getClassification(KelClassificationByScript* out) const;
    void setClassification(KelClassificationByScript* classification);
    // Field 2, and in a multi-folder model every field whose group holds "[Classification]".
    bool isFieldClassification(int32_t field) const;
    // The fields whose group holds "[Classification]"; field 2 alone when there is none.
    std::vector<int32_t> getIndexClassification() const;

    // A new copy of the external estimation of that index, owned by the caller.
    KelExternalEstimation* getSimulation(int32_t index) const;
    void setSimulation(KelExternalEstimation* simulation, int32_t index);

private:
    KelBlocksModel* m_model = nullptr;
    SqlDatabase* m_db = nullptr;
    KelBlocksGrid m_grid;
    int32_t m_serialMode = 0;
    KelClassificationByScript m_classification;
    std::map<int32_t, KelExternalEstimation> m_simulations;
};
