#pragma once
#include "objects/KelSchema.h"

#include <cstdint>
#include <string>
#include <vector>

class SqlDatabase;

// One range of an interval colour table: minimum <= x < maximum gives the colour
// (0x00BBGGRR).
struct IntervalTableEntry {
    double minimum = 0.0;
    double maximum = 0.0;
    std::string varName;
    int32_t color = 0;
    std::string colorName;
};

// A colour from the value of a variable: an ordered list of ranges, the first that
// contains the value deciding. A stored white (0xFFFFFF) hides the sample (-1); 0 means
// that nothing matched. An optional visible formula over the schema's fields hides
// samples for which it gives 0.
class IntervalTable {
public:
    static const int32_t SORT_LABEL;
    static const int32_t SORT_MINIMUM;
    static const int32_t SORT_MAXIMUM;
    static const int32_t SORT_COLOR;

    IntervalTable();
    IntervalTable(const IntervalTable& other);
    IntervalTable(IntervalTable&& other) noexcept;
    IntervalTable& operator=(const IntervalTable& other);
    IntervalTable& operator=(IntervalTable&& other) noexcept;
    virtual ~IntervalTable();

    virtual void clear();
    virtual bool getInterval(int32_t index, std::string* varName, double* minimum, double* maximum, int32_t* color,
                             std::string* colorName) const;
    virtual void addInterval(std::string varName, double minimum, double maximum, int32_t color,
                             std::string colorName);
    virtual void setInterval(int32_t index, const std::string* varName, const double* minimum, const double* maximum,
                             const int32_t* color, const std::string* colorName);
    virtual bool insertInterval(int32_t index, std::string varName, double minimum, double maximum, int32_t color,
                                const std::string* colorName);
    virtual int32_t searchColour(double value) const;
    // One value per schema field.
    virtual int32_t searchColour(const double* values) const;
    virtual int32_t searchColour(const std::vector<double>& values) const;
    virtual bool remove(int32_t index);
    virtual bool expand(int32_t index, int32_t count);

    std::string getTitle() const { return title; }
    void setTitle(std::string text) { title = std::move(text); }
    int32_t size() const { return static_cast<int32_t>(entries.size()); }
    KelSchema getSchema() const { return schema; }
    void setSchema(KelSchema newSchema) { schema = std::move(newSchema); }
    void setVisibleFormula(std::string formula, bool use);
    void getVisibleFormula(std::string* formula, bool* use) const;
    bool isUsingVisibleFormula() const { return useVisibleFormula; }
    bool isMultiVariable() const;
    std::string getSearchVariable() const;
    bool operator==(const IntervalTable& other) const;
    bool operator!=(const IntervalTable& other) const { return !(*this == other); }

    bool evaluateVisibleFormula(const std::vector<double>& values) const;
    // Sorts the entries by maximum and keeps the maxima for searchFastColor.
    void initFastSearch();
    // The colour as stored, through the maxima of initFastSearch; 0 when none.
    int32_t searchFastColor(double value) const;
    void sort(int32_t mode, bool flag);

    static void hsv_rgb(double hue, double saturation, double value, double* red, double* green, double* blue);
    static void rgb_hsv(double red, double green, double blue, double* hue, double* saturation, double* value);

    // Adds a new table row (largest idx + 1) under the group with one row per entry, all
    // or nothing; values are bound at full precision. False when a statement fails.
    bool save(SqlDatabase* db, int32_t groupId) const;
    // Replaces the entries by those stored for the table row idx.
    bool load(SqlDatabase* db, int32_t idx);

protected:
    int32_t searchBin(double value) const;
    int32_t searchBin(const double* values) const;
    int32_t searchBin(const std::vector<double>& values) const;

private:
    std::vector<double> fastSearchBounds;
    std::string title;
    std::vector<IntervalTableEntry> entries;
    KelSchema schema;
    std::string visibleFormula;
    bool useVisibleFormula = false;
};
