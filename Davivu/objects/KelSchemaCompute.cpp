#include "objects/KelSchema.h"

#include "sql/LineParser.h"
#include "util/Fnv1a.h"
#include "util/StringUtil.h"

#include <map>
#include <memory>

// Evaluation of calculated fields and free formulas over one row, formula checks and
// row conversions.

namespace {

// Extra names and computed results never count as missing.
constexpr double kNeverMissing = -1e-100;
constexpr long kCacheSize = 10000;  // compiled formulas per parser

bool equalsIgnoringCase(const std::string& lower, const std::string& name)
{
    if (lower.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// The parsers shared by every call of one kind, one per set of declared names (the
// most recent few). A call gets the parser that holds exactly the names it declares,
// so a formula naming a field of another schema fails as unknown instead of reading a
// value left over from an earlier call, while calls on schemas taken by turns keep
// their compiled formulas.
class SharedParsers {
public:
    // visit(f) calls f with every name the call declares, in order.
    template <class Visit>
    LineParser& forNames(const Visit& visit)
    {
        uint64_t hash = kel::kFnvOffsetBasis;
        size_t count = 0;
        visit([&](const std::string& name) {
            for (char c : name) {
                const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                hash = kel::fnv1a64(&lower, 1, hash);
            }
            hash = kel::fnv1a64("", 1, hash);  // a separator byte
            ++count;
        });
        for (size_t k = 0; k < m_entries.size(); ++k) {
            Entry& entry = m_entries[k];
            if (entry.hash != hash || entry.names.size() != count)
                continue;
            size_t i = 0;
            bool same = true;
            visit([&](const std::string& name) {
                same = same && equalsIgnoringCase(entry.names[i], name);
                ++i;
            });
            if (!same)
                continue;
            if (k != 0)
                std::swap(m_entries[0], m_entries[k]);
            return *m_entries[0].parser;
        }
        if (m_entries.size() == kParsersKept)
            m_entries.pop_back();
        Entry entry;
        entry.hash = hash;
        entry.parser = std::make_unique<LineParser>(kCacheSize);
        visit([&](const std::string& name) { entry.names.push_back(toLower(name)); });
        m_entries.insert(m_entries.begin(), std::move(entry));
        return *m_entries[0].parser;
    }

private:
    static constexpr size_t kParsersKept = 8;

    struct Entry {
        uint64_t hash = 0;
        std::vector<std::string> names;  // lower case
        std::unique_ptr<LineParser> parser;
    };
    std::vector<Entry> m_entries;  // most recently used first
};

SharedParsers& rowParser()
{
    static SharedParsers shared;
    return shared;
}

SharedParsers& formulaParser()
{
    static SharedParsers shared;
    return shared;
}

} // namespace

std::vector<double> KelSchema::compute(std::vector<double>& values, std::vector<std::string>* extraNames,
                                       std::vector<double>* extraValues, std::string* errors)
{
    for (const field& f : fields)
        if (f.isCalculated && f.calculationLevel == -1) {
            deriveCalculationLevels();
            break;
        }

    LineParser& parser = rowParser().forNames([&](const auto& declare) {
        for (const field& f : fields)
            if (!f.isCalculated || f.calculationLevel >= 0)
                declare(f.name);
        if (extraNames)
            for (const std::string& n : *extraNames)
                declare(n);
    });

    std::vector<double> result(fields.size(), 0.0);
    if (errors)
        errors->clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const field& f = fields[i];
        if (f.isCalculated)
            continue;
        const double value = i < values.size() ? values[i] : f.missingValue;
        parser.addVariable(f.name, value, f.missingValue, true);
        result[i] = value;
    }
    if (extraNames) {
        for (size_t k = 0; k < extraNames->size(); ++k) {
            const double value = extraValues && k < extraValues->size() ? (*extraValues)[k] : 0.0;
            parser.addVariable((*extraNames)[k], value, kNeverMissing, true);
        }
    }
    std::string error;
    for (int32_t level = 0; level <= maxCalculationLevel; ++level) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const field& f = fields[i];
            if (!f.isCalculated || f.calculationLevel != level)
                continue;
            result[i] = parser.computeEx(f.formula, &error, f.missingValue);
            parser.addVariable(f.name, result[i], kNeverMissing, true);
            if (errors)
                *errors += "\n" + error;
        }
    }
    return result;
}

double KelSchema::compute(const std::string& formula, double missing, std::vector<double>& values,
                          std::vector<std::string>& extraNames, std::vector<double>& extraValues,
                          std::string* errors)
{
    LineParser& parser = formulaParser().forNames([&](const auto& declare) {
        for (const field& f : fields)
            if (!f.isCalculated || f.calculationLevel >= 0)
                declare(f.name);
        for (const std::string& n : extraNames)
            declare(n);
    });

    std::string ignored;
    std::string& message = errors ? *errors : ignored;
    message.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const field& f = fields[i];
        if (f.isCalculated)
            continue;
        parser.addVariable(f.name, i < values.size() ? values[i] : f.missingValue, f.missingValue, true);
    }
    for (size_t k = 0; k < extraNames.size(); ++k)
        parser.addVariable(extraNames[k], k < extraValues.size() ? extraValues[k] : 0.0, kNeverMissing, true);
    std::string error;
    for (int32_t level = 0; level <= maxCalculationLevel; ++level) {
        for (const field& f : fields) {
            if (!f.isCalculated || f.calculationLevel != level)
                continue;
            const double value = parser.computeEx(f.formula, &error, f.missingValue);
            parser.addVariable(f.name, value, kNeverMissing, true);
            message += "\n" + error;
        }
    }
    return parser.computeEx(formula, &message, missing);
}

bool KelSchema::validateFormula(const std::string& formula, std::string* message,
                                const std::vector<std::string>& extraNames) const
{
    LineParser parser(kCacheSize);
    for (const field& f : fields) {
        const KelValue& d = f.defaultValue;
        if (!(d.isDouble() || d.isLong() || d.isBool()))
            continue;
        parser.addVariable(f.name, d.isBool() ? (d.getBool() ? 1.0 : 0.0) : d.getNumber(), kNeverMissing, false);
    }
    for (const std::string& n : extraNames)
        parser.addVariable(n, 0.0, kNeverMissing, false);
    std::string error;
    parser.computeEx(formula, &error, kNeverMissing);
    if (error.empty())
        return true;
    if (message)
        *message = error;
    return false;
}

std::vector<KelValue> KelSchema::convertValues(const KelSchema& source, const std::vector<KelValue>& values,
                                               bool skipAbsent) const
{
    std::map<std::string, size_t> sourceIndex;
    for (size_t i = 0; i < source.fields.size(); ++i)
        sourceIndex[toLower(source.fields[i].name)] = i;
    std::vector<KelValue> mapped;
    mapped.reserve(fields.size());
    for (const field& f : fields) {
        const auto it = sourceIndex.find(toLower(f.name));
        if (it != sourceIndex.end() && it->second < values.size())
            mapped.push_back(values[it->second]);
        else if (it == sourceIndex.end() && !skipAbsent)
            mapped.emplace_back(f.missingValue);
        else if (it != sourceIndex.end())
            mapped.emplace_back(f.missingValue);  // a source row shorter than its schema
    }
    return mapped;
}

std::vector<double> KelSchema::convertValues(const KelSchema& source, const std::vector<double>& values,
                                             bool skipAbsent) const
{
    std::vector<KelValue> wrapped;
    wrapped.reserve(values.size());
    for (double v : values)
        wrapped.emplace_back(v);
    std::vector<double> numbers;
    for (const KelValue& v : convertValues(source, wrapped, skipAbsent))
        numbers.push_back(v.getNumber());
    return numbers;
}

void KelSchema::dataToComputed(std::vector<double>& computedValues, std::vector<double>* row) const
{
    std::vector<double> stored;
    stored.swap(*row);
    size_t nextStored = 0, nextComputed = 0;
    for (const field& f : fields) {
        if (f.isCalculated) {
            if (nextComputed < computedValues.size())
                row->push_back(computedValues[nextComputed++]);
        } else if (f.isRemovable) {
            if (nextStored < stored.size())
                row->push_back(stored[nextStored++]);
        }
    }
}

void KelSchema::dataToComputed(std::vector<double>& computedValues, std::vector<KelValue>* row) const
{
    std::vector<KelValue> stored;
    stored.swap(*row);
    size_t nextStored = 0, nextComputed = 0;
    for (const field& f : fields) {
        if (f.isCalculated) {
            if (nextComputed < computedValues.size())
                row->emplace_back(computedValues[nextComputed++]);
        } else if (f.isRemovable) {
            if (nextStored < stored.size())
                row->push_back(stored[nextStored++]);
        }
    }
}
