#include "exchange/EstimationConnector.h"

#include "StandinFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using EstimationConnection = StandinFixture;

int32_t load(int32_t& value)
{
    return std::atomic_ref<int32_t>(value).load();
}

TEST_F(EstimationConnection, SimulationReportsNodesAndRealizations)
{
    EstimationConnector connector;
    int32_t value = -5;
    bool stop = false;
    char text[100] = "";
    std::atomic<bool> first{false}, second{false};
    bool result = false;
    {
        Watcher watcher([&] {
            first = eventually([&] { return load(value) == 500; });
            gate("gate1");
            // 4 runs side by side, 10 realizations: the counter goes to 2, and 2 x 4 = 8.
            second = eventually([&] { return load(value) == 100 && std::string(text) == "Simulating 8/10"; });
            gate("gate2");
        });
        result = connector.startGSLib("GsLib/sgsim", "/work/Simulation1.param\n", &value, &stop, text, 1000,
                                      10, 4, 0);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(read("answer.txt"), "/work/Simulation1.param\n");
}

TEST_F(EstimationConnection, KrigingFollowsEstimates)
{
    mode("estimate");
    EstimationConnector connector;
    int32_t value = 0;
    bool stop = false;
    char text[100] = "kept";
    std::atomic<bool> seen{false};
    bool result = false;
    {
        Watcher watcher([&] {
            seen = eventually([&] { return load(value) == 250; });
            gate("gate1");
        });
        result = connector.startGSLib("GsLib/kt3d", "Kriging_GsLib.param\n", &value, &stop, text, 1000, 1, 1, 0);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(seen);
    EXPECT_STREQ(text, "kept");
}

TEST_F(EstimationConnection, OtherRunsStaySilent)
{
    mode("quick");
    EstimationConnector connector;
    int32_t value = 77;
    bool stop = false;
    char text[100] = "kept";
    EXPECT_TRUE(connector.startGSLib("GsLib/ik3d", "x.param\n", &value, &stop, text, 1000, 10, 4, 1));
    EXPECT_EQ(value, 0);
    EXPECT_STREQ(text, "kept");
}

struct EndCase {
    const char* mode;
    bool result;
    bool blocks;  // the program keeps running until it is ended
};

class GslibEnds : public EstimationConnection, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GslibEnds, ReportTheProgramsOutcome)
{
    mode(GetParam().mode);
    int pid = -1;
    bool result = !GetParam().result;
    {
        EstimationConnector connector;
        connector.setTimeout(std::chrono::milliseconds(300));
        int32_t value = 0;
        bool stop = false;
        char text[100] = "";
        result = connector.startGSLib("GsLib/sgsim", "a.param\n", &value, &stop, text, 100, 1, 1, 0);
        if (GetParam().blocks)
            pid = blockingPid();
        EXPECT_EQ(result, GetParam().result);
        if (GetParam().blocks) {
            EXPECT_TRUE(processGone(pid)) << "the program was left running";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GslibEnds, ::testing::Values(
    EndCase{"exception", false, true},  // "Program Exception" fails and ends the program
    EndCase{"crash", false, false},     // output closed by a crash is no success
    EndCase{"exit", true, false},       // output closed by a clean exit is
    EndCase{"silent", false, true}));   // silence beyond the time-out

TEST_F(EstimationConnection, StopEndsTheRunAndTheProgram)
{
    for (const char* program : {"GsLib/sgsim", "SGemsConsole/console"}) {
        std::filesystem::remove(work() / "blocking");
        mode("block");
        EstimationConnector connector;
        int32_t value = 0;
        bool stop = false;
        char text[100] = "";
        int pid = -1;
        bool result = true;
        {
            Watcher watcher([&] {
                pid = blockingPid();
                std::atomic_ref<bool>(stop).store(true);
            });
            std::string log;
            result = std::string(program) == "GsLib/sgsim"
                         ? connector.startGSLib(program, "a.param\n", &value, &stop, text, 100, 1, 1, 0)
                         : connector.startSGems(program, "a.py\n", &value, &stop, text, 1, &log);
        }
        EXPECT_FALSE(result) << program;
        EXPECT_TRUE(processGone(pid)) << program;
    }
}

TEST_F(EstimationConnection, MissingProgramFails)
{
    std::filesystem::remove(root / "Moravel_External" / "GsLib" / "sgsim");
    EstimationConnector connector;
    int32_t value = 0;
    bool stop = false;
    char text[100] = "";
    EXPECT_FALSE(connector.createProcess("GsLib/sgsim"));
    EXPECT_FALSE(connector.startGSLib("GsLib/sgsim", "a\n", &value, &stop, text, 1, 1, 1, 0));
}

TEST_F(EstimationConnection, ProgramsStartedEarlyRunOnWorkerThreads)
{
    mode("quick");
    constexpr int runs = 4;
    std::vector<std::unique_ptr<EstimationConnector>> connectors;
    for (int i = 0; i < runs; ++i) {
        connectors.push_back(std::make_unique<EstimationConnector>());
        ASSERT_TRUE(connectors.back()->createProcess("GsLib/sgsim"));
    }
    int32_t value = 0;
    bool stop = false;
    char text[100] = "";
    std::vector<char> results(runs, 0);
    std::vector<std::thread> workers;
    for (int i = 0; i < runs; ++i)
        workers.emplace_back([&, i] {
            results[i] = connectors[i]->startGSLib("GsLib/sgsim", "Simulation" + std::to_string(i) + ".param\n",
                                                   &value, &stop, text, 1000, runs, runs, i);
        });
    for (auto& w : workers)
        w.join();
    for (int i = 0; i < runs; ++i)
        EXPECT_TRUE(results[i]) << i;
    const std::string answers = read("answer.txt");
    for (int i = 0; i < runs; ++i)
        EXPECT_NE(answers.find("Simulation" + std::to_string(i) + ".param\n"), std::string::npos);
}

TEST_F(EstimationConnection, SgemsReportsRealizationsAndPercentages)
{
    EstimationConnector connector;
    int32_t value = 0;
    bool stop = false;
    char text[100] = "";
    std::string log = "old";
    std::atomic<bool> first{false}, second{false};
    bool result = false;
    {
        Watcher watcher([&] {
            first = eventually([&] { return load(value) == 425 && std::string(text) == "working on realization 1 of 2"; });
            gate("gate1");
            // 30 characters without a line feed are copied whole; a lower percentage is ignored.
            second = eventually([&] { return std::string(text) == "working on realization 2 of 2 "; });
            gate("gate2");
        });
        result = connector.startSGems("SGemsConsole/console", "/work/Simulation0.py\n", &value, &stop, text, 2, &log);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(value, 425);
    EXPECT_EQ(log, "");
    EXPECT_EQ(read("answer.txt"), "/work/Simulation0.py\n");
}

struct SgemsCase {
    const char* mode;
    bool result;
    const char* log;
};

class SgemsEnds : public EstimationConnection, public ::testing::WithParamInterface<SgemsCase> {};

TEST_P(SgemsEnds, ReportThroughResultAndLog)
{
    mode(GetParam().mode);
    EstimationConnector connector;
    int32_t value = 0;
    bool stop = false;
    char text[100] = "";
    std::string log;
    bool result = !GetParam().result;
    {
        Watcher watcher([&] { gate("gate1"); });
        result = connector.startSGems("SGemsConsole/console", "a.py\n", &value, &stop, text, 1, &log);
    }
    EXPECT_EQ(result, GetParam().result);
    // The burst that holds the failure may also hold the program's last words.
    EXPECT_EQ(log.substr(0, std::strlen(GetParam().log)), GetParam().log) << log;
}

INSTANTIATE_TEST_SUITE_P(Modes, SgemsEnds, ::testing::Values(
    SgemsCase{"failedrun", true, "The script failed to run: name 'sgems' is not defined\n"},
    SgemsCase{"eof", true, "Error : STREAM_EOF\n"},
    SgemsCase{"crash", false, "Error : STREAM_EOF\n"}));

} // namespace

#include "objects/KelProgress.h"

namespace {

// The progress window's variables, shared by a progress record and the connector.
TEST_F(EstimationConnection, ProgressReachesTheProgressRecord)
{
    int32_t value = 0;
    char title[100] = "";
    char text[100] = "";
    bool stop = false;
    KelProgress record;
    record.setProgressPtr(&value, title, text, &stop);

    EstimationConnector connector;
    std::atomic<bool> first{false}, second{false};
    bool result = false;
    {
        Watcher watcher([&] {
            first = eventually([&] { return record.getProgressValue() == 500; });
            gate("gate1");
            second = eventually([&] {
                return record.getProgressValue() == 100 && record.getProgressText() == "Simulating 2/2";
            });
            gate("gate2");
        });
        result = connector.startGSLib("GsLib/sgsim", "run.param\n", &value, &stop, text, 1000, 2, 1, 0);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(record.getProgressStop());
}

} // namespace
