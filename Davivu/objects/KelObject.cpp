#include "objects/KelObject.h"

#include "objects/KelObjectManager.h"
#include "util/Truncate.h"

#include <sstream>

KelObject::KelObject()
{
    KelObjectManager::registerObject(this);
}

KelObject::KelObject(const KelObject& other)
    : KelEventProducer(other), KelProgress(), type(other.type), version(other.version), name(other.name)
{
    KelObjectManager::registerObject(this);
    id = other.id;
}

KelObject& KelObject::operator=(const KelObject& other)
{
    if (this == &other)
        return *this;
    KelEventProducer::operator=(other);
    KelProgress::operator=(other);
    id = other.id;
    type = other.type;
    version = other.version;
    name = other.name;
    return *this;
}

KelObject::~KelObject()
{
    KelObjectManager::unregisterObject(this);
    unregisterAllEventProducer();
}

void KelObject::unregisterAllEventProducer()
{
    if (!producers)
        return;
    for (KelEventProducer* producer : *producers) {
        if (producer->listeners)
            producer->listeners->erase(this);
    }
    producers.reset();
}

void KelObject::reset()
{
    name.clear();
    type = 0;
    version = 0.0;
}

void KelObject::receiveEvent(int32_t /*code*/, KelEventProducer* /*producer*/, KelEvent* /*event*/)
{
}

int32_t KelObject::getType() const
{
    return type;
}

int32_t KelObject::getVersion() const
{
    return kel::truncateTowardZero<int32_t>(version);
}

void KelObject::setName(const char* newName)
{
    name = newName ? newName : "";
}

void KelObject::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelObject", read);
    if (!m_serialStamp) {
        XmlHeader(stream, "serializeMode", read);
        if (read) {
            // 'A' + mode, then '*' in modes 0 and 1 or the '<' of the closing tag in mode 2.
            char letter = 0;
            char marker = 0;
            if (getNonBlank(stream, letter) && getNonBlank(stream, marker)) {
                const int32_t mode = letter - 'A';
                if (mode < 0 || mode > 2 || marker != (mode == 2 ? '<' : '*'))
                    stream->setstate(std::ios_base::failbit);
                else
                    m_serialMode = mode;
            }
        } else {
            stream->put(static_cast<char>('A' + m_serialMode));
            stream->put('\n');
            if (m_serialMode != 2)
                stream->put('*');
        }
        XmlFooter(stream, "serializeMode", read);
    }
    inout(stream, id, "kelId", read);
    inout(stream, type, "kelType", read);
    inout(stream, version, "kelVersion", read);
    inout(stream, name, "kelName", read);
    XmlFooter(stream, "KelObject", read);
    serializeEnd(stream, read, sized, start, size);
}

KelStream* KelObject::clone()
{
    KelStream* copy = createInstance();
    auto* object = dynamic_cast<KelObject*>(copy);
    const int32_t newId = object ? object->id : 0;
    setSerialMode(0);
    copy->setSerialMode(0);
    std::stringstream stream;
    serialize(&stream, false, false);
    copy->serialize(&stream, true, false);
    if (object)
        object->id = newId;
    return copy;
}

bool KelObject::equals(KelObject& other)
{
    const auto withoutId = [](KelObject& object) {
        const int32_t saved = object.id;
        object.id = 0;
        std::stringstream stream;
        object.serialize(&stream, false, false);
        object.id = saved;
        return stream.str();
    };
    const std::string theirs = withoutId(other);
    return withoutId(*this) == theirs;
}

void KelObject::setProgressObjectPtr(KelProgress* progress)
{
    copyProgressPtr(*progress);
}
