#include "blockmodel/KelSimulation.h"

#include "blockmodel/BlockSqlText.h"
#include "blockmodel/KelBlocksModel.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cstdio>
#include <exception>

namespace {

std::string simulationText(const std::string& text)
{
    std::string literal;
    kel::blockmodel::blockSqlLiteral(KelValue(text), &literal);
    return literal;
}

} // namespace

KelSimulation::KelSimulation(KelBlocksModel* owner) : model(owner)
{
    std::string source = model->getTableName();
    if (model->isView() && !model->getTableView().empty())
        source = model->getTableView().front();
    const std::string stem = KelBlocksModel::TABLE_STEM;
    const size_t at = source.find(stem);
    if (at != std::string::npos)
        source.erase(at, stem.size());
    tableName = "Simulation" + source;
    createTable();
}

void KelSimulation::createTable()
{
    std::string statement;
    try {
        SqlQuery query(model->getDB());
        SqlResult result;
        query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = " + simulationText(tableName), &result);
        if (!result.empty())
            statement = result.fetchString();
    } catch (const std::exception&) {
        return;
    }
    if (statement.find("ID") != std::string::npos && statement.find("Variable") != std::string::npos &&
        statement.find("Value") != std::string::npos)
        return;
    try {
        SqlQuery query(model->getDB());
        query("DROP TABLE IF EXISTS " + tableName);
        query("CREATE TABLE " + tableName + " (ID INTEGER NOT NULL, Variable TEXT, Value REAL)");
        query("CREATE INDEX " + tableName + "_ID ON " + tableName + " (ID)");
    } catch (const std::exception&) {
    }
}

void KelSimulation::addSimulationValue(long long& id, const std::string& variable, double& value)
{
    char number[64];
    std::snprintf(number, sizeof number, "%g", value);
    SqlQuery query(model->getDB());
    query("INSERT INTO " + tableName + " (ID, Variable, Value) VALUES (" + std::to_string(id) + "," +
          simulationText(variable) + "," + number + ")");
}

int32_t KelSimulation::getStartingSimulationID()
{
    SqlQuery query(model->getDB());
    SqlResult result;
    query("SELECT MAX(ID) FROM " + tableName, &result);
    return (result.empty() ? 0 : result.fetchInteger()) + 1;
}

std::vector<double> KelSimulation::getAllSimulatedValues(long long id, const std::string& variable)
{
    SqlQuery query(model->getDB());
    SqlResult result;
    query("SELECT Value FROM " + tableName + " WHERE ID = " + std::to_string(id) +
              " AND Variable = " + simulationText(variable) + ";",
          &result);
    std::vector<double> values;
    while (!result.empty())
        values.push_back(result.fetchDouble());
    return values;
}

void KelSimulation::clearSimulation(const std::string& variable)
{
    try {
        SqlQuery query(model->getDB());
        query("DELETE FROM " + tableName + " WHERE Variable = " + simulationText(variable));
    } catch (const std::exception&) {
    }
}

bool KelSimulation::tableExist()
{
    SqlQuery query(model->getDB());
    SqlResult result;
    query("SELECT tbl_name FROM sqlite_master WHERE tbl_name = " + simulationText(tableName), &result);
    return !result.empty();
}

int32_t KelSimulation::getNumberOfSimulation(const std::string& variable)
{
    SqlQuery query(model->getDB());
    SqlResult result;
    query("SELECT count(*) FROM " + tableName + " WHERE Variable = " + simulationText(variable) +
              " GROUP BY ID ORDER BY ID LIMIT 1",
          &result);
    return result.empty() ? 0 : result.fetchInteger();
}
