#include "objects/KelSchema.h"

#include "sql/LineParser.h"
#include "util/StringUtil.h"

#include <iostream>

namespace {

const KelSchema::field& defaultField()
{
    static const KelSchema::field record;
    return record;
}

// A long, a double or a 64-bit integer default keeps the numeric text size.
bool isNumericDefault(const KelValue& value)
{
    return value.isLong() || value.isDouble() || value.isLongLong();
}

} // namespace

KelSchema::KelSchema() = default;

KelSchema::KelSchema(const KelSchema& other)
    : KelObject(other),
      fields(other.fields),
      calculatedNames(other.calculatedNames),
      dataNames(other.dataNames),
      order(other.order),
      maxCalculationLevel(other.maxCalculationLevel)
{
}

KelSchema& KelSchema::operator=(const KelSchema& other)
{
    if (this == &other)
        return *this;
    KelObject::operator=(other);
    fields = other.fields;
    calculatedNames = other.calculatedNames;
    dataNames = other.dataNames;
    order = other.order;
    maxCalculationLevel = other.maxCalculationLevel;
    return *this;
}

KelSchema::~KelSchema()
{
    clear();
}

KelStream* KelSchema::createInstance() const
{
    return new KelSchema();
}

void KelSchema::clear()
{
    fields.clear();
    calculatedNames.clear();
    dataNames.clear();
    order.clear();
    maxCalculationLevel = -1;
}

int32_t KelSchema::size() const
{
    return static_cast<int32_t>(fields.size());
}

bool KelSchema::empty() const
{
    return fields.empty();
}

int32_t KelSchema::sizeWithoutCalculated() const
{
    int32_t count = 0;
    for (const field& f : fields)
        if (!f.isCalculated)
            ++count;
    return count;
}

// ---- Stream ------------------------------------------------------------------------

void KelSchema::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelSchema", read);
    KelObject::serialize(stream, read, sized);

    int32_t count = static_cast<int32_t>(fields.size());
    inout(stream, count, "size", read);

    auto layer1 = [&](field& f, const std::string& i) {
        inout(stream, f.caption, "caption_" + i, read);
        // The default value keeps its own serial mode inside the schema's stream.
        f.defaultValue.startChild(*this, "defaultValue_" + i, true);
        f.defaultValue.serialize(stream, read, sized);
        f.defaultValue.endChild();
        inout(stream, f.formula, "formula_" + i, read);
        inout(stream, f.isCalculated, "isCalculated_" + i, read);
        inout(stream, f.isModifiable, "isModifiable_" + i, read);
        inout(stream, f.isRemovable, "isRemovable_" + i, read);
        inout(stream, f.name, "name_" + i, read);
        inout(stream, f.missingValue, "missingValue_" + i, read);
        inout(stream, f.isPredefined, "isPredefined_" + i, read);
        inout(stream, f.isFraction, "isFraction_" + i, read);
    };

    if (read) {
        clear();
        // A damaged count cannot run the loop past what the stream holds.
        for (int32_t i = 0; i < count && !stream->fail(); ++i) {
            field f;
            layer1(f, std::to_string(i));
            f.lowerName = toLower(f.name);
            f.formulaNames = LineParser::getNameInside(f.formula);
            (f.isCalculated ? calculatedNames : dataNames).insert(f.lowerName);
            fields.push_back(std::move(f));
        }
    } else {
        for (size_t i = 0; i < fields.size(); ++i)
            layer1(fields[i], std::to_string(i));
    }

    bool finished = false;
    auto nextLayer = [&]() {
        if (!finished && isFinished(stream, read, sized, start, size))
            finished = true;
        return !finished;
    };

    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string n = std::to_string(i);
            field& f = fields[i];
            inout(stream, f.isCommodity, "isCommodity_" + n, read);
            inout(stream, f.unitPrice, "unitPrice_" + n, read);
            inout(stream, f.minPrice, "minPrice_" + n, read);
            inout(stream, f.maxPrice, "maxPrice_" + n, read);
            inout(stream, f.stepPrice, "stepPrice_" + n, read);
        }
    }
    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i)
            inout(stream, fields[i].nbDecimals, "nbDecimals_" + std::to_string(i), read);
    }
    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string n = std::to_string(i);
            inout(stream, fields[i].useCapping, "useCapping_" + n, read);
            inout(stream, fields[i].cappingLevel, "cappingLevel_" + n, read);
            inout(stream, fields[i].width, "width_" + n, read);
        }
    }
    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i)
            inout(stream, fields[i].isSimulated, "isSimulated_" + std::to_string(i), read);
    }
    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i)
            inout(stream, fields[i].groupName, "groupName_" + std::to_string(i), read);
    }
    bool estimableRead = false;
    if (nextLayer()) {
        estimableRead = true;
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string n = std::to_string(i);
            inout(stream, fields[i].description, "description_" + n, read);
            inout(stream, fields[i].show, "show_" + n, read);
            inout(stream, fields[i].isEstimable, "isEstimable_" + n, read);
        }
    }
    if (nextLayer()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string n = std::to_string(i);
            inout(stream, fields[i].textSize, "textSize_" + n, read);
            inout(stream, fields[i].isDate, "isDate_" + n, read);
            inout(stream, fields[i].isBlob, "isBlob_" + n, read);
        }
    }
    if (nextLayer()) {
        int32_t orderSize = static_cast<int32_t>(order.size());
        inout(stream, orderSize, "orderSize", read);
        if (read) {
            for (int32_t i = 0; i < orderSize && !stream->fail(); ++i) {
                int32_t entry = 0;
                inout(stream, entry, "Order", read);
                if (!stream->fail())
                    order.push_back(entry);
            }
        } else {
            for (int32_t& entry : order)
                inout(stream, entry, "Order", read);
        }
    }

    if (read && !estimableRead) {
        // Layouts older than the estimable flag: calculated fields and the first four
        // (the coordinates and keys of every table) are not estimable.
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i].isEstimable = !(fields[i].isCalculated || i < 4);
    }
    if (read)
        deriveCalculationLevels();

    XmlFooter(stream, "KelSchema", read);
    serializeEnd(stream, read, sized, start, size);
}

// ---- Adding, replacing, deleting -----------------------------------------------------

KelSchema::field KelSchema::makeField(const std::string& name, const KelValue& defaultValue, bool isModifiable,
                                      bool isRemovable, bool isCalculated, const std::string& formula,
                                      double missingValue, int32_t nbDecimals, int32_t width, bool useCapping,
                                      double cappingLevel, int32_t textSize, bool isDate)
{
    field f;
    f.name = name;
    f.caption = name;
    f.defaultValue = defaultValue;
    f.isModifiable = isModifiable;
    f.isRemovable = isRemovable;
    f.isCalculated = isCalculated;
    f.formula = formula;
    f.missingValue = missingValue;
    f.nbDecimals = nbDecimals;
    f.width = width;
    f.useCapping = useCapping;
    f.cappingLevel = cappingLevel;
    f.textSize = isNumericDefault(defaultValue) ? 30 : textSize;
    f.isDate = isDate;
    f.isEstimable = !isCalculated;
    return f;
}

void KelSchema::pushField(field record)
{
    record.lowerName = toLower(record.name);
    record.formulaNames = LineParser::getNameInside(record.formula);
    (record.isCalculated ? calculatedNames : dataNames).insert(record.lowerName);
    fields.push_back(std::move(record));
    deriveCalculationLevels();
}

bool KelSchema::addChecked(field record)
{
    if (exist(record.name) || !isValidName(record.name))
        return false;
    pushField(std::move(record));
    return true;
}

bool KelSchema::addField(const std::string& name, const KelValue& defaultValue, bool isModifiable,
                         bool isRemovable, bool isCalculated, const std::string& formula, double missingValue,
                         int32_t nbDecimals, int32_t width, bool useCapping, double cappingLevel,
                         int32_t textSize, bool isDate)
{
    return addChecked(makeField(name, defaultValue, isModifiable, isRemovable, isCalculated, formula,
                                missingValue, nbDecimals, width, useCapping, cappingLevel, textSize, isDate));
}

bool KelSchema::addField(const std::string& name, bool defaultValue, bool isModifiable, bool isRemovable,
                         bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                         int32_t width)
{
    return addField(name, KelValue(defaultValue), isModifiable, isRemovable, isCalculated, formula, missingValue,
                    nbDecimals, width, false, 1.0, 255, false);
}

bool KelSchema::addField(const std::string& name, int32_t defaultValue, bool isModifiable, bool isRemovable,
                         bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                         int32_t width)
{
    return addField(name, KelValue(defaultValue), isModifiable, isRemovable, isCalculated, formula, missingValue,
                    nbDecimals, width, false, 1.0, 255, false);
}

bool KelSchema::addField(const std::string& name, long long defaultValue, bool isModifiable, bool isRemovable,
                         bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                         int32_t width)
{
    return addField(name, KelValue(defaultValue), isModifiable, isRemovable, isCalculated, formula, missingValue,
                    nbDecimals, width, false, 1.0, 255, false);
}

bool KelSchema::addField(const std::string& name, double defaultValue, bool isModifiable, bool isRemovable,
                         bool isCalculated, const std::string& formula, double missingValue, int32_t nbDecimals,
                         int32_t width, bool useCapping, double cappingLevel)
{
    return addField(name, KelValue(defaultValue), isModifiable, isRemovable, isCalculated, formula, missingValue,
                    nbDecimals, width, useCapping, cappingLevel, 30, false);
}

bool KelSchema::addField(const std::string& name, const std::string& defaultValue, bool isModifiable,
                         bool isRemovable, bool isCalculated, const std::string& formula, double missingValue,
                         int32_t nbDecimals, int32_t width, int32_t textSize, bool isDate)
{
    return addField(name, KelValue(defaultValue), isModifiable, isRemovable, isCalculated, formula, missingValue,
                    nbDecimals, width, false, 1.0, textSize, isDate);
}

bool KelSchema::addField(const field& record)
{
    return addChecked(record);
}

bool KelSchema::forceAddField(const field& record)
{
    if (exist(record.name))
        return false;
    pushField(record);
    return true;
}

bool KelSchema::addBlobField(const std::string& name, bool /*isModifiable*/, bool /*isRemovable*/)
{
    if (exist(name))
        return false;
    field f;
    f.name = name;
    f.caption = name;
    f.defaultValue = KelValue(std::string());
    f.isBlob = true;
    pushField(std::move(f));
    return true;
}

void KelSchema::addPredefinedField(const std::string& name, double defaultValue, double missingValue,
                                   bool isCalculated)
{
    field f;
    f.name = name;
    f.caption = name;
    f.defaultValue = KelValue(defaultValue);
    f.missingValue = missingValue;
    f.isModifiable = false;
    f.isRemovable = true;
    f.isCalculated = isCalculated;
    f.isPredefined = true;
    addChecked(std::move(f));
}

void KelSchema::addFractionField(const std::string& name, const std::string& caption, double defaultValue,
                                 double missingValue)
{
    field f;
    f.name = name;
    f.caption = caption;
    f.defaultValue = KelValue(defaultValue);
    f.missingValue = missingValue;
    f.isModifiable = false;
    f.isRemovable = true;
    f.isFraction = true;
    addChecked(std::move(f));
}

KelSchema& KelSchema::operator+=(const KelSchema& other)
{
    if (this == &other)
        return *this;
    for (const field& f : other.fields)
        if (!exist(f.name))
            addField(f);
    return *this;
}

void KelSchema::setField(int32_t index, const field& record)
{
    field* target = fieldAt(index);
    if (!target)
        return;
    field replacement = record;
    replacement.lowerName = toLower(replacement.name);
    calculatedNames.erase(target->lowerName);
    dataNames.erase(target->lowerName);
    replacement.formulaNames = LineParser::getNameInside(replacement.formula);
    *target = std::move(replacement);
    (target->isCalculated ? calculatedNames : dataNames).insert(target->lowerName);
    deriveCalculationLevels();
}

void KelSchema::deleteElement(int32_t index)
{
    if (validIndex(index)) {
        calculatedNames.erase(fields[index].lowerName);
        dataNames.erase(fields[index].lowerName);
        fields.erase(fields.begin() + index);
    }
    deriveCalculationLevels();
}

void KelSchema::deriveCalculationLevels()
{
    maxCalculationLevel = -1;
    for (field& f : fields) {
        f.calculationLevel = -1;
        f.calculatedDependencies.clear();
        for (const std::string& n : f.formulaNames)
            if (calculatedNames.count(n))
                f.calculatedDependencies.insert(n);
    }
    std::set<std::string> available = dataNames;
    for (int32_t pass = 0;; ++pass) {
        std::set<std::string> found;
        for (field& f : fields) {
            if (!f.isCalculated || f.calculationLevel != -1)
                continue;
            bool ready = true;
            for (const std::string& n : f.calculatedDependencies)
                if (!available.count(n)) {
                    ready = false;
                    break;
                }
            if (ready) {
                f.calculationLevel = pass;
                maxCalculationLevel = pass;
                found.insert(f.lowerName);
            }
        }
        if (found.empty())
            break;
        available.insert(found.begin(), found.end());
    }
}

// ---- Lookups -------------------------------------------------------------------------

bool KelSchema::validIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < fields.size();
}

const KelSchema::field& KelSchema::at(int32_t index) const
{
    return validIndex(index) ? fields[index] : defaultField();
}

KelSchema::field* KelSchema::fieldAt(int32_t index)
{
    return validIndex(index) ? &fields[index] : nullptr;
}

bool KelSchema::exist(const std::string& name) const
{
    return getIndex(name, false) >= 0;
}

int32_t KelSchema::getIndex(const std::string& name, bool exact) const
{
    const std::string lower = exact ? std::string() : toLower(name);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (exact ? fields[i].name == name : toLower(fields[i].name) == lower)
            return static_cast<int32_t>(i);
    }
    return -1;
}

namespace {

template <class Match>
int32_t lastIndex(const std::vector<KelSchema::field>& fields, bool dataOnly, Match match)
{
    int32_t found = -1;
    int32_t dataPosition = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (match(fields[i]))
            found = dataOnly ? dataPosition : static_cast<int32_t>(i);
        if (!fields[i].isCalculated)
            ++dataPosition;
    }
    return found;
}

} // namespace

int32_t KelSchema::getIndexByName(const std::string& name, bool dataOnly) const
{
    return lastIndex(fields, dataOnly, [&](const field& f) { return f.name == name; });
}

int32_t KelSchema::getIndexByCaption(const std::string& caption, bool dataOnly) const
{
    return lastIndex(fields, dataOnly, [&](const field& f) { return f.caption == caption; });
}

std::vector<int32_t> KelSchema::getIndexesByNames(const std::vector<std::string>& names, bool dataOnly) const
{
    std::vector<int32_t> indexes;
    indexes.reserve(names.size());
    for (const std::string& n : names)
        indexes.push_back(getIndexByName(n, dataOnly));
    return indexes;
}

std::vector<int32_t> KelSchema::getIndexesByCaptions(const std::vector<std::string>& captions,
                                                     bool dataOnly) const
{
    std::vector<int32_t> indexes;
    indexes.reserve(captions.size());
    for (const std::string& c : captions)
        indexes.push_back(getIndexByCaption(c, dataOnly));
    return indexes;
}

double KelSchema::getMissingValue(const std::string& name) const
{
    return at(getIndex(name, true)).missingValue;
}

// ---- Lists ---------------------------------------------------------------------------

void KelSchema::getNames(std::vector<std::string>* names, int32_t kind) const
{
    names->clear();
    for (const field& f : fields) {
        bool listed = false;
        switch (kind) {
        case 0: listed = true; break;
        case 1: listed = f.isCalculated; break;
        case 2: listed = !f.isCalculated; break;
        case 3: listed = f.isPredefined; break;
        case 4: listed = !f.isPredefined; break;
        case 5: listed = !f.isPredefined && !f.isCalculated; break;
        default: break;
        }
        if (listed)
            names->push_back(f.name);
    }
}

std::vector<KelSchema::field> KelSchema::getFields() const
{
    return fields;
}

KelSchema::field KelSchema::getField(int32_t index) const
{
    return at(index);
}

std::vector<double> KelSchema::getMissingValues() const
{
    std::vector<double> values;
    values.reserve(fields.size());
    for (const field& f : fields)
        values.push_back(f.missingValue);
    return values;
}

void KelSchema::getDefaultValues(std::vector<KelValue>* values) const
{
    for (const field& f : fields)
        values->push_back(f.defaultValue);
}

std::vector<std::string> KelSchema::getAllDistinctGroup() const
{
    std::vector<std::string> groups;
    std::set<std::string> seen;
    for (const field& f : fields)
        if (!f.groupName.empty() && seen.insert(f.groupName).second)
            groups.push_back(f.groupName);
    return groups;
}

std::vector<bool> KelSchema::getShow() const
{
    std::vector<bool> flags;
    flags.reserve(fields.size());
    for (const field& f : fields)
        flags.push_back(f.show);
    return flags;
}

void KelSchema::setShow(const std::vector<bool>& flags)
{
    if (fields.empty() || flags.size() != fields.size())
        return;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].show = flags[i];
}

// ---- Attributes by index -----------------------------------------------------------

std::string KelSchema::getName(int32_t index) const { return at(index).name; }
void KelSchema::setName(int32_t index, const std::string& name) { if (field* f = fieldAt(index)) f->name = name; }
std::string KelSchema::getCaption(int32_t index) const { return at(index).caption; }
void KelSchema::setCaption(int32_t index, const std::string& caption) { if (field* f = fieldAt(index)) f->caption = caption; }
KelValue KelSchema::getDefaultValue(int32_t index) const { return at(index).defaultValue; }
void KelSchema::setDefaultValue(int32_t index, const KelValue& value) { if (field* f = fieldAt(index)) f->defaultValue = value; }
double KelSchema::getMissingValue(int32_t index) const { return at(index).missingValue; }
void KelSchema::setMissingValue(int32_t index, double value) { if (field* f = fieldAt(index)) f->missingValue = value; }
std::string KelSchema::getFormula(int32_t index) const { return at(index).formula; }
void KelSchema::setFormula(int32_t index, const std::string& formula) { if (field* f = fieldAt(index)) f->formula = formula; }
bool KelSchema::getIsCalculated(int32_t index) const { return at(index).isCalculated; }

void KelSchema::setIsCalculated(int32_t index, bool calculated)
{
    if (field* f = fieldAt(index)) {
        f->isCalculated = calculated;
        f->isEstimable = false;
    }
}

bool KelSchema::getIsModifiable(int32_t index) const { return at(index).isModifiable; }
void KelSchema::setIsModififiable(int32_t index, bool modifiable) { if (field* f = fieldAt(index)) f->isModifiable = modifiable; }
bool KelSchema::getIsRemovable(int32_t index) const { return at(index).isRemovable; }
void KelSchema::setIsRemovable(int32_t index, bool removable) { if (field* f = fieldAt(index)) f->isRemovable = removable; }
bool KelSchema::useCapping(int32_t index) const { return at(index).useCapping; }
double KelSchema::getCappingLevel(int32_t index) const { return at(index).cappingLevel; }

void KelSchema::setCapping(int32_t index, bool use, double level)
{
    if (field* f = fieldAt(index)) {
        f->useCapping = use;
        f->cappingLevel = level;
    }
}

int32_t KelSchema::getNbDecimals(int32_t index) const { return at(index).nbDecimals; }
void KelSchema::setNbDecimals(int32_t index, int32_t decimals) { if (field* f = fieldAt(index)) f->nbDecimals = decimals; }
int32_t KelSchema::getWidth(int32_t index) const { return at(index).width; }
int32_t KelSchema::getTextSize(int32_t index) const { return validIndex(index) ? fields[index].textSize : 30; }
void KelSchema::setTextSize(int32_t index, int32_t size) { if (field* f = fieldAt(index)) f->textSize = size; }
std::string KelSchema::getDescription(int32_t index) const { return validIndex(index) ? fields[index].description : std::string(); }
void KelSchema::setDescription(int32_t index, const std::string& description) { if (field* f = fieldAt(index)) f->description = description; }
bool KelSchema::isShow(int32_t index) const { return validIndex(index) ? fields[index].show : true; }
void KelSchema::setShow(int32_t index, bool show) { if (field* f = fieldAt(index)) f->show = show; }
bool KelSchema::isBlob(int32_t index) const { return validIndex(index) ? fields[index].isBlob : false; }
void KelSchema::setBlob(int32_t index, bool blob) { if (field* f = fieldAt(index)) f->isBlob = blob; }
bool KelSchema::isEstimable(int32_t index) const { return validIndex(index) ? fields[index].isEstimable : true; }
void KelSchema::setIsEstimable(int32_t index, bool estimable) { if (field* f = fieldAt(index)) f->isEstimable = estimable; }
bool KelSchema::getIsPredefined(int32_t index) const { return at(index).isPredefined; }
void KelSchema::setPredefined(int32_t index, bool predefined) { if (field* f = fieldAt(index)) f->isPredefined = predefined; }
bool KelSchema::getIsFractionField(int32_t index) const { return at(index).isFraction; }
bool KelSchema::isSimulated(int32_t index) const { return at(index).isSimulated; }
void KelSchema::setSimulated(int32_t index, bool simulated) { if (field* f = fieldAt(index)) f->isSimulated = simulated; }
std::string KelSchema::getGroup(int32_t index) const { return at(index).groupName; }
void KelSchema::setGroup(int32_t index, const std::string& group) { if (field* f = fieldAt(index)) f->groupName = group; }

bool KelSchema::getCommodity(int32_t index, double* unitPrice, double* minPrice, double* maxPrice,
                             double* stepPrice) const
{
    const field& f = at(index);
    if (unitPrice)
        *unitPrice = f.unitPrice;
    if (minPrice)
        *minPrice = f.minPrice;
    if (maxPrice)
        *maxPrice = f.maxPrice;
    if (stepPrice)
        *stepPrice = f.stepPrice;
    return f.isCommodity;
}

void KelSchema::setCommodity(int32_t index, bool commodity, double unitPrice, double minPrice, double maxPrice,
                             double stepPrice)
{
    if (field* f = fieldAt(index)) {
        f->isCommodity = commodity;
        f->unitPrice = unitPrice;
        f->minPrice = minPrice;
        f->maxPrice = maxPrice;
        f->stepPrice = stepPrice;
    }
}

// ---- Display order -------------------------------------------------------------------

std::vector<int32_t> KelSchema::getOrder()
{
    for (auto i = static_cast<int32_t>(order.size()); i < size(); ++i)
        order.push_back(i);
    getOrderedName();
    return order;
}

std::vector<int32_t> KelSchema::setOrder(const std::vector<int32_t>& newOrder)
{
    order = newOrder;
    getOrderedName();
    return order;
}

std::vector<std::string> KelSchema::getOrderedName()
{
    if (order.size() == fields.size()) {
        std::vector<std::string> names;
        std::set<std::string> seen;
        bool valid = true;
        for (int32_t index : order) {
            const std::string name = validIndex(index) ? fields[index].name : std::string();
            if (name.empty() || !seen.insert(name).second) {
                valid = false;
                break;
            }
            names.push_back(name);
        }
        if (valid)
            return names;
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int32_t>(i);
    }
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const field& f : fields)
        names.push_back(f.name);
    return names;
}

std::vector<std::string> KelSchema::getDisplayCaption() const
{
    std::vector<std::string> captions;
    for (int32_t index : order)
        if (validIndex(index) && fields[index].show)
            captions.push_back(fields[index].caption);
    return captions;
}

std::vector<int32_t> KelSchema::getDisplayDecimals() const
{
    std::vector<int32_t> decimals;
    for (int32_t index : order)
        if (validIndex(index) && fields[index].show)
            decimals.push_back(fields[index].nbDecimals);
    return decimals;
}

std::vector<bool> KelSchema::getDisplayCalculated() const
{
    std::vector<bool> calculated;
    for (int32_t index : order)
        if (validIndex(index) && fields[index].show)
            calculated.push_back(fields[index].isCalculated);
    return calculated;
}

std::vector<double> KelSchema::getDisplayValues(const std::vector<double>& values) const
{
    std::vector<double> shown;
    for (int32_t index : order)
        if (validIndex(index) && fields[index].show && static_cast<size_t>(index) < values.size())
            shown.push_back(values[index]);
    return shown;
}

// ---- Schemas from schemas --------------------------------------------------------

KelSchema KelSchema::getCommonSchema(std::vector<KelSchema> schemas)
{
    KelSchema common;
    if (schemas.empty())
        return common;
    for (const field& f : schemas.front().fields) {
        bool everywhere = true;
        for (size_t s = 1; s < schemas.size() && everywhere; ++s)
            everywhere = schemas[s].getIndex(f.name, true) >= 0;
        if (everywhere)
            common.addField(f);
    }
    return common;
}

KelSchema KelSchema::getCommonSchema(KelSchema other) const
{
    return getCommonSchema(std::vector<KelSchema>{*this, std::move(other)});
}

KelSchema KelSchema::getDifferenceSchema(KelSchema first, KelSchema second)
{
    KelSchema difference;
    for (const field& f : first.fields)
        if (second.getIndex(f.name, true) < 0)
            difference.addField(f);
    return difference;
}

// ---- Name rules ----------------------------------------------------------------------

bool KelSchema::isValidName(const std::string& name)
{
    return LineParser::isValidName(name);
}

std::string KelSchema::normalizeName(const std::string& name)
{
    return LineParser::normalizeName(name);
}

bool KelSchema::validateName(const std::string& name, std::string* message) const
{
    if (exist(name))
        *message = "Name \"" + name + "\" already exists.";
    if (!isValidName(name))
        *message = "Name \"" + name + "\" is not valid, use  \"" + normalizeName(name) + "\" instead.";
    return message->empty();
}
