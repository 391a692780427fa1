#include "objects/KelObject.h"

#include "objects/KelEvent.h"
#include "StreamTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A concrete object that records the events it receives and exposes the relations.
class TestObject : public KelObject {
public:
    KelStream* createInstance() const override { return new TestObject(); }
    using KelStream::createInstance;

    void receiveEvent(int32_t code, KelEventProducer* producer, KelEvent* /*event*/) override
    {
        received.push_back({code, producer});
        if (log)
            log->push_back(this);
    }
    void send(int32_t code) { sendEvent(code); }
    size_t listenerCount() const { return listeners ? listeners->size() : 0; }
    size_t producerCount() const { return producers ? producers->size() : 0; }
    void setIdentity(int32_t newId, int32_t newType, double newVersion)
    {
        id = newId;
        type = newType;
        version = newVersion;
    }

    struct Received {
        int32_t code;
        KelEventProducer* producer;
    };
    std::vector<Received> received;
    std::vector<TestObject*>* log = nullptr;
};

std::string streamText(KelStream& object, int32_t mode)
{
    object.setSerialMode(mode);
    return object.getStream();
}

TEST(KelObject, IdsStartAtOneAndRestartWhenEveryObjectIsGone)
{
    {
        TestObject first;
        TestObject second;
        EXPECT_EQ(first.getId(), 1);
        EXPECT_EQ(second.getId(), 2);
        auto third = std::make_unique<TestObject>();
        EXPECT_EQ(third->getId(), 3);
    }
    TestObject again;
    EXPECT_EQ(again.getId(), 1);
}

TEST(KelObject, CopyKeepsTheIdAndIsCounted)
{
    auto source = std::make_unique<TestObject>();
    source->setName("source");
    source->setIdentity(source->getId(), 7, 1.9);
    TestObject copy(*source);
    EXPECT_EQ(copy.getId(), source->getId());
    EXPECT_STREQ(copy.getName(), "source");
    EXPECT_EQ(copy.getType(), 7);
    EXPECT_EQ(copy.getVersion(), 1);
    source.reset();
    TestObject next;
    EXPECT_EQ(next.getId(), 3);  // the registry lived on through the copy
}

TEST(KelObject, RegistryHandsOutDistinctIdsAcrossThreads)
{
    constexpr int kThreads = 8;
    constexpr int kObjects = 2000;
    std::vector<std::vector<int32_t>> ids(kThreads);
    {
        std::vector<std::vector<std::unique_ptr<TestObject>>> kept(kThreads);
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = 0; i < kObjects; ++i) {
                    kept[t].push_back(std::make_unique<TestObject>());
                    TestObject transient;  // made and destroyed while others work
                    ids[t].push_back(kept[t].back()->getId());
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        std::set<int32_t> distinct;
        for (const auto& list : ids)
            distinct.insert(list.begin(), list.end());
        EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kObjects));
    }
    // Every counted object was uncounted: the registry starts afresh.
    TestObject fresh;
    EXPECT_EQ(fresh.getId(), 1);
}

struct LayerCase {
    int32_t mode;
    std::string bytes;
};

class ObjectLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(ObjectLayer, WritesIdentityAfterTheSerialMode)
{
    TestObject object;
    object.setIdentity(5, 10, 1.5);
    object.setName("obj");
    EXPECT_EQ(streamText(object, GetParam().mode), GetParam().bytes);

    TestObject back;
    back.setSerialMode(GetParam().mode);
    ASSERT_TRUE(back.setStream(GetParam().bytes));
    EXPECT_EQ(back.getId(), 5);  // the stored id, not the registry's
    EXPECT_EQ(back.getType(), 10);
    EXPECT_EQ(back.getVersion(), 1);
    EXPECT_STREQ(back.getName(), "obj");
    EXPECT_EQ(back.getSerialMode(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ObjectLayer,
    ::testing::Values(
        LayerCase{0, "34        \nA\n*" + bytesOf({5, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}) + "obj\n"},
        LayerCase{1, "27        \nB\n*5 10 1.5 obj\n"},
        LayerCase{2, "<KelObject>\n<serializeMode>\nC\n</serializeMode>\n<kelId>\n5\n</kelId>\n<kelType>\n10\n"
                     "</kelType>\n<kelVersion>\n1.5\n</kelVersion>\n<kelName>\nobj\n</kelName>\n</KelObject>\n"}));

TEST(KelObject, ReadingTakesTheModeOfTheStream)
{
    TestObject reader;
    reader.setSerialMode(0);
    ASSERT_TRUE(reader.setStream("27        \nB\n*5 10 1.5 obj\n"));
    EXPECT_EQ(reader.getSerialMode(), 1);
    EXPECT_EQ(reader.getId(), 5);
}

TEST(KelObject, DamagedModeElementIsReported)
{
    for (const char* bytes : {"27        \nQ\n*5 10 1.5 obj\n", "27        \nB\n#5 10 1.5 obj\n"}) {
        TestObject reader;
        reader.setSerialMode(1);
        EXPECT_FALSE(reader.setStream(bytes)) << bytes;
        EXPECT_EQ(reader.getSerialMode(), 1);
    }
}

TEST(KelObject, CloneGetsANewIdAndTheSameContent)
{
    TestObject source;
    source.setName("original");
    source.setIdentity(source.getId(), 4, 2.0);
    source.setSerialMode(1);
    std::unique_ptr<KelStream> made(source.clone());
    auto* clone = dynamic_cast<TestObject*>(made.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->getId(), source.getId());
    EXPECT_STREQ(clone->getName(), "original");
    EXPECT_EQ(clone->getType(), 4);
    EXPECT_EQ(source.getSerialMode(), 0);
    EXPECT_TRUE(clone->equals(source));
}

TEST(KelObject, EqualsIgnoresIdsButNotModes)
{
    TestObject a;
    TestObject b;
    a.setName("same");
    b.setName("same");
    ASSERT_NE(a.getId(), b.getId());
    EXPECT_TRUE(a.equals(b));
    EXPECT_NE(a.getId(), 0);  // ids restored
    b.setSerialMode(1);
    EXPECT_FALSE(a.equals(b));
    b.setSerialMode(0);
    b.setName("other");
    EXPECT_FALSE(a.equals(b));
}

TEST(KelObject, ResetClearsIdentity)
{
    TestObject object;
    object.setName("n");
    object.setIdentity(object.getId(), 3, 2.5);
    const int32_t id = object.getId();
    object.reset();
    EXPECT_STREQ(object.getName(), "");
    EXPECT_EQ(object.getType(), 0);
    EXPECT_EQ(object.getVersion(), 0);
    EXPECT_EQ(object.getId(), id);
}

TEST(KelObject, ListenerRelationsAreKeptOnBothSides)
{
    TestObject producer;
    TestObject listener;
    producer.addEventListener(&listener);
    producer.addEventListener(&listener);
    EXPECT_EQ(producer.listenerCount(), 1u);
    EXPECT_EQ(listener.producerCount(), 1u);

    TestObject stranger;
    producer.removeEventListener(&stranger);
    EXPECT_EQ(producer.listenerCount(), 1u);

    producer.send(2);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].code, 2);
    EXPECT_EQ(listener.received[0].producer, &producer);

    producer.removeEventListener(&listener);
    EXPECT_EQ(producer.listenerCount(), 0u);
    EXPECT_EQ(listener.producerCount(), 0u);
    producer.send(2);
    EXPECT_EQ(listener.received.size(), 1u);
}

TEST(KelObject, EventsReachListenersInAscendingAddressOrder)
{
    std::vector<TestObject> listeners(5);
    std::vector<TestObject*> order;
    TestObject producer;
    for (int i : {3, 0, 4, 1, 2}) {
        listeners[i].log = &order;
        producer.addEventListener(&listeners[i]);
    }
    producer.send(2);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(KelObject, DestroyingEitherSideUndoesTheRelation)
{
    TestObject listener;
    {
        TestObject producer;
        producer.addEventListener(&listener);
        EXPECT_EQ(listener.producerCount(), 1u);
    }
    EXPECT_EQ(listener.producerCount(), 0u);
    EXPECT_TRUE(listener.received.empty());

    TestObject producer;
    {
        TestObject shortLived;
        producer.addEventListener(&shortLived);
        producer.addEventListener(&listener);
        EXPECT_EQ(producer.listenerCount(), 2u);
    }
    EXPECT_EQ(producer.listenerCount(), 1u);
    producer.send(2);
    EXPECT_EQ(listener.received.size(), 1u);
}

TEST(KelObject, CopiesShareNoRelations)
{
    TestObject producer;
    TestObject listener;
    producer.addEventListener(&listener);
    {
        TestObject producerCopy(producer);
        TestObject listenerCopy(listener);
        EXPECT_EQ(producerCopy.listenerCount(), 0u);
        EXPECT_EQ(listenerCopy.producerCount(), 0u);
        listenerCopy = listener;
        EXPECT_EQ(listenerCopy.producerCount(), 0u);
    }
    EXPECT_EQ(producer.listenerCount(), 1u);
    EXPECT_EQ(listener.producerCount(), 1u);
}

TEST(KelObject, ReportsIntoTheTargetsOfAProgressRecord)
{
    int32_t value = 0;
    bool stop = false;
    KelProgress window;
    window.setProgressPtr(&value, nullptr, nullptr, &stop);
    TestObject worker;
    worker.setProgressObjectPtr(&window);
    worker.setProgressValue(123);
    worker.setProgressTitle("estimating");
    EXPECT_EQ(value, 123);
    EXPECT_EQ(window.getProgressTitle(), "estimating");
    stop = true;
    EXPECT_TRUE(worker.getProgressStop());
}

TEST(KelObject, AssignedObjectReportsIntoItsOwnStorageOnceTheSourceIsGone)
{
    TestObject target;
    {
        TestObject source;
        source.setProgressValue(250);
        target = source;
    }
    target.setProgressValue(600);
    EXPECT_EQ(target.getProgressValue(), 600);
}

} // namespace
