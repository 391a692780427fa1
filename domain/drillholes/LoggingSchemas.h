#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

// The schemas of the nineteen base logging tables, one builder per table. Each builder
// starts from an empty schema and returns it filled; the assay and QAQC tables take the
// project's assay variables after their fixed fields.
KelSchema createCollarsSchema();
KelSchema createAssaysSchema();
KelSchema createDeviationsSchema();
KelSchema createLithologySchema();
KelSchema createPicturesSchema();
KelSchema createAlterationsSchema();
KelSchema createMineralizationsSchema();
KelSchema createRqdsSchema();
KelSchema createStructuresSchema();
KelSchema createCoreBoxSchema();
KelSchema createWedgeSchema();
KelSchema createCertificateSchema();
KelSchema createCertificateDetectionLimitSchema();
KelSchema createDuplicatesSchema();
KelSchema createNominalBlankSchema();
KelSchema createExperimentalBlankSchema();
KelSchema createNominalStandardSchema();
KelSchema createNominalStandardErrorSchema();
KelSchema createExperimentalStandardSchema();

// Adds copies of the catalogue's input variables with the given default (so of its
// type) and text size 30; a name the schema holds in any letter case is skipped.
void appendAssayVariables(KelSchema& schema, const KelValue& defaultValue);
