#include "exchange/GeometryConnector.h"

#include "StandinFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using GeometryConnection = StandinFixture;

struct Point {
    double X, Y, Z;
};

struct ConversationCase {
    const char* name;
    // Runs the operation on a fresh connector; result file r, mesh files a and b.
    std::function<bool(GeometryConnector&, const std::string& r, const std::string& a,
                       const std::string& b, int32_t* value, bool* stop, std::string* error)>
        run;
    // What the program receives, with <R>, <A> and <B> for the file names.
    std::string received;
    int32_t progress;  // -1: not touched
};

class GeometryConversation : public GeometryConnection,
                             public ::testing::WithParamInterface<ConversationCase> {};

TEST_P(GeometryConversation, CompletesWithTheProgram)
{
    const std::string r = file("result.off"), a = file("a.off"), b = file("b.off");
    int32_t value = -1;
    bool stop = false;
    std::string error = "old";
    {
        // Gone, the connector has let the program finish.
        GeometryConnector connector;
        ASSERT_TRUE(GetParam().run(connector, r, a, b, &value, &stop, &error)) << error;
    }
    // A connection clears the error text; the skin surface was connected beforehand.
    EXPECT_EQ(error, std::string(GetParam().name) == "SkinSurface" ? "old" : "");
    std::string expected = GetParam().received;
    for (const auto& [key, text] : {std::pair{std::string("<R>"), r}, std::pair{std::string("<A>"), a},
                                    std::pair{std::string("<B>"), b}})
        for (auto at = expected.find(key); at != std::string::npos; at = expected.find(key, at + text.size()))
            expected.replace(at, key.size(), text);
    EXPECT_EQ(read("result.off"), expected);
    EXPECT_EQ(value, GetParam().progress);
    EXPECT_EQ(read("geometry_after.txt"), "error\nexit \n");
}

std::string name(const ::testing::TestParamInfo<ConversationCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Operations, GeometryConversation, ::testing::Values(
    ConversationCase{"BooleanUnion",
        [](GeometryConnector& c, auto& r, auto& a, auto& b, int32_t* v, bool* s, std::string* e) {
            return c.boolUnion(a, b, r, v, s, e); },
        "BooleanUnion\n<R>\n<A>\n<B>\n", 800},
    ConversationCase{"BooleanIntersection",
        [](GeometryConnector& c, auto& r, auto& a, auto& b, int32_t* v, bool* s, std::string* e) {
            return c.boolIntersection(a, b, r, v, s, e); },
        "BooleanIntersection\n<R>\n<A>\n<B>\n", 800},
    ConversationCase{"BooleanSubstraction",
        [](GeometryConnector& c, auto& r, auto& a, auto& b, int32_t* v, bool* s, std::string* e) {
            return c.boolSubstraction(a, b, r, v, s, e); },
        "BooleanSubstraction\n<R>\n<A>\n<B>\n", 800},
    ConversationCase{"ConvexHull",
        [](GeometryConnector& c, auto& r, auto&, auto&, int32_t* v, bool* s, std::string* e) {
            return c.convexHull3D({1.5, -2, 3.25, 1e-7, 123456789012.0, 0.1234567890123}, r, v, s, e); },
        "ConvexHull3D\n<R>\n1.5 -2 3.25\n1e-07 1.23456789e+11 0.123456789\n-999 -999 -999\n", 800},
    ConversationCase{"ConcaveHullOfNoPoints",
        [](GeometryConnector& c, auto& r, auto&, auto&, int32_t* v, bool* s, std::string* e) {
            return c.concaveHull3D({}, r, v, s, e); },
        "ConcaveHull3D\n<R>\n-999 -999 -999\n", 800},
    ConversationCase{"AlphaWrapPoints",
        [](GeometryConnector& c, auto& r, auto&, auto&, int32_t* v, bool* s, std::string* e) {
            return c.alphaWrapPoints(0.123456789, 2.0, {0, 0, 1}, r, v, s, e); },
        "AlphaWrapPoints\n<R>\n0.123457\n2\n0 0 1\n-999 -999 -999\n", 800},
    ConversationCase{"ImplicitFunction",
        [](GeometryConnector& c, auto& r, auto&, auto&, int32_t* v, bool* s, std::string* e) {
            return c.implicitFunction(r, {0.5, -1.25}, v, s, e); },
        "ImplicitFunction\n<R>\n0.5\n-1.25\n-999 -999 -999 -999 -999 -999\n", -1},
    ConversationCase{"AlphaWrapMesh",
        [](GeometryConnector& c, auto& r, auto& a, auto&, int32_t* v, bool* s, std::string* e) {
            return c.alphaWrapMesh(0.5, 0.01, a, r, v, s, e); },
        "AlphaWrapMesh\n<R>\n<A>\n0.5\n0.01\n", 800},
    ConversationCase{"Simplify",
        [](GeometryConnector& c, auto& r, auto& a, auto&, int32_t* v, bool* s, std::string* e) {
            return c.simplifyMesh(a, r, 0.25, v, s, e); },
        "Simplify\n<R>\n0.25\n<A>\n", 800},
    ConversationCase{"Subdivision",
        [](GeometryConnector& c, auto& r, auto& a, auto&, int32_t* v, bool* s, std::string* e) {
            return c.meshSubdivision(a, r, 3, 2, v, s, e); },
        "Subdivision\n<R>\n3\n2\n<A>\n", 800},
    ConversationCase{"SkinSurface",
        [](GeometryConnector& c, auto& r, auto&, auto&, int32_t* v, bool* s, std::string* e) {
            std::string initError = "old";
            if (!c.skinSurfaceMeshingInit(r, &initError) || !initError.empty())
                return false;
            const std::vector<Point> points{{1, 2, 3}, {4, 5, 6.5}};
            return c.skinSurfaceMeshing(points, {10, 20}, 25.0, r, v, s, e); },
        "SkinSurfaceMeshing\n<R>\n2.5\n1 2 3 10\n4 5 6.5 20\n-999 -999 -999 -999\n", 800}),
    name);

TEST_F(GeometryConnection, ValidateReturnsTheProgramsReport)
{
    GeometryConnector connector;
    std::string error;
    const std::string log = connector.validate(file("a.off"), file("r.off"), nullptr, nullptr, nullptr, &error);
    EXPECT_EQ(log, "Done\n");
    EXPECT_EQ(read("r.off"), "RepairMesh-Validate\n" + file("r.off") + "\n" + file("a.off") + "\n");
}

TEST_F(GeometryConnection, RepairFollowsProgressBlocks)
{
    mode("progress");
    GeometryConnector connector;
    int32_t value = 0;
    char text[100] = "unchanged";
    std::atomic<bool> sawFirst{false}, sawSecond{false};
    std::string log;
    {
        Watcher watcher([&] {
            const std::string longText(99, 'x');
            sawFirst = eventually([&] {
                return std::atomic_ref<int32_t>(value).load() == 600 && std::string(text) == longText;
            });
            gate("gate1");
            sawSecond = eventually([&] { return std::atomic_ref<int32_t>(value).load() == 700; });
            gate("gate2");
        });
        log = connector.repair("Holes", file("a.off"), file("r.off"), &value, text, nullptr, nullptr);
    }
    EXPECT_TRUE(sawFirst);  // two blocks in one burst: the later one wins, its text cut to 99
    EXPECT_TRUE(sawSecond);
    EXPECT_EQ(std::string(text), std::string(99, 'x'));  // an empty text field changes nothing
    EXPECT_EQ(log, "Checking mesh\nbetween\n\nMesh is valid\nDone\n");
}

TEST_F(GeometryConnection, ProgramsFailureIsReportedWithItsText)
{
    mode("fail");
    GeometryConnector connector;
    std::string error;
    EXPECT_FALSE(connector.boolUnion(file("a.off"), file("b.off"), file("r.off"), nullptr, nullptr, &error));
    EXPECT_EQ(error, "Mesh is not closed\n");
}

TEST_F(GeometryConnection, ErrorTextAfterDoneFailsOnlyWhenAsked)
{
    mode("errortext");
    std::string error;
    GeometryConnector asked;
    EXPECT_FALSE(asked.simplifyMesh(file("a.off"), file("r.off"), 0.5, nullptr, nullptr, &error));
    EXPECT_EQ(error, "Something went wrong\n");
    GeometryConnector notAsked;
    EXPECT_TRUE(notAsked.simplifyMesh(file("a.off"), file("r.off"), 0.5, nullptr, nullptr, nullptr));
}

TEST_F(GeometryConnection, UnknownRequestIsRefused)
{
    GeometryConnector connector;
    std::string error;
    EXPECT_FALSE(connector.operation("Frobnicate", file("a.off"), file("b.off"), file("r.off"), nullptr,
                                     nullptr, &error));
    EXPECT_EQ(error, "Unknown Geometry Function.");
    EXPECT_EQ(read("geometry_exit.txt"), "exit\n");
}

TEST_F(GeometryConnection, MissingProgramIsReported)
{
    std::filesystem::remove(root / "Moravel_External" / "Geometry" / "Geometry");
    std::string error;
    GeometryConnector connector;
    EXPECT_FALSE(connector.boolUnion(file("a.off"), file("b.off"), file("r.off"), nullptr, nullptr, &error));
    EXPECT_EQ(error, "Could not connect to Geometry, make sure external package is installed.");
    GeometryConnector validating;
    EXPECT_EQ(validating.validate(file("a.off"), file("r.off"), nullptr, nullptr, nullptr, &error),
              "Could not validate");
    GeometryConnector repairing;
    EXPECT_EQ(repairing.repair("Holes", file("a.off"), file("r.off"), nullptr, nullptr, nullptr, &error),
              "Could not repair");
}

TEST_F(GeometryConnection, StopEndsTheConversationAndTheProgram)
{
    mode("block");
    GeometryConnector connector;
    bool stop = false;
    std::string error;
    int pid = -1;
    bool result = true;
    {
        Watcher watcher([&] {
            pid = blockingPid();
            std::atomic_ref<bool>(stop).store(true);
        });
        result = connector.alphaWrapMesh(1, 0.1, file("a.off"), file("r.off"), nullptr, &stop, &error);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(error, "Geometry was stopped.");
    EXPECT_TRUE(processGone(pid));
}

TEST_F(GeometryConnection, StopRaisedBeforehandEndsAtOnce)
{
    GeometryConnector connector;
    bool stop = true;
    std::string error;
    EXPECT_FALSE(connector.convexHull3D({0, 0, 0}, file("r.off"), nullptr, &stop, &error));
    EXPECT_EQ(error, "Geometry was stopped.");
}

TEST_F(GeometryConnection, SilentProgramTimesOutAndIsEnded)
{
    mode("silent");
    GeometryConnector connector;
    connector.setTimeout(std::chrono::milliseconds(300));
    std::string error;
    EXPECT_FALSE(connector.boolUnion(file("a.off"), file("b.off"), file("r.off"), nullptr, nullptr, &error));
    EXPECT_EQ(error, "Geometry did not answer in time.");
    EXPECT_TRUE(processGone(blockingPid()));
}

TEST_F(GeometryConnection, ProgramThatEndsWithoutAnAnswerFails)
{
    mode("crash");
    GeometryConnector connector;
    std::string error;
    EXPECT_FALSE(connector.meshSubdivision(file("a.off"), file("r.off"), 2, 2, nullptr, nullptr, &error));
    EXPECT_EQ(error, "Communication problem with Geometry.");
}

TEST_F(GeometryConnection, SkinSurfacesRunOnWorkerThreads)
{
    constexpr int levels = 3;
    std::vector<std::unique_ptr<GeometryConnector>> connectors;
    for (int i = 0; i < levels; ++i) {
        connectors.push_back(std::make_unique<GeometryConnector>());
        std::string error;
        ASSERT_TRUE(connectors.back()->skinSurfaceMeshingInit(file("level" + std::to_string(i)), &error));
    }
    std::vector<char> results(levels, 0);
    std::vector<std::thread> workers;
    for (int i = 0; i < levels; ++i) {
        workers.emplace_back([&, i] {
            const std::vector<Point> points{{double(i), 0, 0}};
            results[i] = connectors[i]->skinSurfaceMeshing(points, {1.0}, 10.0 * i, file("level" + std::to_string(i)),
                                                           nullptr, nullptr, nullptr);
        });
    }
    for (auto& w : workers)
        w.join();
    for (int i = 0; i < levels; ++i) {
        EXPECT_TRUE(results[i]);
        EXPECT_EQ(read("level" + std::to_string(i)),
                  "SkinSurfaceMeshing\n" + file("level" + std::to_string(i)) + "\n" + std::to_string(i) + "\n" +
                      std::to_string(i) + " 0 0 1\n-999 -999 -999 -999\n");
    }
}

} // namespace
