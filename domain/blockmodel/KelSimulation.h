#pragma once
#include <cstdint>
#include <string>
#include <vector>

class KelBlocksModel;

// The realisations of the simulated variables of a block model, in the companion
// table "Simulation" + the model's table number: rows (ID, Variable, Value), ID the
// block's super index, rows of one block and variable in realisation order.
class KelSimulation {
public:
    // Fixes the table name and makes sure the table exists with its three columns.
    explicit KelSimulation(KelBlocksModel* model);

    void createTable();
    // Value kept with six significant digits.
    void addSimulationValue(long long& id, const std::string& variable, double& value);
    int32_t getStartingSimulationID();
    std::vector<double> getAllSimulatedValues(long long id, const std::string& variable);
    void clearSimulation(const std::string& variable);
    std::string getTableName() const { return tableName; }
    bool tableExist();
    // Realisations of the variable: the rows of its first block; 0 without rows.
    int32_t getNumberOfSimulation(const std::string& variable);

private:
    std::string tableName;
    KelBlocksModel* model = nullptr;
};
