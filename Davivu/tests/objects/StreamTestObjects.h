#pragma once
// Small persistent classes that exercise the stream format in tests.
#include "objects/KelLightWeightObject.h"
#include "objects/KelStream.h"

#include <cstdint>
#include <iostream>
#include <string>

// The two-double point used by the format's worked example.
class TestPoint : public KelLightWeightObject {
public:
    TestPoint() = default;
    TestPoint(double x, double y) : xCoord(x), yCoord(y) {}
    KelStream* createInstance() const override { return new TestPoint(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "KelPoint2D", read);
        inout(stream, xCoord, "xCoord", read);
        inout(stream, yCoord, "yCoord", read);
        XmlFooter(stream, "KelPoint2D", read);
        serializeEnd(stream, read, sized, start, size);
    }
    double xCoord = 0.0;
    double yCoord = 0.0;
};

// One field of every kind.
class AllKinds : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new AllKinds(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "AllKinds", read);
        inout(stream, i, "i", read);
        inout(stream, u, "u", read);
        inout(stream, ll, "ll", read);
        inout(stream, f, "f", read);
        inout(stream, d, "d", read);
        inout(stream, s, "s", read);
        inout(stream, b, "b", read);
        inout(stream, c, "c", read);
        inoutBlob(stream, blob, "blob", read);
        XmlFooter(stream, "AllKinds", read);
        serializeEnd(stream, read, sized, start, size);
    }
    static AllKinds sample()
    {
        AllKinds a;
        a.i = -7;
        a.u = 4000000000u;
        a.ll = -5000000000LL;
        a.f = 0.1f;
        a.d = 1.0 / 3.0;
        a.s = "a\nb";
        a.b = true;
        a.c = 'x';
        a.blob = "z\n";
        return a;
    }
    int32_t i = 0;
    uint32_t u = 0;
    long long ll = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    bool b = false;
    char c = ' ';
    std::string blob;
};

// A class whose layout grew over time: a reader knows `layers` layers, a writer
// writes them all. Layer 1 is "a", layer 2 "b", layer 3 "c".
class Layered : public KelLightWeightObject {
public:
    explicit Layered(int known = 3) : layers(known) {}
    KelStream* createInstance() const override { return new Layered(layers); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "Layered", read);
        inout(stream, a, "a", read);
        if (layers >= 2 && !isFinished(stream, read, sized, start, size))
            inout(stream, b, "b", read);
        if (layers >= 3 && !isFinished(stream, read, sized, start, size))
            inout(stream, c, "c", read);
        XmlFooter(stream, "Layered", read);
        serializeEnd(stream, read, sized, start, size);
    }
    int layers;
    int32_t a = 0;
    std::string b = "default b";
    double c = -1.0;
};

// An owner with two members: one that keeps its own mode, one that takes the owner's.
class Holder : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new Holder(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "Holder", read);
        inout(stream, n, "n", read);
        own.startChild(*this, "own", true);
        own.serialize(stream, read, sized);
        own.endChild();
        follower.startChild(*this, "follower", false);
        follower.serialize(stream, read, sized);
        follower.endChild();
        inout(stream, tail, "tail", read);
        XmlFooter(stream, "Holder", read);
        serializeEnd(stream, read, sized, start, size);
    }
    int32_t n = 0;
    TestPoint own;
    TestPoint follower;
    std::string tail;
};

// A single string field.
class Named : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new Named(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "Named", read);
        inout(stream, name, "name", read);
        XmlFooter(stream, "Named", read);
        serializeEnd(stream, read, sized, start, size);
    }
    std::string name;
};

inline std::string bytesOf(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
