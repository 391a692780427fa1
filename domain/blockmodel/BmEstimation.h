#pragma once
#include "objects/KelBlocksGrid.h"

class KelBlocksModel;
class SqlDatabase;

// The estimation record of a block model, owned by the model.
class BmEstimation {
public:
    BmEstimation(KelBlocksModel* model, SqlDatabase* db) : m_model(model), m_db(db) {}
    void setDb(SqlDatabase* db) { m_db = db; }
    void setGrid(const KelBlocksGrid& grid) { m_grid = grid; }
    SqlDatabase* getDb() const { return m_db; }
    const KelBlocksGrid& getGrid() const { return m_grid; }
    KelBlocksModel* getModel() const { return m_model; }

private:
    KelBlocksModel* m_model = nullptr;
    SqlDatabase* m_db = nullptr;
    KelBlocksGrid m_grid;
};
