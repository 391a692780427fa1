#pragma once

// The fixed texts that the domain library and everything built on it share. They are
// constant-initialised, so that every unit, static initialisers included, sees them
// before any code of the library runs.

// Set-type names: the project-database table of each set type (type id in comment).
inline constexpr char ZRM_SET_ENVELOPE[] = "ZRM_SET_ENVELOPE";         // 107
inline constexpr char ZRM_SET_BLOCKSMODEL[] = "ZRM_SET_BLOCKSMODEL";   // 108
inline constexpr char ZRM_SET_ELLIPSOID[] = "ZRM_SET_ELLIPSOID";       // 109
inline constexpr char ZRM_SET_GIS[] = "ZRM_SET_GIS";                   // 114
inline constexpr char ZRM_SET_COMPOSITES[] = "ZRM_SET_COMPOSITES";     // 115
inline constexpr char ZRM_SET_INTERVALS[] = "ZRM_SET_INTERVALS";       // 116
inline constexpr char ZRM_SET_SECTIONS[] = "ZRM_SET_SECTIONS";         // 117
inline constexpr char ZRM_SET_VARIOGRAMS[] = "ZRM_SET_VARIOGRAMS";     // 118
inline constexpr char ZRM_SET_LEARNERS[] = "ZRM_SET_LEARNERS";         // 119
inline constexpr char ZRM_SET_BOOKMARKS[] = "ZRM_SET_BOOKMARKS";       // 121
inline constexpr char ZRM_SET_CHARTS[] = "ZRM_SET_CHARTS";             // 122
inline constexpr char ZRM_SET_LOGGER[] = "ZRM_SET_LOGGER";             // 123

// The table of set versions.
inline constexpr char ZRM_VERSION[] = "ZRM_VERSION";

// Outputs of estimation, kriging and classification: the long name identifies the
// output, the code names its field (variable + "_" + code, or the code alone).
inline constexpr char EBS_NbSampleFound[] = "EBS_NbSampleFound";
inline constexpr char EBS_NbSampleFound_Code[] = "ENSF";
inline constexpr char EBS_NbSampleUsed[] = "EBS_NbSampleUsed";
inline constexpr char EBS_NbSampleUsed_Code[] = "ENSU";
inline constexpr char KRIG_NbSampleFound[] = "KRIG_NbSampleFound";
inline constexpr char KRIG_NbSampleFound_Code[] = "KNSF";
inline constexpr char KRIG_NbSampleUsed[] = "KRIG_NbSampleUsed";
inline constexpr char KRIG_NbSampleUsed_Code[] = "KNSU";
inline constexpr char KRIG_StdError[] = "KRIG_StdError";
inline constexpr char KRIG_StdError_Code[] = "KSE";
inline constexpr char KRIG_RelStdError[] = "KRIG_RelStdError";
inline constexpr char KRIG_RelStdError_Code[] = "RSE";
inline constexpr char KRIG_LocalMean[] = "KRIG_LocalMean";
inline constexpr char KRIG_LocalMean_Code[] = "KLM";
inline constexpr char KRIG_Efficiency[] = "KRIG_Efficiency";
inline constexpr char KRIG_Efficiency_Code[] = "KEF";
inline constexpr char KRIG_Slope[] = "KRIG_Slope";
inline constexpr char KRIG_Slope_Code[] = "KSR";
inline constexpr char KRIG_Lagrange[] = "KRIG_Lagrange";
inline constexpr char KRIG_Lagrange_Code[] = "KLA";
inline constexpr char KRIG_FracNegWeight[] = "KRIG_FracNegWeight";
inline constexpr char KRIG_FracNegWeight_Code[] = "KFN";
inline constexpr char KRIG_WeightOfMean[] = "KRIG_WeightOfMean";
inline constexpr char KRIG_WeightOfMean_Code[] = "SKWM";
inline constexpr char CLASS_NbSampleFound[] = "CLASS_NbSampleFound";
inline constexpr char CLASS_NbSampleFound_Code[] = "CNSF";

// Standard block-model fields.
inline constexpr char Sample_Weighted_Dist[] = "Sample_Weighted_Dist";
inline constexpr char Sample_Avg_Dist[] = "Sample_Avg_Dist";
inline constexpr char Pass_Number[] = "Pass_Number";
inline constexpr char Tag[] = "Tag";
inline constexpr char Profit[] = "Profit";
inline constexpr char Density[] = "Density";

// Block-model tables and columns.
inline constexpr char StringTable[] = "StringTable";
inline constexpr char CommodityFormula[] = "CommodityFormula";
inline constexpr char Type[] = "Type";
