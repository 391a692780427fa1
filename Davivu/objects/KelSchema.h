#pragma once
#include "objects/KelObject.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// The ordered list of fields that describes the columns of a table, a set or a block
// model: names, captions, default and missing values, formulas of calculated fields,
// and the presentation attributes the editors read.
//
// Names are unique in a schema without regard to ASCII letter case. Each change of
// the field list re-derives the calculation levels: the order in which calculated
// fields are evaluated (0 for those that use no calculated field, one more than the
// highest level among those they use otherwise; -1 for fields in or behind a cycle,
// which are never evaluated).
//
// Accessors by index require a valid index except where marked "guarded"; outside
// the range the other getters give the attribute of a default field and the other
// setters do nothing.
class KelSchema : public KelObject {
public:
    struct field {
        std::string name;
        std::string lowerName;  // derived: ASCII lower case of name
        std::string caption;
        KelValue defaultValue{-1.0};  // its type is the field's data type
        double missingValue = -1.0;
        std::string formula;
        bool isCalculated = false;
        std::set<std::string> formulaNames;            // derived: identifiers of formula
        std::set<std::string> calculatedDependencies;  // derived: those naming calculated fields
        int32_t calculationLevel = -1;                 // derived
        bool isModifiable = false;
        bool isRemovable = false;
        bool useCapping = false;
        double cappingLevel = 1.0;
        std::string description;
        bool show = true;
        int32_t textSize = 30;
        bool isDate = false;
        bool isBlob = false;
        bool isPredefined = false;
        bool isFraction = false;
        bool isCommodity = false;
        double unitPrice = -1.0;
        double minPrice = -1.0;
        double maxPrice = -1.0;
        double stepPrice = -1.0;
        int32_t nbDecimals = 2;
        int32_t width = 6;
        bool isSimulated = false;
        bool isEstimable = true;
        std::string groupName;
    };

    KelSchema();
    KelSchema(const KelSchema& other);
    KelSchema& operator=(const KelSchema& other);
    ~KelSchema() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Layer 1 (captions, defaults, formulas, flags, names, missing values) is always
    // read; each later layer only while the block holds it.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    void clear();
    int32_t size() const;
    bool empty() const;
    int32_t sizeWithoutCalculated() const;

    // ---- Adding fields: false (nothing added) for an existing or invalid name -----------
    bool addField(const std::string& name, const KelValue& defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width, bool useCapping, double cappingLevel, int32_t textSize, bool isDate);
    bool addField(const std::string& name, bool defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width);
    bool addField(const std::string& name, int32_t defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width);
    bool addField(const std::string& name, long long defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width);
    bool addField(const std::string& name, double defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width, bool useCapping, double cappingLevel);
    bool addField(const std::string& name, const std::string& defaultValue, bool isModifiable,
                  bool isRemovable, bool isCalculated, const std::string& formula, double missingValue,
                  int32_t nbDecimals, int32_t width, int32_t textSize, bool isDate);
    // A text default given as a literal is a text, not a boolean.
    bool addField(const std::string& name, const char* defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width, int32_t textSize, bool isDate)
    {
        return addField(name, std::string(defaultValue ? defaultValue : ""), isModifiable, isRemovable,
                        isCalculated, formula, missingValue, nbDecimals, width, textSize, isDate);
    }
    bool addField(const std::string& name, const char* defaultValue, bool isModifiable, bool isRemovable,
                  bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                  int32_t width) = delete;
    bool addField(const field& record);
    // Refuses an existing name only: the record may carry an invalid name.
    bool forceAddField(const field& record);
    // The two flags have no effect on the field.
    bool addBlobField(const std::string& name, bool isModifiable, bool isRemovable);
    void addPredefinedField(const std::string& name, double defaultValue, double missingValue,
                            bool isCalculated);
    void addFractionField(const std::string& name, const std::string& caption, double defaultValue,
                          double missingValue);
    // Appends the other schema's fields whose names this one lacks.
    KelSchema& operator+=(const KelSchema& other);

    // ---- Replacing and deleting ------------------------------------------------------
    // No name check: the caller answers for uniqueness and validity.
    void setField(int32_t index, const field& record);
    // The display order is left as it is.
    void deleteElement(int32_t index);

    // ---- Lookups ---------------------------------------------------------------------
    bool exist(const std::string& name) const;
    // The first field of that name (exactly, or without regard to case); -1 when none.
    int32_t getIndex(const std::string& name, bool exact) const;
    // The last field of that exact name or caption; with dataOnly the position among
    // the fields that are not calculated. -1 when none.
    int32_t getIndexByName(const std::string& name, bool dataOnly) const;
    int32_t getIndexByCaption(const std::string& caption, bool dataOnly) const;
    std::vector<int32_t> getIndexesByNames(const std::vector<std::string>& names, bool dataOnly) const;
    std::vector<int32_t> getIndexesByCaptions(const std::vector<std::string>& captions, bool dataOnly) const;
    // The missing value of the field of that exact name; -1.0 when there is none.
    double getMissingValue(const std::string& name) const;

    // ---- Lists -----------------------------------------------------------------------
    // kind: 0 all, 1 calculated, 2 not calculated, 3 predefined, 4 not predefined,
    // 5 neither predefined nor calculated; any other kind lists none.
    void getNames(std::vector<std::string>* names, int32_t kind) const;
    std::vector<field> getFields() const;
    field getField(int32_t index) const;
    std::vector<double> getMissingValues() const;
    // Appends, without clearing the vector.
    void getDefaultValues(std::vector<KelValue>* values) const;
    std::vector<std::string> getAllDistinctGroup() const;
    std::vector<bool> getShow() const;
    // Copies the flags only when there is one per field (and at least one field).
    void setShow(const std::vector<bool>& flags);

    // ---- Attributes by index ---------------------------------------------------------
    using KelObject::getName;  // the schema's own name
    using KelObject::setName;
    std::string getName(int32_t index) const;  // guarded: ""
    void setName(int32_t index, const std::string& name);
    std::string getCaption(int32_t index) const;
    void setCaption(int32_t index, const std::string& caption);
    KelValue getDefaultValue(int32_t index) const;
    void setDefaultValue(int32_t index, const KelValue& value);
    double getMissingValue(int32_t index) const;
    void setMissingValue(int32_t index, double value);
    std::string getFormula(int32_t index) const;
    void setFormula(int32_t index, const std::string& formula);
    bool getIsCalculated(int32_t index) const;
    // Also makes the field not estimable, whatever the flag.
    void setIsCalculated(int32_t index, bool calculated);
    bool getIsModifiable(int32_t index) const;
    void setIsModififiable(int32_t index, bool modifiable);
    bool getIsRemovable(int32_t index) const;
    void setIsRemovable(int32_t index, bool removable);
    bool useCapping(int32_t index) const;
    double getCappingLevel(int32_t index) const;
    void setCapping(int32_t index, bool use, double level);
    int32_t getNbDecimals(int32_t index) const;
    void setNbDecimals(int32_t index, int32_t decimals);
    int32_t getWidth(int32_t index) const;
    int32_t getTextSize(int32_t index) const;  // guarded: 30
    void setTextSize(int32_t index, int32_t size);  // guarded
    std::string getDescription(int32_t index) const;  // guarded: ""
    void setDescription(int32_t index, const std::string& description);  // guarded
    bool isShow(int32_t index) const;  // guarded: true
    void setShow(int32_t index, bool show);  // guarded
    bool isBlob(int32_t index) const;  // guarded: false
    void setBlob(int32_t index, bool blob);  // guarded
    bool isEstimable(int32_t index) const;  // guarded: true
    void setIsEstimable(int32_t index, bool estimable);  // guarded
    bool getIsPredefined(int32_t index) const;
    void setPredefined(int32_t index, bool predefined);  // guarded
    bool getIsFractionField(int32_t index) const;
    bool isSimulated(int32_t index) const;
    void setSimulated(int32_t index, bool simulated);
    std::string getGroup(int32_t index) const;
    void setGroup(int32_t index, const std::string& group);
    // isCommodity; each price is written through its pointer when that is not null.
    bool getCommodity(int32_t index, double* unitPrice, double* minPrice, double* maxPrice,
                      double* stepPrice) const;
    void setCommodity(int32_t index, bool commodity, double unitPrice, double minPrice, double maxPrice,
                      double stepPrice);

    // ---- Display order ---------------------------------------------------------------
    // Completes the order up to the field count, validates it and returns it.
    std::vector<int32_t> getOrder();
    std::vector<int32_t> setOrder(const std::vector<int32_t>& order);
    // Validates the order (an order with a bad or repeated index is reset to 0..n-1)
    // and gives the names in display order, or in schema order when the order's
    // length differs from the field count.
    std::vector<std::string> getOrderedName();
    // Along the order as it stands, for each index of a shown field; an index that
    // names no field is passed over.
    std::vector<std::string> getDisplayCaption() const;
    std::vector<int32_t> getDisplayDecimals() const;
    std::vector<bool> getDisplayCalculated() const;
    std::vector<double> getDisplayValues(const std::vector<double>& values) const;

    // ---- Schemas from schemas --------------------------------------------------------
    // The fields of the first schema whose exact names every other schema has.
    static KelSchema getCommonSchema(std::vector<KelSchema> schemas);
    KelSchema getCommonSchema(KelSchema other) const;
    // The fields of the first schema whose exact names the second lacks.
    static KelSchema getDifferenceSchema(KelSchema first, KelSchema second);

    // ---- Name rules ------------------------------------------------------------------
    // ASCII letters, digits and "_", beginning with a letter or "_".
    static bool isValidName(const std::string& name);
    // The nearest valid name of the same length and letter case.
    static std::string normalizeName(const std::string& name);
    // Checks a new name against this schema; the message tells why it is refused.
    bool validateName(const std::string& name, std::string* message) const;

    // ---- Computed fields -------------------------------------------------------------
    // All values of one row, calculated fields evaluated by level. values is indexed
    // by field (entries at calculated positions are ignored; a short row gives the
    // missing values of the fields beyond it). errors gets one line per evaluated
    // field: a line break and the field's error text, empty when it evaluated.
    std::vector<double> compute(std::vector<double>& values, std::vector<std::string>* extraNames,
                                std::vector<double>* extraValues, std::string* errors);
    // The value of a free formula over one row; errors holds the formula's own error.
    double compute(const std::string& formula, double missing, std::vector<double>& values,
                   std::vector<std::string>& extraNames, std::vector<double>& extraValues,
                   std::string* errors);
    // True when the formula evaluates over the numeric fields and the extra names;
    // otherwise the message gets the parser's error.
    bool validateFormula(const std::string& formula, std::string* message,
                         const std::vector<std::string>& extraNames) const;
    // A row of the source schema mapped onto this one by name; a field the source
    // lacks gets its missing value, or nothing with skipAbsent.
    std::vector<KelValue> convertValues(const KelSchema& source, const std::vector<KelValue>& values,
                                        bool skipAbsent) const;
    std::vector<double> convertValues(const KelSchema& source, const std::vector<double>& values,
                                      bool skipAbsent) const;
    // Rebuilds a full row in place from the stored values it holds (for removable data
    // fields) and the computed values (one per calculated field).
    void dataToComputed(std::vector<double>& computedValues, std::vector<double>* row) const;
    void dataToComputed(std::vector<double>& computedValues, std::vector<KelValue>* row) const;

private:
    // Derives lowerName and formulaNames, appends the field and re-derives the levels.
    void pushField(field record);
    void deriveCalculationLevels();
    bool validIndex(int32_t index) const;
    // Fields whose position lies outside the list read as a default field.
    const field& at(int32_t index) const;
    field* fieldAt(int32_t index);
    bool addChecked(field record);
    // Builds a field of the add operations: the record defaults, caption = name.
    static field makeField(const std::string& name, const KelValue& defaultValue, bool isModifiable,
                           bool isRemovable, bool isCalculated, const std::string& formula,
                           double missingValue, int32_t nbDecimals, int32_t width, bool useCapping,
                           double cappingLevel, int32_t textSize, bool isDate);

    std::vector<field> fields;
    std::set<std::string> calculatedNames;
    std::set<std::string> dataNames;
    std::vector<int32_t> order;
    int32_t maxCalculationLevel = -1;
};
