#pragma once
#include "objects/KelIterator.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <vector>

// A double-ended sequence of stream objects that owns its elements. Read from a
// stream, it re-creates them from its prototype; a deque made with an object
// prototype (type 11) may hold objects of several classes and writes each element's
// type code. It can be sorted with an ordering and then searched by bisection, and
// sends event 2 to its listeners after its contents change.
class KelDeque : public KelIterator {
public:
    // True when the first element goes before the second.
    using Ordering = bool (*)(KelStream* first, KelStream* second);

    // Takes ownership of the prototype. Type 10 for stream objects, 11 for objects.
    explicit KelDeque(KelStream* prototype);
    explicit KelDeque(KelObject* prototype);
    // Copies hold copies of the elements and of the prototype.
    KelDeque(const KelDeque& other);
    KelDeque& operator=(const KelDeque& other);
    // Deletes the elements (one event) and the prototype.
    ~KelDeque() override;

    // Sets the mode of the deque and of every element.
    void setSerialMode(int32_t mode) override;
    // An empty deque of type 10 with a fresh prototype of the same class.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    void resetIterator() override;
    bool hasNext() override;
    KelStream* getNext() override;
    bool isEmpty() const override;
    int32_t size() const override;
    // Empties the deque; the caller keeps the elements.
    void clear() override;
    // Deletes every element, then clears.
    void clearX() override;

    // Virtual operations after those of KelIterator, in slot order.
    // Makes the target hold copies of the elements; it keeps its prototype, type,
    // version and sorted flag.
    virtual void copyTo(KelDeque* target);
    virtual bool contains(KelStream* element, Ordering ordering) const;
    virtual bool contains(KelStream* element) const;
    virtual KelStream* getFirst() const;
    virtual KelStream* getLast() const;
    virtual KelStream* getElementAt(int32_t index) const;
    virtual void add(KelStream* element);
    virtual void addCopy(const KelStream& element);
    virtual KelStream* remove(int32_t index);
    virtual KelStream* remove();
    virtual void removeX(int32_t index);
    virtual void removeX();
    virtual void push(KelStream* element);
    virtual KelStream* pop();
    virtual void popX();
    virtual void insert(KelStream* element, int32_t index);
    virtual void sort(Ordering ordering);
    virtual void sort();
    virtual std::vector<KelStream*> getVector() const;
    virtual std::deque<KelStream*> getDeque() const;

    using KelStream::copyTo;

    // Puts the element at the index and returns the one it replaced (now the
    // caller's); null and no change when the index is not below the size.
    KelStream* setElementAt(KelStream* element, int32_t index);
    // Deletes the back element (the one getLast returns). No event.
    void delFrontX();
    // Deletes the front element (the one getFirst returns). No event.
    void delBackX();
    // Reverses the order in place. No event.
    void reverse();

protected:
    // True only while the elements are in the order of the last sort.
    bool sorted = false;
    std::deque<KelStream*> elements;
    size_t cursor = 0;

private:
    bool validIndex(int32_t index) const;
    void copyElementsInto(KelDeque& target) const;
};
