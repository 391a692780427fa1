#pragma once
#include "drillholes/HoleDataSet.h"

// The hole set of the logging database (type 124): the same per-hole information kept
// in "Log_Collars" of the logging database, with the folder in "Folder" and no layers.
class HoleLoggerSet : public HoleDataSet {
public:
    HoleLoggerSet();
    ~HoleLoggerSet() override;

    static HoleLoggerSet* getMaster(HoleLoggerSet* set);

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    bool updateDB(std::string name) override;
    void updateInfoCollar(const KelSchema& schema, int32_t index, std::vector<KelValue> values) override;
    KelGISData* getCollarsGIS() override;
};
