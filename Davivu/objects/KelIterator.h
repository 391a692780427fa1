#pragma once
#include "objects/KelObject.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

// An iterable, stream-capable container of stream objects. It owns a prototype
// object that makes new elements when the container is read from a stream.
class KelIterator : public KelObject {
public:
    // Takes ownership of the prototype.
    explicit KelIterator(KelStream* prototype);
    ~KelIterator() override;

    // Virtual operations after those of KelObject, in slot order.
    virtual void resetIterator() = 0;
    virtual bool hasNext() = 0;
    virtual KelStream* getNext() = 0;
    virtual bool isEmpty() const = 0;
    virtual int32_t size() const = 0;
    virtual void clear() = 0;
    virtual void clearX() = 0;

    // The iterator level: a block around the object layer, no fields of its own.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Still owned by the container.
    KelStream* getPrototype() const { return prototype.get(); }

protected:
    // Copies own a prototype of their own, copied from the source's.
    KelIterator(const KelIterator& other);
    KelIterator& operator=(const KelIterator& other);

    std::unique_ptr<KelStream> prototype;
};
