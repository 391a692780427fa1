#include "blockmodel/BmPitOptimization.h"

#include "blockmodel/BlockSqlText.h"
#include "blockmodel/KelBlocksModel.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>

void BmPitOptimization::addHiddenCommodityToTable()
{
    try {
        SqlQuery query(database);
        query("ALTER TABLE " + model->getTableName() + " ADD COLUMN CommodityFormula TEXT");
    } catch (const std::exception&) {
    }
}

std::string BmPitOptimization::getCommodityFormula(long long superIndex)
{
    try {
        SqlQuery query(database);
        SqlResult result;
        query("SELECT CommodityFormula FROM " + model->getTableName() + " WHERE [" + model->getSchema().getName(0) +
                  "] = " + std::to_string(superIndex),
              &result);
        if (result.empty())
            return std::string();
        const std::string text = result.fetch();
        return text == "<NULL>" ? std::string() : text;
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string BmPitOptimization::getCommodityFormula(int32_t ix, int32_t iy, int32_t iz)
{
    return getCommodityFormula(model->getKeyIndex(ix, iy, iz));
}

void BmPitOptimization::setCommodityFormula(long long superIndex, const std::string& formula)
{
    try {
        std::string text;
        kel::blockmodel::blockSqlLiteral(KelValue(formula), &text);
        SqlQuery query(database);
        query("UPDATE " + model->getTableName() + " SET CommodityFormula = " + text + " WHERE [" +
              model->getSchema().getName(0) + "] = " + std::to_string(superIndex));
    } catch (const std::exception&) {
    }
}
