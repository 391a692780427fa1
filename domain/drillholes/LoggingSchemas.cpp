#include "drillholes/LoggingSchemas.h"

#include "sets/SchemaManager.h"

#include <cstdint>
#include <string>

namespace {

void text(KelSchema& s, const char* name, bool modifiable, bool removable, int32_t size = 30, bool date = false)
{
    s.addField(name, "", modifiable, removable, false, "", -1.0, 2, 6, size, date);
}

void real(KelSchema& s, const char* name, bool modifiable, bool removable)
{
    s.addField(name, 0.0, modifiable, removable, false, "", -1.0, 2, 6, false, 1.0);
}

void integer(KelSchema& s, const char* name, int32_t value, bool modifiable, bool removable, double missing = -1.0)
{
    s.addField(name, value, modifiable, removable, false, "", missing, 2, 6);
}

void boolean(KelSchema& s, const char* name, bool value, bool modifiable, bool removable, double missing = -1.0)
{
    s.addField(name, value, modifiable, removable, false, "", missing, 2, 6);
}

void describe(KelSchema& s, const char* name, const char* description)
{
    s.setDescription(s.getIndex(name, true), description);
}

// "From" and "To" on the second and third fields, set last.
void depthCaptions(KelSchema& s)
{
    s.setCaption(1, "From");
    s.setCaption(2, "To");
}

void holeInterval(KelSchema& s)
{
    text(s, "HoleName", false, false);
    real(s, "FromDepth", false, false);
    real(s, "ToDepth", false, false);
}

// Every QAQC fixed field: text, not modifiable, not removable; the date and the
// description have their own sizes.
void qaqcText(KelSchema& s, const char* name)
{
    const std::string n = name;
    if (n == "DateReported")
        text(s, name, false, false, 255, true);
    else if (n == "Description")
        text(s, name, false, false, 1000);
    else
        text(s, name, false, false);
}

} // namespace

void appendAssayVariables(KelSchema& schema, const KelValue& defaultValue)
{
    const KelSchema variables = SchemaManager::getMaster().getKelSchema(false, false);
    for (int32_t i = 0; i < variables.size(); ++i) {
        KelSchema::field copy = variables.getField(i);
        copy.defaultValue = defaultValue;
        copy.textSize = 30;
        schema.addField(copy);
    }
}

KelSchema createCollarsSchema()
{
    KelSchema s;
    text(s, "HoleName", false, false);
    for (const char* name : {"X", "Y", "Z", "Azimuth", "Dip", "Length"})
        real(s, name, false, false);
    text(s, "Zone", false, false);
    text(s, "HoleType", true, true);
    text(s, "Started", true, true, 30, true);
    text(s, "Finished", true, true, 30, true);
    for (const char* name : {"Contractor", "LoggedBy", "CoreSize", "ClaimNumber", "Township"})
        text(s, name, true, true);
    for (const char* name : {"Cemented", "Surveyed", "Oriented", "Casing"})
        boolean(s, name, false, false, true);
    text(s, "CasingLeft", true, true);
    text(s, "Comment", false, false);
    text(s, "Folder", false, false);
    integer(s, "Color", 16711680, false, false);
    integer(s, "TraceColor", 0, false, false);
    integer(s, "Show", 0, false, false);
    boolean(s, "Completed", false, false, true);
    text(s, "Description", true, true, 1000);
    for (const char* hidden : {"Folder", "Color", "TraceColor", "Show"})
        s.setShow(s.getIndex(hidden, true), false);
    return s;
}

KelSchema createAssaysSchema()
{
    KelSchema s;
    holeInterval(s);
    text(s, "SampleNumber", false, false);
    text(s, "Certificate", false, false);
    text(s, "DateReported", false, false, 255, true);
    for (int32_t i = 0; i < s.size(); ++i)
        s.setIsEstimable(i, false);
    appendAssayVariables(s, KelValue(0.0));
    depthCaptions(s);
    return s;
}

KelSchema createDeviationsSchema()
{
    KelSchema s;
    text(s, "HoleName", false, false);
    real(s, "Depth", false, false);
    real(s, "Azimuth", true, false);
    real(s, "Dip", true, false);
    text(s, "Type", true, true);
    real(s, "Mag", true, true);
    boolean(s, "Active", true, false, false, 1.0);
    return s;
}

KelSchema createLithologySchema()
{
    KelSchema s;
    holeInterval(s);
    integer(s, "Level", 0, false, false, 0.0);
    for (const char* name : {"Summary", "Title", "Color", "ColorTone", "Texture", "GrainSize"})
        text(s, name, true, true);
    boolean(s, "Oxidation", false, false, true);
    text(s, "Description", true, true, 1000);
    depthCaptions(s);
    return s;
}

KelSchema createPicturesSchema()
{
    KelSchema s;
    holeInterval(s);
    s.addBlobField("Image", true, true);
    text(s, "Path", true, true, 100);
    depthCaptions(s);
    return s;
}

KelSchema createAlterationsSchema()
{
    KelSchema s;
    holeInterval(s);
    text(s, "Summary", false, false);
    text(s, "Title", true, true, 100);
    text(s, "Style", true, true);
    text(s, "Intensity", true, true);
    text(s, "Description", true, true, 1000);
    depthCaptions(s);
    return s;
}

KelSchema createMineralizationsSchema()
{
    KelSchema s;
    holeInterval(s);
    text(s, "Summary", false, false);
    text(s, "Title", true, true, 100);
    text(s, "Style", true, true);
    text(s, "Description", true, true, 1000);
    depthCaptions(s);
    return s;
}

KelSchema createRqdsSchema()
{
    KelSchema s;
    holeInterval(s);
    real(s, "Recovered", false, false);
    describe(s, "Recovered", "Recovered length");
    real(s, "RQD_Length", false, false);
    describe(s, "RQD_Length", "Sum of pieces above 10cm");
    real(s, "Fractures", false, false);
    real(s, "Veins", false, false);
    s.addField("RQD", 0.0, false, false, true, "RQD_Length/Recovered*100", -1.0, 2, 6, false, 1.0);
    describe(s, "RQD", "Sum of pieces above 10cm over recovered interval");
    s.addField("Recovery", 0.0, false, false, true, "Recovered/(ToDepth-FromDepth)*100", -1.0, 2, 6, false, 1.0);
    text(s, "Description", true, true, 1000);
    depthCaptions(s);
    return s;
}

KelSchema createStructuresSchema()
{
    KelSchema s;
    text(s, "HoleName", false, false);
    real(s, "Depth", false, false);
    text(s, "Type", false, false);
    text(s, "Filling", true, true);
    for (const char* name : {"CoreAngle", "Alpha", "Beta"})
        real(s, name, false, false);
    text(s, "Description", true, true, 1000);
    return s;
}

KelSchema createCoreBoxSchema()
{
    KelSchema s;
    holeInterval(s);
    real(s, "Box", true, true);
    text(s, "Description", true, true, 1000);
    depthCaptions(s);
    return s;
}

KelSchema createWedgeSchema()
{
    KelSchema s;
    text(s, "HoleName", false, false);
    text(s, "WedgedFrom", false, false);
    real(s, "Depth", false, false);
    integer(s, "WedgeLevel", 0, false, false);
    return s;
}

KelSchema createCertificateSchema()
{
    KelSchema s;
    for (const char* name : {"Name", "Laboratory", "DateReported"})
        qaqcText(s, name);
    appendAssayVariables(s, KelValue(std::string()));
    qaqcText(s, "Description");
    return s;
}

KelSchema createCertificateDetectionLimitSchema()
{
    KelSchema s;
    qaqcText(s, "Name");
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createDuplicatesSchema()
{
    KelSchema s;
    for (const char* name : {"SampleNumber", "SampleNumberAssays", "Type", "Certificate", "DateReported"})
        qaqcText(s, name);
    boolean(s, "Innactive", false, false, false);
    qaqcText(s, "Description");
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createNominalBlankSchema()
{
    KelSchema s;
    qaqcText(s, "Name");
    qaqcText(s, "Description");
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createExperimentalBlankSchema()
{
    KelSchema s;
    for (const char* name : {"SampleNumber", "Type", "Certificate", "DateReported", "Description"})
        qaqcText(s, name);
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createNominalStandardSchema()
{
    KelSchema s;
    qaqcText(s, "Name");
    qaqcText(s, "Description");
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createNominalStandardErrorSchema()
{
    KelSchema s;
    qaqcText(s, "Name");
    appendAssayVariables(s, KelValue(0.0));
    return s;
}

KelSchema createExperimentalStandardSchema()
{
    KelSchema s;
    for (const char* name : {"Name", "SampleNumber", "DateReported", "Certificate"})
        qaqcText(s, name);
    appendAssayVariables(s, KelValue(0.0));
    return s;
}
