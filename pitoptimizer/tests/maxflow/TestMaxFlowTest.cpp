#include "flow/FixedMemory.h"
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/TestMaxFlow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kData = std::string(KEL_TEST_DATA_DIR) + "/dimacs";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(TestMaxFlow, NamesEveryCodeAndBuildsSolversForFourOfThem)
{
    EXPECT_EQ(TestMaxFlow::getAlgorithmName(2).rfind("Dinic Blocking Flow ; ", 0), 0u);
    EXPECT_NE(TestMaxFlow::getAlgorithmName(2).find("2011-2012"), std::string::npos);
    EXPECT_EQ(TestMaxFlow::getAlgorithmName(4).rfind("Send relabel with dynamic trees ; ", 0), 0u);
    EXPECT_NE(TestMaxFlow::getAlgorithmName(9).find("1990-1991"), std::string::npos);
    EXPECT_EQ(TestMaxFlow::getAlgorithmName(13).rfind("Goldberg 3 ; ", 0), 0u);
    EXPECT_EQ(TestMaxFlow::getAlgorithmName(16), "");
    for (int32_t code = 0; code <= 16; ++code)
        EXPECT_EQ(TestMaxFlow::getAlgorithm(code) != nullptr, code >= 1 && code <= 4) << code;
}

TEST(TestMaxFlow, EverySolverPassesOnTheTestFiles)
{
    TestMaxFlow harness;
    for (const char* file : {"chain.max", "routes.max", "random40.max"}) {
        for (int32_t code = 1; code <= 4; ++code) {
            int32_t ms = -1;
            EXPECT_TRUE(harness.runAlgo(kData + "/" + file, code, &ms)) << file << " " << code;
            EXPECT_GE(ms, 0);
        }
    }
}

TEST(TestMaxFlow, CodesWithoutSolverAreReportedUnavailable)
{
    TestMaxFlow harness;
    int32_t ms = -1;
    EXPECT_FALSE(harness.runAlgo(kData + "/chain.max", 7, &ms));
    EXPECT_EQ(ms, 0);
    std::ostringstream report;
    std::vector<TestMaxFlow::Runtime> runtimes;
    EXPECT_FALSE(harness.runAlgos(kData + "/chain.max", {2, 7}, &report, &runtimes));
    const std::vector<std::string> text = lines(report.str());
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0], std::string(43, '-'));
    EXPECT_EQ(text[1], kData + "/chain.max");
    EXPECT_EQ(text[2], std::string(43, '-'));
    // "2 : (<ms> ms)<name>"
    const std::string name = TestMaxFlow::getAlgorithmName(2);
    ASSERT_EQ(text[3].rfind("2 : (", 0), 0u) << text[3];
    const size_t digits = text[3].find_first_not_of("0123456789", 5);
    ASSERT_GT(digits, 5u);
    EXPECT_EQ(text[3].substr(digits), " ms)" + name);
    EXPECT_EQ(text[4], "7 : (unavailable) " + TestMaxFlow::getAlgorithmName(7));
    ASSERT_EQ(runtimes.size(), 2u);
    EXPECT_EQ(runtimes[0].runs, 1);
    EXPECT_EQ(runtimes[0].errors, 0);
    EXPECT_EQ(runtimes[1].algorithm, 7);
    EXPECT_EQ(runtimes[1].runs, 0);
}

TEST(TestMaxFlow, StoredArcsComeFirstInSolverNumbers)
{
    TestMaxFlow harness;
    harness.addEdge(0, 2, 4); // node 1 to node 3 of the file
    EXPECT_EQ(harness.getNbVertices(), 0);
    EXPECT_EQ(harness.getMaxFlow(0, 2), 0);
    DinicBlockingFlow solver;
    harness.addEdges(&solver);
    int32_t source = 0, sink = 0, nodes = 0;
    ASSERT_TRUE(solver.loadDimacsOrDie(kData + "/chain.max", &source, &sink, &nodes));
    EXPECT_EQ(solver.getMaxFlow(source, sink), 3 + 4);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(0, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].to, 2);
    EXPECT_TRUE(harness.runAlgo(kData + "/chain.max", 2, nullptr));
}

TEST(TestMaxFlow, RunPrintsTheRankingAndTheVerdict)
{
    TestMaxFlow harness;
    testing::internal::CaptureStdout();
    harness.run(kData + "/*.max", {1, 2, 3, 4, 12});
    const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    const std::string dashes(32, '-');
    // Per file: its name, then its report (a framed name and one status per code).
    constexpr size_t perFile = 1 + 3 + 5;
    ASSERT_EQ(out.size(), 2u + 3u * perFile + 1u + 5u + 2u);
    EXPECT_EQ(out[0], "Running test on files :");
    EXPECT_EQ(out[1], dashes);
    std::vector<std::string> files;
    for (size_t f = 0; f < 3; ++f) {
        const size_t at = 2 + f * perFile;
        files.push_back(out[at]);
        EXPECT_EQ(out[at + 1], std::string(43, '-'));
        EXPECT_EQ(out[at + 2], out[at]);
        for (int32_t code = 1; code <= 4; ++code)
            EXPECT_EQ(out[at + 3 + code].rfind(std::to_string(code) + " : (", 0), 0u) << out[at + 3 + code];
        EXPECT_EQ(out[at + 8], "12 : (unavailable) " + TestMaxFlow::getAlgorithmName(12));
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"chain.max", "random40.max", "routes.max"}));
    const size_t ranking = 2 + 3 * perFile;
    EXPECT_EQ(out[ranking], dashes);
    std::vector<double> averages;
    std::vector<std::string> names;
    for (size_t i = ranking + 1; i < ranking + 5; ++i) {
        // "(<average> ms) <name>"
        ASSERT_EQ(out[i].front(), '(') << out[i];
        size_t used = 0;
        averages.push_back(std::stod(out[i].substr(1), &used));
        ASSERT_EQ(out[i].substr(1 + used, 5), " ms) ") << out[i];
        names.push_back(out[i].substr(used + 6));
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int32_t code = 1; code <= 4; ++code)
        expected.push_back(TestMaxFlow::getAlgorithmName(code));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(std::is_sorted(averages.begin(), averages.end()));
    EXPECT_EQ(out[ranking + 5], "(no run) " + TestMaxFlow::getAlgorithmName(12));
    EXPECT_EQ(out[ranking + 6], dashes);
    EXPECT_EQ(out[ranking + 7], "All is ok.");
}

// A code that failed or refused on any file is listed apart, never among the timed ones,
// and the file's report says which solver did what.
TEST(TestMaxFlow, RefusedRunsAreReportedAndNotRanked)
{
    FixedMemory::installOneGiB();
    const auto dir = std::filesystem::temp_directory_path() / "testmaxflow_refused";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a_small.max") << "p max 3 2\nn 1 s\nn 3 t\na 1 2 4\na 2 3 3\n";
    std::ofstream(dir / "b_huge.max")
        << "p max 2000000000 2\nn 1 s\nn 2000000000 t\na 1 2 5\na 2 2000000000 3\n";
    TestMaxFlow harness;
    testing::internal::CaptureStdout();
    harness.run((dir / "*.max").string(), {2, 3});
    const std::string out = testing::internal::GetCapturedStdout();
    kel::setMemoryStatusProvider(nullptr);
    std::filesystem::remove_all(dir);

    const std::string dinic = TestMaxFlow::getAlgorithmName(2), preflow = TestMaxFlow::getAlgorithmName(3);
    const size_t huge = out.find("b_huge.max\n");
    ASSERT_NE(huge, std::string::npos) << out;
    EXPECT_NE(out.find("2 : (REFUSED) " + dinic + "\n    ", huge), std::string::npos) << out;
    EXPECT_NE(out.find("3 : (REFUSED) " + preflow + "\n    ", huge), std::string::npos) << out;
    EXPECT_NE(out.find("(not ranked: 0 failed, 1 refused) " + dinic + "\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("(not ranked: 0 failed, 1 refused) " + preflow + "\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find(" ms) " + dinic), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 22), "Some errors occurred.\n");
}

TEST(TestMaxFlow, BadFileStopsTheRunWithItsMessage)
{
    const auto dir = std::filesystem::temp_directory_path() / "testmaxflow_bad";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "broken.max") << "p max 3 1\nn 1 s\nn 3 t\na 1 3 -2\n";
    TestMaxFlow harness;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    harness.run((dir / "*.max").string(), {2});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, (dir / "broken.max").string() +
                       ":4:7: error: arc capacity: integer between 0 and 2147483647 expected\n");
    EXPECT_NE(out.find("broken.max\n"), std::string::npos);
    EXPECT_NE(out.find("(no run) " + TestMaxFlow::getAlgorithmName(2)), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 22), "Some errors occurred.\n");
}

} // namespace
