#pragma once
#include <cstdint>
#include <string>

class KelBlocksModel;
class SqlDatabase;

// The per-block commodity formula texts of a block model, kept in the hidden text
// column "CommodityFormula" of its table. Failures are silent: nothing stored, an
// empty text read.
class BmPitOptimization {
public:
    BmPitOptimization(KelBlocksModel* model, SqlDatabase* database) : model(model), database(database) {}

    void addHiddenCommodityToTable();
    std::string getCommodityFormula(long long superIndex);
    std::string getCommodityFormula(int32_t ix, int32_t iy, int32_t iz);
    void setCommodityFormula(long long superIndex, const std::string& formula);

private:
    KelBlocksModel* model = nullptr;
    SqlDatabase* database = nullptr;
};
