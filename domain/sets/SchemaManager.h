#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <string>
#include <vector>

class KelGISData;

// The project's variable catalogue: the user variables of the assay table of the GIS
// data set (every field behind the four fixed ones), with a display order and a show
// flag per variable and the density settings. The assay table is looked up afresh by
// every operation; the QAQC tables follow the catalogue's input variables.
class SchemaManager {
public:
    SchemaManager() = default;

    static SchemaManager& getMaster();

    KelSchema getKelSchema(bool withComputed, bool withFixed);
    KelSchema getKelSchemaForSearchColor();
    KelSchema getSchema();
    void updateSchema();
    void setSchemaFromKelSchema(KelSchema schema);
    void updateSchemaQAQC();
    void updateVariableOrder();
    bool rename(std::string oldName, std::string newName);
    bool addVariable(std::string label, std::string formula, double missing, int type, bool useCapping,
                     double cappingLevel, std::string caption, double defaultValue, int32_t decimals, int32_t width);
    static bool isValidLabel(const std::string& label);
    static std::string normalizeLabel(std::string label);
    void clear();
    int32_t size();

    std::string getLabel(int32_t i);
    std::string getCaption(int32_t i);
    std::string getFormula(int32_t i);
    std::string getDescription(int32_t i);
    bool isComputed(int32_t i);
    int32_t getType(int32_t i);
    double getDefault(int32_t i);
    double getMissing(int32_t i);
    int32_t getDecimal(int32_t i);
    int32_t getWidth(int32_t i);
    bool useCapping(int32_t i);
    double getCappingLevel(int32_t i);
    std::vector<double> getMissings();
    void setCapping(int32_t i, bool use, double level);

    int32_t getDensiteIndex() const { return m_densiteIndex; }
    void setDensiteIndex(int32_t i) { m_densiteIndex = i; }
    double getDensity() const { return m_density; }
    void setDensity(double d) { m_density = d; }
    double getMissingDensity() const { return m_missingDensity; }
    void setMissingDensity(double d) { m_missingDensity = d; }

    int32_t getVarIndexByName(const std::string& name);
    int32_t getVarIndexByCaption(const std::string& caption);
    std::vector<int32_t> getOrder() const { return m_variableOrder; }
    int32_t getOrder(int32_t k) const;
    void setOrder(std::vector<int32_t> order);
    std::vector<bool> getShow();
    bool getShow(int32_t i) const;
    void setShow(std::vector<bool> flags) { m_variableShow = std::move(flags); }

private:
    // The assay table (type 1) or another table of the GIS data set master by data type.
    static KelGISData* findTable(int32_t dataType);
    bool labelExist(const std::string& label);
    static bool isValidChar(char c);
    static bool nameIsInFormula(const std::string& name, const std::string& formula);
    // The cached catalogue field i, refreshing the cache when i lies beyond it.
    KelSchema::field cachedField(int32_t i);

    int32_t m_densiteIndex = -1;
    double m_density = 2.7;
    double m_missingDensity = 2.7;
    std::vector<int32_t> m_variableOrder;
    std::vector<bool> m_variableShow;
    KelSchema m_schemaCache;
};
