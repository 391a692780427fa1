#include "objects/KelStamp.h"

#include "util/Fnv1a.h"
#include "util/Truncate.h"

KelStamp::~KelStamp() = default;

int32_t KelStamp::getHashCode(int32_t seed, const std::set<std::string>& excluded)
{
    uint32_t acc = static_cast<uint32_t>(seed);
    const int32_t count = getPropertiesCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = getPropertyName(i);
        const int32_t kind = getPropertyType(i);
        if (kind == kUnknown || excluded.count(name))
            continue;
        switch (kind) {
        case kInteger: {
            long value = 0;
            getProperty(name, &value);
            acc += kel::fnv1aLow32OfUint32(static_cast<uint32_t>(value));
            break;
        }
        case kReal: {
            double value = 0.0;
            getProperty(name, &value);
            const int32_t scaled = kel::truncateTowardZero<int32_t>(value * 10000.0);
            acc += kel::fnv1aLow32OfUint32(static_cast<uint32_t>(scaled));
            break;
        }
        case kBoolean: {
            bool value = false;
            getProperty(name, &value);
            const unsigned char byte = value ? 1 : 0;
            acc += kel::fnv1aLow32(&byte, 1);
            break;
        }
        case kText: {
            std::string value;
            getProperty(name, &value);
            acc += kel::fnv1aLow32(value);
            break;
        }
        default:
            break;
        }
    }
    return static_cast<int32_t>(kel::fnv1aLow32OfUint32(acc));
}

int32_t KelStamp::getHashCode(int32_t seed)
{
    return getHashCode(seed, std::set<std::string>());
}

bool KelStamp::addGroup(const std::string& /*groupName*/)
{
    return true;
}

int32_t KelStamp::createGroupElement(const std::string& /*groupName*/, const std::string& /*key*/)
{
    return -1;
}

bool KelStamp::addListener(const std::string& /*propertyName*/, KelStampListener* /*listener*/)
{
    return false;
}

bool KelStamp::edit()
{
    return false;
}

void KelStamp::setTitle(const std::string& /*title*/) {}
void KelStamp::addClass(const std::string& /*className*/) {}
void KelStamp::addCategory(const std::string& /*category*/) {}

bool KelStamp::append(KelStamp& /*other*/)
{
    return false;
}

void KelStamp::resetIterators() {}

bool KelStamp::getNextClass(std::string* /*className*/)
{
    return false;
}

bool KelStamp::getNextCategory(std::string* /*category*/)
{
    return false;
}

bool KelStamp::getNextProperty(std::string* /*name*/, int32_t* /*position*/)
{
    return false;
}

void KelStamp::addTranslation(int32_t /*language*/, const std::string& /*text*/,
                              const std::string& /*translated*/)
{
}

void KelStamp::addErrorConstraint(const std::string& /*propertyName*/, const std::string& /*condition*/,
                                  const std::string& /*message*/)
{
}

void KelStamp::addWarningConstraint(const std::string& /*propertyName*/, const std::string& /*condition*/,
                                    const std::string& /*message*/)
{
}

void KelStamp::addEnableConstraint(const std::string& /*propertyName*/, const std::string& /*condition*/) {}
void KelStamp::addHint(const std::string& /*propertyName*/, const std::string& /*hint*/) {}
void KelStamp::addComputation(const std::string& /*propertyName*/, const std::string& /*formula*/) {}

// ---- Helpers -------------------------------------------------------------------------

namespace {

template <class T>
bool inoutVariable(KelStamp& stamp, const std::string& name, T* variable, bool write)
{
    if (write)
        return stamp.setProperty(name, *variable);
    return stamp.getProperty(name, variable);
}

} // namespace

bool KelStamp::inoutProperty(const std::string& name, std::string* variable, bool write)
{
    if (write)
        return setProperty(name, *variable);
    return getProperty(name, variable);
}

bool KelStamp::inoutProperty(const std::string& name, int* variable, bool write)
{
    return inoutVariable(*this, name, variable, write);
}

bool KelStamp::inoutProperty(const std::string& name, long* variable, bool write)
{
    return inoutVariable(*this, name, variable, write);
}

bool KelStamp::inoutProperty(const std::string& name, double* variable, bool write)
{
    return inoutVariable(*this, name, variable, write);
}

bool KelStamp::inoutProperty(const std::string& name, float* variable, bool write)
{
    return inoutVariable(*this, name, variable, write);
}

bool KelStamp::inoutProperty(const std::string& name, bool* variable, bool write)
{
    return inoutVariable(*this, name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label,
                           std::string* variable, bool editable, bool withButton, bool visible)
{
    addProperty(name, label, variable->c_str(), editable, withButton, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label,
                           std::string* variable, const std::string& filter, bool fileVariant,
                           bool editable, bool visible)
{
    addProperty(name, label, variable->c_str(), filter.c_str(), fileVariant, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label, long* variable,
                           const std::string& unit, bool editable, bool visible)
{
    addProperty(name, label, *variable, unit, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label, int* variable,
                           const std::string& unit, bool editable, bool visible)
{
    addProperty(name, label, *variable, unit, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label,
                           double* variable, const std::string& unit, bool editable, bool visible)
{
    addProperty(name, label, *variable, unit, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label, float* variable,
                           const std::string& unit, bool editable, bool visible)
{
    addProperty(name, label, *variable, unit, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addProperty(bool write, const std::string& name, const std::string& label, bool* variable,
                           bool editable, int32_t displayCode, bool visible)
{
    addProperty(name, label, *variable, editable, displayCode, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addOptionProperty(bool write, const std::string& name, const std::string& label,
                                 int* variable, bool editable, bool visible)
{
    addOptionProperty(name, label, *variable, editable, visible);
    return inoutProperty(name, variable, write);
}

bool KelStamp::addOptionProperty(bool write, const std::string& name, const std::string& label,
                                 long* variable, bool editable, bool visible)
{
    addOptionProperty(name, label, *variable, editable, visible);
    return inoutProperty(name, variable, write);
}

void KelStamp::copyPropertiesTo(KelStamp& target, const std::set<std::string>& excluded) const
{
    copyPropertiesTo(*this, target, excluded);
}

void KelStamp::copyPropertiesTo(const KelStamp& source, KelStamp& target,
                                const std::set<std::string>& excluded)
{
    const int32_t count = source.getPropertiesCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = source.getPropertyName(i);
        if (excluded.count(name))
            continue;
        switch (source.getPropertyType(i)) {
        case kInteger: {
            long value = 0;
            if (source.getProperty(name, &value))
                target.setProperty(name, value);
            break;
        }
        case kReal: {
            double value = 0.0;
            if (source.getProperty(name, &value))
                target.setProperty(name, value);
            break;
        }
        case kBoolean: {
            bool value = false;
            if (source.getProperty(name, &value))
                target.setProperty(name, value);
            break;
        }
        case kText: {
            std::string value;
            if (source.getProperty(name, &value))
                target.setProperty(name, value);
            break;
        }
        default:
            break;
        }
    }
}

void KelStamp::copyTo(KelStamp& target)
{
    copyPropertiesTo(*this, target, std::set<std::string>());
    const int32_t groups = getGroupsCount();
    for (int32_t g = 0; g < groups; ++g) {
        const std::string group = getGroupName(g);
        const int32_t size = getGroupSize(g);
        for (int32_t j = 0; j < size; ++j) {
            const std::string key = getGroupElementKey(group, j);
            // A source that lists a key without delivering its element has nothing to copy.
            if (KelStamp* element = getGroupElement(group, key))
                target.setGroupElement(group, key, *element);
        }
    }
}
