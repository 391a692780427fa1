#include "objects/KelDeque.h"

#include <algorithm>
#include <functional>
#include <istream>

namespace {

constexpr int32_t kChangedEvent = 2;
constexpr int32_t kStreamDeque = 10;
constexpr int32_t kObjectDeque = 11;

// The default order: descending addresses, the greatest first.
bool byDescendingAddress(KelStream* first, KelStream* second)
{
    return std::greater<KelStream*>()(first, second);
}

} // namespace

KelDeque::KelDeque(KelStream* prototype) : KelIterator(prototype)
{
    type = kStreamDeque;
    version = 1.0;
}

KelDeque::KelDeque(KelObject* prototype) : KelIterator(prototype)
{
    type = kObjectDeque;
    version = 1.0;
}

KelDeque::KelDeque(const KelDeque& other) : KelIterator(other), sorted(other.sorted)
{
    other.copyElementsInto(*this);
}

KelDeque& KelDeque::operator=(const KelDeque& other)
{
    if (this == &other)
        return *this;
    KelIterator::operator=(other);
    for (KelStream* element : elements)
        delete element;
    elements.clear();
    cursor = 0;
    sorted = other.sorted;
    other.copyElementsInto(*this);
    sendEvent(kChangedEvent);
    return *this;
}

KelDeque::~KelDeque()
{
    clearX();
}

void KelDeque::copyElementsInto(KelDeque& target) const
{
    for (KelStream* element : elements) {
        KelStream* copy = element->createInstance();
        element->copyTo(copy);
        target.elements.push_back(copy);
    }
}

bool KelDeque::validIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < elements.size();
}

void KelDeque::setSerialMode(int32_t mode)
{
    KelIterator::setSerialMode(mode);
    for (KelStream* element : elements)
        element->setSerialMode(mode);
}

KelStream* KelDeque::createInstance() const
{
    return new KelDeque(prototype ? prototype->createInstance() : nullptr);
}

void KelDeque::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelDeque", read);
    KelIterator::serialize(stream, read, sized);
    int32_t count = read ? 0 : this->size();
    inout(stream, count, "len", read);
    inout(stream, sorted, "isSorted", read);
    if (!read) {
        for (KelStream* element : elements) {
            if (type == kObjectDeque) {
                const auto* object = dynamic_cast<const KelObject*>(element);
                int32_t code = object ? object->getType() : 0;
                inout(stream, code, "theType", false);
            }
            element->serialize(stream, false, sized);
        }
    } else {
        clearX();
        // A damaged count ends with the stream: no element is kept from a failed read.
        for (int32_t i = 0; i < count && !stream->fail(); ++i) {
            int32_t code = 0;
            if (type == kObjectDeque)
                inout(stream, code, "theType", true);
            KelStream* element = prototype && !stream->fail() ? prototype->createInstance(code) : nullptr;
            if (!element) {
                stream->setstate(std::ios_base::failbit);
                break;
            }
            element->setSerialMode(m_serialMode);
            element->serialize(stream, true, sized);
            if (stream->fail()) {
                delete element;
                break;
            }
            elements.push_back(element);
        }
        sendEvent(kChangedEvent);
    }
    XmlFooter(stream, "KelDeque", read);
    serializeEnd(stream, read, sized, start, size);
}

void KelDeque::resetIterator()
{
    cursor = 0;
}

bool KelDeque::hasNext()
{
    return cursor < elements.size();
}

KelStream* KelDeque::getNext()
{
    if (cursor >= elements.size())
        return nullptr;
    return elements[cursor++];
}

bool KelDeque::isEmpty() const
{
    return elements.empty();
}

int32_t KelDeque::size() const
{
    return static_cast<int32_t>(elements.size());
}

void KelDeque::clear()
{
    elements.clear();
    cursor = 0;
    sorted = false;
    sendEvent(kChangedEvent);
}

void KelDeque::clearX()
{
    for (KelStream* element : elements)
        delete element;
    elements.clear();
    clear();
}

void KelDeque::copyTo(KelDeque* target)
{
    const int32_t mode = m_serialMode;
    m_serialMode = 0;
    target->clearX();
    target->setSerialMode(0);
    target->name = name;
    copyElementsInto(*target);
    m_serialMode = mode;
    target->setSerialMode(mode);
}

bool KelDeque::contains(KelStream* element, Ordering ordering) const
{
    if (sorted) {
        const auto at = std::lower_bound(elements.begin(), elements.end(), element, ordering);
        return at != elements.end() && !ordering(element, *at);
    }
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

bool KelDeque::contains(KelStream* element) const
{
    return contains(element, byDescendingAddress);
}

KelStream* KelDeque::getFirst() const
{
    return elements.empty() ? nullptr : elements.front();
}

KelStream* KelDeque::getLast() const
{
    return elements.empty() ? nullptr : elements.back();
}

KelStream* KelDeque::getElementAt(int32_t index) const
{
    return validIndex(index) ? elements[static_cast<size_t>(index)] : nullptr;
}

void KelDeque::add(KelStream* element)
{
    elements.push_back(element);
    sorted = false;
    sendEvent(kChangedEvent);
}

void KelDeque::addCopy(const KelStream& element)
{
    KelStream* copy = element.createInstance();
    element.copyTo(copy);
    add(copy);
}

KelStream* KelDeque::remove(int32_t index)
{
    if (!validIndex(index))
        return nullptr;
    const auto at = elements.begin() + index;
    KelStream* element = *at;
    elements.erase(at);
    sendEvent(kChangedEvent);
    return element;
}

KelStream* KelDeque::remove()
{
    if (elements.empty())
        return nullptr;
    KelStream* element = elements.back();
    elements.pop_back();
    sendEvent(kChangedEvent);
    return element;
}

void KelDeque::removeX(int32_t index)
{
    delete remove(index);
}

void KelDeque::removeX()
{
    delete remove();
}

void KelDeque::push(KelStream* element)
{
    elements.push_front(element);
    sorted = false;
    sendEvent(kChangedEvent);
}

KelStream* KelDeque::pop()
{
    if (elements.empty())
        return nullptr;
    KelStream* element = elements.front();
    elements.pop_front();
    sendEvent(kChangedEvent);
    return element;
}

void KelDeque::popX()
{
    delete pop();
}

void KelDeque::insert(KelStream* element, int32_t index)
{
    if (!validIndex(index))
        return;
    elements.insert(elements.begin() + index, element);
    sorted = false;
    sendEvent(kChangedEvent);
}

void KelDeque::sort(Ordering ordering)
{
    std::sort(elements.begin(), elements.end(), ordering);
    sorted = true;
    sendEvent(kChangedEvent);
}

void KelDeque::sort()
{
    sort(byDescendingAddress);
}

std::vector<KelStream*> KelDeque::getVector() const
{
    return std::vector<KelStream*>(elements.begin(), elements.end());
}

std::deque<KelStream*> KelDeque::getDeque() const
{
    return elements;
}

KelStream* KelDeque::setElementAt(KelStream* element, int32_t index)
{
    if (!validIndex(index))
        return nullptr;
    KelStream* replaced = elements[static_cast<size_t>(index)];
    elements[static_cast<size_t>(index)] = element;
    sorted = false;
    return replaced;
}

void KelDeque::delFrontX()
{
    if (elements.empty())
        return;
    delete elements.back();
    elements.pop_back();
}

void KelDeque::delBackX()
{
    if (elements.empty())
        return;
    delete elements.front();
    elements.pop_front();
}

void KelDeque::reverse()
{
    std::reverse(elements.begin(), elements.end());
    sorted = false;
}
