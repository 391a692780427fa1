#include "objects/KelDeque.h"

#include "StreamTestObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A point that counts the live instances of its class.
class Counted : public TestPoint {
public:
    explicit Counted(double x = 0.0) : TestPoint(x, 0.0) { ++alive; }
    Counted(const Counted& other) : TestPoint(other) { ++alive; }
    ~Counted() override { --alive; }
    KelStream* createInstance() const override { return new Counted(); }
    using KelStream::createInstance;
    static inline int alive = 0;
};

double xOf(KelStream* element)
{
    return static_cast<TestPoint*>(element)->xCoord;
}

bool byX(KelStream* a, KelStream* b)
{
    return xOf(a) < xOf(b);
}

// Counts the events a deque sends.
class EventCounter : public KelObject {
public:
    KelStream* createInstance() const override { return new EventCounter(); }
    using KelStream::createInstance;
    void receiveEvent(int32_t code, KelEventProducer* /*producer*/, KelEvent* /*event*/) override
    {
        EXPECT_EQ(code, 2);
        ++events;
    }
    int events = 0;
};

class KelDequeTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "elements leaked or deleted twice"; }
};

TEST_F(KelDequeTest, AddPushRemoveAndPopWorkAtTheirEnds)
{
    KelDeque deque(new Counted());
    EXPECT_EQ(deque.getType(), 10);
    EXPECT_EQ(deque.getVersion(), 1);
    auto* a = new Counted(1);
    auto* b = new Counted(2);
    auto* c = new Counted(3);
    deque.add(a);
    deque.add(b);
    deque.push(c);
    EXPECT_EQ(deque.getVector(), (std::vector<KelStream*>{c, a, b}));
    EXPECT_EQ(deque.getFirst(), c);
    EXPECT_EQ(deque.getLast(), b);
    EXPECT_EQ(deque.getElementAt(1), a);

    std::unique_ptr<KelStream> back(deque.remove());
    std::unique_ptr<KelStream> front(deque.pop());
    EXPECT_EQ(back.get(), b);
    EXPECT_EQ(front.get(), c);
    EXPECT_EQ(deque.size(), 1);

    deque.resetIterator();
    std::vector<KelStream*> walked;
    while (deque.hasNext())
        walked.push_back(deque.getNext());
    EXPECT_EQ(walked, (std::vector<KelStream*>{a}));
    EXPECT_EQ(deque.getNext(), nullptr);
}

TEST_F(KelDequeTest, DelFrontXDeletesTheBackAndDelBackXTheFront)
{
    KelDeque deque(new Counted());
    auto* a = new Counted(1);
    auto* b = new Counted(2);
    auto* c = new Counted(3);
    deque.add(a);
    deque.add(b);
    deque.add(c);
    EXPECT_EQ(Counted::alive, 4);
    deque.delFrontX();
    EXPECT_EQ(deque.getVector(), (std::vector<KelStream*>{a, b}));
    deque.delBackX();
    EXPECT_EQ(deque.getVector(), (std::vector<KelStream*>{b}));
    EXPECT_EQ(Counted::alive, 2);
}

TEST_F(KelDequeTest, IndexesNotBelowTheSizeAreRefusedWithoutEvent)
{
    KelDeque deque(new Counted());
    EventCounter listener;
    for (int i = 0; i < 3; ++i)
        deque.add(new Counted(i));
    deque.addEventListener(&listener);

    auto refused = std::make_unique<Counted>(9);
    deque.insert(refused.get(), 3);
    EXPECT_EQ(deque.remove(5), nullptr);
    EXPECT_EQ(deque.remove(-1), nullptr);
    EXPECT_EQ(deque.setElementAt(refused.get(), 3), nullptr);
    EXPECT_EQ(deque.size(), 3);
    EXPECT_EQ(listener.events, 0);

    auto* first = new Counted(-1);
    deque.insert(first, 0);
    EXPECT_EQ(deque.getFirst(), first);
    EXPECT_EQ(listener.events, 1);
    deque.removeX(1);
    deque.popX();
    deque.removeX();
    EXPECT_EQ(listener.events, 4);
    EXPECT_EQ(deque.size(), 1);
}

TEST_F(KelDequeTest, SortedByAddressThenSearchedByBisection)
{
    KelDeque deque(new Counted());
    std::vector<Counted*> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back(new Counted(i));
        deque.add(points.back());
    }
    deque.sort();
    const std::vector<KelStream*> order = deque.getVector();
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GT(order[i - 1], order[i]);
    for (Counted* p : points)
        EXPECT_TRUE(deque.contains(p));
    Counted stranger(2);
    EXPECT_FALSE(deque.contains(&stranger));
    // Equivalence under the ordering counts once the deque is sorted.
    deque.sort(byX);
    EXPECT_TRUE(deque.contains(&stranger, byX));
    // After an add the deque is unsorted again: only the very pointer counts.
    deque.add(new Counted(10));
    EXPECT_FALSE(deque.contains(&stranger, byX));
    EXPECT_TRUE(deque.contains(points[2], byX));
}

TEST_F(KelDequeTest, SortedFlagHoldsOnlyWhileTheOrderDoes)
{
    // Each change breaks the order of a deque sorted by x and returns an element it
    // holds; a bisection over the broken order would miss that element.
    using Change = KelStream* (*)(KelDeque&);
    const Change changes[] = {
        [](KelDeque& d) -> KelStream* {
            auto* late = new Counted(9);
            d.insert(late, 0);
            return late;
        },
        [](KelDeque& d) -> KelStream* {
            auto* late = new Counted(9);
            delete d.setElementAt(late, 0);
            return late;
        },
        [](KelDeque& d) -> KelStream* {
            d.reverse();
            return d.getElementAt(1);
        },
    };
    for (Change change : changes) {
        KelDeque deque(new Counted());
        for (int i = 1; i <= 5; ++i)
            deque.add(new Counted(i));
        deque.sort(byX);
        KelStream* held = change(deque);
        EXPECT_TRUE(deque.contains(held, byX));
    }
}

TEST_F(KelDequeTest, UnsortedSearchComparesPointersOnly)
{
    KelDeque deque(new Counted());
    deque.add(new Counted(1));
    Counted equivalent(1);
    EXPECT_FALSE(deque.contains(&equivalent, byX));
}

TEST_F(KelDequeTest, TextStreamLayout)
{
    KelDeque deque(new TestPoint());
    ASSERT_EQ(deque.getId(), 1) << "another object is alive";
    deque.setName("pts");
    deque.add(new TestPoint(1.5, -2.0));
    deque.add(new TestPoint(0.5, 4.0));
    deque.setSerialMode(1);
    const std::string expected = "86        \n36        \n25        \nB\n*1 10 1 pts\n2 0 "
                                 "18        \n1.5 -2 17        \n0.5 4 ";
    EXPECT_EQ(deque.getStream(), expected);

    KelDeque back(new TestPoint());
    back.setSerialMode(1);
    ASSERT_TRUE(back.setStream(expected));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(xOf(back.getElementAt(0)), 1.5);
    EXPECT_EQ(xOf(back.getElementAt(1)), 0.5);
    EXPECT_EQ(back.getElementAt(1)->getSerialMode(), 1);
    EXPECT_STREQ(back.getName(), "pts");
    EXPECT_EQ(back.getStream(), expected);
}

// Shapes re-created by their type code through the prototype.
class Shape : public KelObject {
public:
    KelStream* createInstance() const override { return new Shape(); }
    KelStream* createInstance(int32_t code) const override;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "Shape", read);
        KelObject::serialize(stream, read, sized);
        inout(stream, extent, "extent", read);
        XmlFooter(stream, "Shape", read);
        serializeEnd(stream, read, sized, start, size);
    }
    double extent = 0.0;
};

class Circle : public Shape {
public:
    Circle() { type = 21; }
    KelStream* createInstance() const override { return new Circle(); }
};

class Square : public Shape {
public:
    Square() { type = 22; }
    KelStream* createInstance() const override { return new Square(); }
};

KelStream* Shape::createInstance(int32_t code) const
{
    if (code == 21)
        return new Circle();
    if (code == 22)
        return new Square();
    return new Shape();
}

TEST_F(KelDequeTest, ObjectDequeRecreatesEachClassFromItsTypeCode)
{
    KelDeque deque(static_cast<KelObject*>(new Shape()));
    EXPECT_EQ(deque.getType(), 11);
    auto* circle = new Circle();
    circle->extent = 2.0;
    auto* square = new Square();
    square->extent = 3.0;
    deque.add(circle);
    deque.add(square);
    for (int32_t mode : {0, 1, 2}) {
        deque.setSerialMode(mode);
        const std::string bytes = deque.getStream();
        // Read by a deque made for stream objects: it takes the stored type 11.
        KelDeque back(static_cast<KelStream*>(new Shape()));
        EXPECT_EQ(back.getType(), 10);
        back.setSerialMode(mode);
        ASSERT_TRUE(back.setStream(bytes)) << "mode " << mode;
        EXPECT_EQ(back.getType(), 11);
        ASSERT_EQ(back.size(), 2);
        auto* first = dynamic_cast<Circle*>(back.getElementAt(0));
        auto* second = dynamic_cast<Square*>(back.getElementAt(1));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->extent, 2.0);
        EXPECT_EQ(second->extent, 3.0);
    }
    deque.setSerialMode(2);
    EXPECT_NE(deque.getStream().find("<theType>\n21\n</theType>"), std::string::npos);

    KelDeque plain(new TestPoint());
    plain.add(new TestPoint(1.0, 1.0));
    plain.setSerialMode(2);
    EXPECT_EQ(plain.getStream().find("theType"), std::string::npos);
}

TEST_F(KelDequeTest, ReadingReplacesTheElementsAndSendsTwoEvents)
{
    KelDeque source(new Counted());
    source.add(new Counted(7));
    const std::string bytes = source.getStream();

    KelDeque target(new Counted());
    target.add(new Counted(1));
    target.add(new Counted(2));
    EventCounter listener;
    target.addEventListener(&listener);
    ASSERT_TRUE(target.setStream(bytes));
    EXPECT_EQ(listener.events, 2);
    ASSERT_EQ(target.size(), 1);
    EXPECT_EQ(xOf(target.getFirst()), 7.0);
    EXPECT_EQ(Counted::alive, 4);  // two prototypes, the source element and the one read
    source.clearX();
    ASSERT_TRUE(target.setStream(source.getStream()));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(KelDequeTest, DamagedStreamKeepsNoHalfReadElement)
{
    KelDeque source(new Counted());
    for (int i = 0; i < 3; ++i)
        source.add(new Counted(i));
    const std::string bytes = source.getStream();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        KelDeque target(new Counted());
        EXPECT_FALSE(target.setStream(bytes.substr(0, cut)));
        EXPECT_LE(target.size(), 2);
    }
    // A count far beyond the elements present stops at the first failing element.
    KelDeque text(new Counted());
    text.setSerialMode(1);
    text.add(new Counted(4));
    std::string damaged = text.getStream();
    const size_t count = damaged.find("\n1 0 ");
    ASSERT_NE(count, std::string::npos);
    damaged.replace(count, 5, "\n2000000000 0 ");
    KelDeque target(new Counted());
    target.setSerialMode(1);
    EXPECT_FALSE(target.setStream(damaged));
    EXPECT_LE(target.size(), 1);
}

TEST_F(KelDequeTest, CopyToGivesCopiesInTheDequesMode)
{
    KelDeque source(new Counted());
    source.setName("source");
    source.add(new Counted(1));
    source.add(new Counted(2));
    source.setSerialMode(2);
    source.getFirst()->setSerialMode(1);

    KelDeque target(static_cast<KelObject*>(new Shape()));
    target.add(new Counted(5));
    source.copyTo(&target);
    EXPECT_EQ(source.getFirst()->getSerialMode(), 1);
    EXPECT_EQ(source.getSerialMode(), 2);
    ASSERT_EQ(target.size(), 2);
    EXPECT_NE(target.getFirst(), source.getFirst());
    EXPECT_EQ(xOf(target.getElementAt(1)), 2.0);
    EXPECT_EQ(target.getFirst()->getSerialMode(), 2);
    EXPECT_STREQ(target.getName(), "source");
    EXPECT_EQ(target.getType(), 11);
    EXPECT_NE(dynamic_cast<Shape*>(target.getPrototype()), nullptr);
}

TEST_F(KelDequeTest, CopiesOwnTheirElementsAndPrototype)
{
    auto original = std::make_unique<KelDeque>(new Counted());
    original->add(new Counted(3));
    KelDeque copy(*original);
    KelDeque assigned(new Counted());
    assigned.add(new Counted(8));
    assigned = *original;
    original.reset();
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(xOf(copy.getFirst()), 3.0);
    EXPECT_NE(copy.getPrototype(), nullptr);
    ASSERT_EQ(assigned.size(), 1);
    EXPECT_EQ(xOf(assigned.getFirst()), 3.0);
}

TEST_F(KelDequeTest, DestroyingDeletesElementsAndPrototypeWithOneEvent)
{
    EventCounter listener;
    {
        KelDeque deque(new Counted());
        deque.add(new Counted(1));
        deque.add(new Counted(2));
        deque.addEventListener(&listener);
        EXPECT_EQ(Counted::alive, 3);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(listener.events, 1);
}

TEST_F(KelDequeTest, ClearKeepsTheElementsForTheCaller)
{
    KelDeque deque(new Counted());
    auto a = std::make_unique<Counted>(1);
    deque.add(a.get());
    deque.sort();
    deque.clear();
    EXPECT_TRUE(deque.isEmpty());
    EXPECT_EQ(Counted::alive, 2);
    deque.addCopy(*a);
    EXPECT_NE(deque.getFirst(), a.get());
    EXPECT_EQ(xOf(deque.getFirst()), 1.0);
    EXPECT_EQ(deque.getDeque().size(), 1u);
}

} // namespace
