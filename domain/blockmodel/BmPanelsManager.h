#pragma once
#include "objects/KelObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The panels of a block model: the table names of its panel views, in creation
// order, and the panel sizes along x, y and z (-1 while unset).
class BmPanelsManager : public KelObject {
public:
    BmPanelsManager();
    BmPanelsManager(const BmPanelsManager&) = default;
    BmPanelsManager& operator=(const BmPanelsManager&) = default;
    ~BmPanelsManager() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    std::vector<std::string> getPanels() const { return panels; }
    void addPanels(const std::string& tableName) { panels.push_back(tableName); }
    void setRegularParameter(double x, double y, double z);
    void getRegularParameter(double* x, double* y, double* z) const;
    int32_t size() const { return static_cast<int32_t>(panels.size()); }
    void clear();

private:
    std::vector<std::string> panels;
    double distX = -1.0;
    double distY = -1.0;
    double distZ = -1.0;
};
