#pragma once
#include "sets/KelSetInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The info row of one section: the nine columns of the sections table. The section's
// name is kept in the section itself, so the table has no Name column.
class SectionSetInfo : public KelSetInfo {
public:
    SectionSetInfo();
    SectionSetInfo(const SectionSetInfo& other) = default;
    SectionSetInfo& operator=(const SectionSetInfo& other) = default;
    ~SectionSetInfo() override;

    // Comment, Key, Timestamp (low 32 bits), Show, Path, ImageKey, Layers, imageVisible,
    // sectionBorderVisible.
    void getValues(std::vector<KelValue>* values) override;
    // A value whose type is not its column's leaves its member unchanged.
    void setValues(std::vector<KelValue> values) override;

    std::string m_path;  // folders joined by "/"; "Temp" marks a section kept in memory only
    int32_t m_imageKey = -1;
    bool m_imageVisible = true;
    bool m_sectionBorderVisible = false;

private:
    void createSchema();
};
