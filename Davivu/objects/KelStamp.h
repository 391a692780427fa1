#pragma once
#include <cstdint>
#include <set>
#include <string>

class KelStampListener;

// A parameter sheet: an ordered set of named, typed properties with labels, units
// and flags, named groups of sub-sheets, and presentation extras. Features declare
// their parameters on a stamp; objects read and write their fields through it.
//
// Every property is of one of four kinds: 0 integer (32-bit), 1 real (double),
// 2 boolean, 3 text; -1 stands for an unknown property. The int and long forms are
// distinct operations over one 32-bit store (long values beyond 32 bits are cut).
//
// The virtual operations keep a fixed order that every implementation keeps and
// extends after them. Implementations that override addProperty, setProperty,
// addOptionProperty or getHashCode bring the helpers below back into scope with
// a using-declaration.
class KelStamp {
public:
    // Property kinds.
    static constexpr int32_t kInteger = 0;
    static constexpr int32_t kReal = 1;
    static constexpr int32_t kBoolean = 2;
    static constexpr int32_t kText = 3;
    static constexpr int32_t kUnknown = -1;

    KelStamp() = default;
    KelStamp(const KelStamp&) = default;
    KelStamp& operator=(const KelStamp&) = default;

    // ---- Virtual operations, in slot order -------------------------------------------
    virtual ~KelStamp();
    virtual void clear() = 0;
    // Order-free hash: the seed plus one term per property of a known kind that is not
    // excluded, then FNV-1a of the sum's four bytes. Reals count to four decimals.
    virtual int32_t getHashCode(int32_t seed, const std::set<std::string>& excluded);
    virtual int32_t getHashCode(int32_t seed);
    virtual bool addProperty(const std::string& name, const std::string& label, bool value,
                             bool editable, int32_t displayCode, bool visible) = 0;
    virtual bool addProperty(const std::string& name, const std::string& label, float value,
                             const std::string& unit, bool editable, bool visible) = 0;
    virtual bool addProperty(const std::string& name, const std::string& label, double value,
                             const std::string& unit, bool editable, bool visible) = 0;
    virtual bool addProperty(const std::string& name, const std::string& label, int value,
                             const std::string& unit, bool editable, bool visible) = 0;
    virtual bool addProperty(const std::string& name, const std::string& label, long value,
                             const std::string& unit, bool editable, bool visible) = 0;
    // A file property; the filter is kept as the unit.
    virtual bool addProperty(const std::string& name, const std::string& label, const char* value,
                             const char* filter, bool fileVariant, bool editable, bool visible) = 0;
    // A text property; withButton gives it a button that calls its listener.
    virtual bool addProperty(const std::string& name, const std::string& label, const char* value,
                             bool editable, bool withButton, bool visible) = 0;
    virtual void addOption(const std::string& option) = 0;
    virtual bool addOptionProperty(const std::string& name, const std::string& label, long selected,
                                   bool editable, bool visible) = 0;
    virtual bool addOptionProperty(const std::string& name, const std::string& label, int selected,
                                   bool editable, bool visible) = 0;
    virtual int32_t getPropertiesCount() const = 0;
    virtual std::string getPropertyName(int32_t position) const = 0;
    virtual bool addGroup(const std::string& groupName);
    virtual int32_t createGroupElement(const std::string& groupName, const std::string& key);
    virtual int32_t getGroupsCount() const = 0;
    virtual std::string getGroupName(int32_t group) const = 0;
    virtual int32_t getGroupSize(int32_t group) const = 0;
    virtual std::string getGroupElementKey(const std::string& groupName, int32_t position) const = 0;
    // The element, owned by this stamp, or null.
    virtual KelStamp* getGroupElement(const std::string& groupName, const std::string& key) = 0;
    virtual bool setGroupElement(const std::string& groupName, const std::string& key,
                                 KelStamp& source) = 0;
    virtual int32_t getPropertyType(int32_t position) const = 0;
    virtual int32_t getPropertyTypeByName(const std::string& name) const = 0;
    // Typed getters: false, leaving the variable unchanged, for an unknown name.
    virtual bool getProperty(const std::string& name, bool* value) const = 0;
    virtual bool getProperty(const std::string& name, float* value) const = 0;
    virtual bool getProperty(const std::string& name, double* value) const = 0;
    virtual bool getProperty(const std::string& name, long* value) const = 0;
    virtual bool getProperty(const std::string& name, int* value) const = 0;
    virtual bool getProperty(const std::string& name, std::string* value) const = 0;
    // Typed setters: false for an unknown name; they never declare a property.
    virtual bool setProperty(const std::string& name, bool value) = 0;
    virtual bool setProperty(const std::string& name, float value) = 0;
    virtual bool setProperty(const std::string& name, double value) = 0;
    virtual bool setProperty(const std::string& name, long value) = 0;
    virtual bool setProperty(const std::string& name, int value) = 0;
    virtual bool setProperty(const std::string& name, const std::string& value) = 0;
    // The listener is not owned and must outlive the stamp's use of it.
    virtual bool addListener(const std::string& propertyName, KelStampListener* listener);
    virtual bool edit();
    virtual void setTitle(const std::string& title);
    virtual void addClass(const std::string& className);
    virtual void addCategory(const std::string& category);
    virtual bool append(KelStamp& other);
    virtual void resetIterators();
    virtual bool getNextClass(std::string* className);
    virtual bool getNextCategory(std::string* category);
    virtual bool getNextProperty(std::string* name, int32_t* position);
    virtual void addTranslation(int32_t language, const std::string& text, const std::string& translated);
    virtual void addErrorConstraint(const std::string& propertyName, const std::string& condition,
                                    const std::string& message);
    virtual void addWarningConstraint(const std::string& propertyName, const std::string& condition,
                                      const std::string& message);
    virtual void addEnableConstraint(const std::string& propertyName, const std::string& condition);
    virtual void addHint(const std::string& propertyName, const std::string& hint);
    virtual void addComputation(const std::string& propertyName, const std::string& formula);

    // ---- Helpers ---------------------------------------------------------------------
    // A unit or a text given as a literal goes to the numeric or text slot, not to the
    // boolean one (a pointer converts to bool before it converts to a string).
    bool addProperty(const std::string& name, const std::string& label, int value, const char* unit,
                     bool editable, bool visible)
    {
        return addProperty(name, label, value, std::string(unit ? unit : ""), editable, visible);
    }
    bool addProperty(const std::string& name, const std::string& label, long value, const char* unit,
                     bool editable, bool visible)
    {
        return addProperty(name, label, value, std::string(unit ? unit : ""), editable, visible);
    }
    bool addProperty(const std::string& name, const std::string& label, float value, const char* unit,
                     bool editable, bool visible)
    {
        return addProperty(name, label, value, std::string(unit ? unit : ""), editable, visible);
    }
    bool addProperty(const std::string& name, const std::string& label, double value, const char* unit,
                     bool editable, bool visible)
    {
        return addProperty(name, label, value, std::string(unit ? unit : ""), editable, visible);
    }
    bool setProperty(const std::string& name, const char* value)
    {
        return setProperty(name, std::string(value ? value : ""));
    }

    // write true: the stamp takes the variable's value; false: the variable takes the
    // stamp's. The result is that of the setter or getter.
    bool inoutProperty(const std::string& name, std::string* variable, bool write);
    bool inoutProperty(const std::string& name, int* variable, bool write);
    bool inoutProperty(const std::string& name, long* variable, bool write);
    bool inoutProperty(const std::string& name, double* variable, bool write);
    bool inoutProperty(const std::string& name, float* variable, bool write);
    bool inoutProperty(const std::string& name, bool* variable, bool write);

    // Declare a property with the variable's value, then inoutProperty; the result is
    // that of inoutProperty. With write false a property that existed before gives
    // its value to the variable.
    bool addProperty(bool write, const std::string& name, const std::string& label,
                     std::string* variable, bool editable, bool withButton, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label,
                     std::string* variable, const std::string& filter, bool fileVariant,
                     bool editable, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label, long* variable,
                     const std::string& unit, bool editable, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label, int* variable,
                     const std::string& unit, bool editable, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label, double* variable,
                     const std::string& unit, bool editable, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label, float* variable,
                     const std::string& unit, bool editable, bool visible);
    bool addProperty(bool write, const std::string& name, const std::string& label, bool* variable,
                     bool editable, int32_t displayCode, bool visible);
    bool addOptionProperty(bool write, const std::string& name, const std::string& label, int* variable,
                           bool editable, bool visible);
    bool addOptionProperty(bool write, const std::string& name, const std::string& label, long* variable,
                           bool editable, bool visible);

    // Copies the values of this stamp's properties, but the excluded ones, into the
    // target's properties of the same names; nothing is declared on the target.
    void copyPropertiesTo(KelStamp& target, const std::set<std::string>& excluded) const;
    // Copies the property values and the group elements that the target has.
    void copyTo(KelStamp& target);

protected:
    static void copyPropertiesTo(const KelStamp& source, KelStamp& target,
                                 const std::set<std::string>& excluded);
};
