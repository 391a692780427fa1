#include "constants/DomainConstants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NamedText {
    const char* value;
    const char* expected;
};

TEST(DomainConstants, TextsAreExact)
{
    const NamedText texts[] = {
        {ZRM_SET_ENVELOPE, "ZRM_SET_ENVELOPE"}, {ZRM_SET_BLOCKSMODEL, "ZRM_SET_BLOCKSMODEL"},
        {ZRM_SET_ELLIPSOID, "ZRM_SET_ELLIPSOID"}, {ZRM_SET_GIS, "ZRM_SET_GIS"},
        {ZRM_SET_COMPOSITES, "ZRM_SET_COMPOSITES"}, {ZRM_SET_INTERVALS, "ZRM_SET_INTERVALS"},
        {ZRM_SET_SECTIONS, "ZRM_SET_SECTIONS"}, {ZRM_SET_VARIOGRAMS, "ZRM_SET_VARIOGRAMS"},
        {ZRM_SET_LEARNERS, "ZRM_SET_LEARNERS"}, {ZRM_SET_BOOKMARKS, "ZRM_SET_BOOKMARKS"},
        {ZRM_SET_CHARTS, "ZRM_SET_CHARTS"}, {ZRM_SET_LOGGER, "ZRM_SET_LOGGER"},
        {ZRM_VERSION, "ZRM_VERSION"},
        {EBS_NbSampleFound, "EBS_NbSampleFound"}, {EBS_NbSampleFound_Code, "ENSF"},
        {EBS_NbSampleUsed, "EBS_NbSampleUsed"}, {EBS_NbSampleUsed_Code, "ENSU"},
        {KRIG_NbSampleFound, "KRIG_NbSampleFound"}, {KRIG_NbSampleFound_Code, "KNSF"},
        {KRIG_NbSampleUsed, "KRIG_NbSampleUsed"}, {KRIG_NbSampleUsed_Code, "KNSU"},
        {KRIG_StdError, "KRIG_StdError"}, {KRIG_StdError_Code, "KSE"},
        {KRIG_RelStdError, "KRIG_RelStdError"}, {KRIG_RelStdError_Code, "RSE"},
        {KRIG_LocalMean, "KRIG_LocalMean"}, {KRIG_LocalMean_Code, "KLM"},
        {KRIG_Efficiency, "KRIG_Efficiency"}, {KRIG_Efficiency_Code, "KEF"},
        {KRIG_Slope, "KRIG_Slope"}, {KRIG_Slope_Code, "KSR"},
        {KRIG_Lagrange, "KRIG_Lagrange"}, {KRIG_Lagrange_Code, "KLA"},
        {KRIG_FracNegWeight, "KRIG_FracNegWeight"}, {KRIG_FracNegWeight_Code, "KFN"},
        {KRIG_WeightOfMean, "KRIG_WeightOfMean"}, {KRIG_WeightOfMean_Code, "SKWM"},
        {CLASS_NbSampleFound, "CLASS_NbSampleFound"}, {CLASS_NbSampleFound_Code, "CNSF"},
        {Sample_Weighted_Dist, "Sample_Weighted_Dist"}, {Sample_Avg_Dist, "Sample_Avg_Dist"},
        {Pass_Number, "Pass_Number"}, {Tag, "Tag"}, {Profit, "Profit"}, {Density, "Density"},
        {StringTable, "StringTable"}, {CommodityFormula, "CommodityFormula"}, {Type, "Type"},
    };
    std::set<std::string> codes;
    for (const NamedText& t : texts)
        EXPECT_EQ(std::string(t.value), t.expected);
    // The short codes name output fields: no two outputs share one.
    for (const char* code : {EBS_NbSampleFound_Code, EBS_NbSampleUsed_Code, KRIG_NbSampleFound_Code,
                             KRIG_NbSampleUsed_Code, KRIG_StdError_Code, KRIG_RelStdError_Code,
                             KRIG_LocalMean_Code, KRIG_Efficiency_Code, KRIG_Slope_Code, KRIG_Lagrange_Code,
                             KRIG_FracNegWeight_Code, KRIG_WeightOfMean_Code, CLASS_NbSampleFound_Code})
        EXPECT_TRUE(codes.insert(code).second) << code;
}

// The constants are usable by static initialisers of any unit: they are compile-time texts.
static_assert(sizeof(ZRM_SET_VARIOGRAMS) == sizeof("ZRM_SET_VARIOGRAMS"));
static_assert(ZRM_VERSION[0] == 'Z' && ZRM_VERSION[10] == 'N' && ZRM_VERSION[11] == '\0');

} // namespace
