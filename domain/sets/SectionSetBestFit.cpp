#include "sets/SectionSet.h"

#include "drillholes/DB_DrillHole.h"
#include "drillholes/HoleCadObjects.h"

#include <string>

std::string SectionSet::getBestFitSectionNameFromObject(std::string holeName, long objectId)
{
    KelSection section;
    std::string name;
    std::string path;
    if (!holeName.empty()) {
        DB_DrillHole* hole = DB_DrillHole::getMaster(nullptr);
        // A hole that cannot be loaded must not give the section of the hole loaded before.
        if (!hole || !hole->load(holeName, true, false, nullptr))
            return std::string();
        section = hole->createBestFitSection(true);
        name = "Hole_" + holeName;
        path = "Holes";
    } else {
        HoleCadObjects::Object object;
        if (HoleCadObjects::getObject(objectId, &object)) {
            if (object.isPolylineHole) {
                section = DB_DrillHole::createBestFitSection(object.points, true);
                name = "Planned_" + object.name;
                path = "Holes";
            } else {
                section = object.compatibleSection;
                name = object.name;
                path = "Cad_Objects";
            }
        }
    }
    section.setName(name);
    const int32_t index = findSectionIndexByName(section.getName());
    if (index < 0) {
        if (!addSection(section, true, "", path))
            return std::string();
    } else {
        setSection(index, section);
    }
    return section.getName();
}

