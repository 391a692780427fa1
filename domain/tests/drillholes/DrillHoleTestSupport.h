#pragma once
// A project file with the GIS data set, the logging tables, both hole sets and the
// drill-hole record, each made the master of its class for the test's life.
#include "drillholes/DB_DrillHole.h"
#include "drillholes/HoleDataSet.h"
#include "drillholes/HoleLoggerSet.h"
#include "drillholes/KelLoggerTableSet.h"
#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"

#include "../sets/SetTestSupport.h"

#include <string>
#include <vector>

namespace kel::drillholes::test {

class LoggingProject {
public:
    LoggingProject()
    {
        KelGISDataSet::getMaster(&gis);
        KelLoggerTableSet::getMaster(&logger);
        HoleDataSet::getMaster(&holes);
        HoleLoggerSet::getMaster(&loggedHoles);
        DB_DrillHole::getMaster(&drill);
        gis.setDb(project.db());
        logger.loadFromDB(project.db());
    }

    // A table of the GIS data set from a schema, under a display name and data type.
    KelGISData* addGisTable(const KelSchema& schema, std::string name, int32_t dataType, std::string tableName)
    {
        auto* table = new KelGISData(project.db(), schema, &tableName, true);
        gis.add(table, &tableName, &name, "", nullptr, nullptr, dataType);
        return table;
    }
    KelGISData* loggingTable(int32_t dataType)
    {
        return dynamic_cast<KelGISData*>(logger.getElementByName(logger.findNameFromDataType(dataType)));
    }
    int count(const std::string& sql) { return std::stoi(project.cell(sql)); }

    kel::sets::test::TempProject project;
    KelGISDataSet gis;
    KelLoggerTableSet logger;
    HoleDataSet holes;
    HoleLoggerSet loggedHoles;
    DB_DrillHole drill;
};

} // namespace kel::drillholes::test
