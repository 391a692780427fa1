#pragma once
#include <cstdint>
#include <string>
#include <vector>

class KelGISData;

// Copies columns from one GIS table into the columns of the same names of another: each
// target row receives, per column, one value reduced from the source rows that fall on
// it (same hole and depth range or depth, or same coordinates).
class KelGISDataTransferColumn {
public:
    static const int32_t TRANSFER_FIRST;
    static const int32_t TRANSFER_AVERAGE;
    static const int32_t TRANSFER_HIGHEST;
    static const int32_t TRANSFER_SUM;
    static const int32_t TRANSFER_MODE;

    // One transaction on the target; a failing statement rolls it back. False, with
    // nothing changed, for an absent table, a column the target lacks or a mode outside
    // 0 to 4 (one per column); true for an empty column list.
    bool transferColumn(KelGISData* target, KelGISData* source, std::vector<std::string> columns,
                        std::vector<int32_t> modes);
    // The first (mode 0) or the most frequent of the comma-separated values.
    static std::string getConcatTransferValue(std::string values, int32_t mode);

private:
    void transferIntervalDepth(KelGISData* source, const std::vector<std::string>& columns,
                               const std::vector<int32_t>& modes);
    void transferDepthInterval(KelGISData* source, const std::vector<std::string>& columns,
                               const std::vector<int32_t>& modes);
    void transferIntervalInterval(KelGISData* source, const std::vector<std::string>& columns,
                                  const std::vector<int32_t>& modes);
    void transferDepthDepth(KelGISData* source, const std::vector<std::string>& columns,
                            const std::vector<int32_t>& modes);
    void transferPointPoint(KelGISData* source, const std::vector<std::string>& columns);
    std::string transferQueryAggregate(KelGISData* source, const std::vector<std::string>& columns,
                                       const std::vector<int32_t>& modes);
    void transferInsertResult(std::string statement, const std::vector<std::string>& columns,
                              const std::vector<int32_t>& modes, double count);
    bool isTextColumn(const std::string& column) const;

    KelGISData* target = nullptr;
    int32_t targetKind = -1;
};
