#include "exchange/Graphic.h"

#include "StandinFixture.h"
#include "util/KelPathInfo.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The chart files have fixed names in the shared temporary folder: test processes take
// turns through a lock file there.
class GraphicTest : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        folder = KelPathInfo::getTmpPath();
        // The answer is kept for the run: another test may have removed its folder.
        createdFolder = fs::create_directories(folder);
        lockFd = ::open((folder + "/graphic.test.lock").c_str(), O_CREAT | O_RDWR, 0666);
        ASSERT_GE(lockFd, 0);
        ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
    }
    void TearDown() override
    {
        for (const char* name : {"graphic.par", "graphic.dat", "graphic.gif"})
            fs::remove(folder + "/" + name);
        if (lockFd >= 0) {
            ::flock(lockFd, LOCK_UN);
            ::close(lockFd);
        }
        if (createdFolder)
            fs::remove_all(folder);
        StandinFixture::TearDown();
    }

    std::string tmpFile(const std::string& name) const
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Width and height from a GIF's logical screen descriptor; 0, 0 when it is no GIF.
    std::pair<int, int> gifSize(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        unsigned char head[10] = {};
        in.read(reinterpret_cast<char*>(head), 10);
        if (!in || std::string(reinterpret_cast<char*>(head), 6).rfind("GIF8", 0) != 0)
            return {0, 0};
        return {head[6] | head[7] << 8, head[8] | head[9] << 8};
    }

    std::string folder;
    int lockFd = -1;
    bool createdFolder = false;
};

TEST_F(GraphicTest, FrequencyChartScriptDataAndPicture)
{
    GraphicFreqCumul chart;
    chart.setTitle("Cu \"grade\" \\ %");
    chart.addFrequency(0.25, 10);
    chart.addFrequency(0.5, 20.125);
    chart.addFrequency(1, 1234567);
    chart.addLabel("Mean 2.5");
    chart.addLabel("SD \"x\"");
    const std::string picture = chart.generate();
    EXPECT_EQ(picture, folder + "/graphic.gif");

    const std::string t = folder;
    const std::string expected = "\treset\n\tset term gif size 640,480\n\tset output '" + t +
        "/graphic.gif'\n\tset title \"Cu \\\"grade\\\" \\\\ %\"\n\tset key off\n"
        "\tset grid mxtics mytics xtics ytics -1 0\n\tset mxtics 5\n\tset mytics 5\n\tset auto x\n"
        "\tset yrange [0:1]\n\tset style data histogram\n\tset style histogram cluster gap 1\n"
        "\tset style fill solid border -1\n\tset boxwidth 0.9\n\tset xtic rotate by -45\n"
        "\tLABEL = \" Mean 2.5\\n SD \\\"x\\\"\\n\"\n"
        "\tset obj 1 rect at -3,-4 size char strlen(LABEL), char 1\n"
        "\tset obj 1 fillstyle empty border -1 front\n\tset label 1 at 0,0.9 LABEL front left tc lt 1\n"
        "\tplot '" + t + "/graphic.dat' using 1:2\n\t";
    EXPECT_EQ(tmpFile("graphic.par"), expected);
    EXPECT_EQ(tmpFile("graphic.dat"), "value\tfrequency\n10\t0.25\n20.125\t0.5\n1.23457e+06\t1\n");
    chart.setOrder(false);
    chart.setStyle(1);
    chart.setSize(320, 200);
    chart.clear();
    chart.addFrequency(0.25, 10);
    chart.addFrequency(0.75, 30);
    chart.generate();
    const std::string par = tmpFile("graphic.par");
    EXPECT_NE(par.find("\tset term gif size 320,200\n"), std::string::npos);
    EXPECT_NE(par.find("\tset style data linespoints\n"), std::string::npos);
    EXPECT_NE(par.find("\tLABEL = \"\"\n\tset obj 1 rect"), std::string::npos); // box still drawn
    EXPECT_EQ(tmpFile("graphic.dat"), "value\tfrequency\n30\t0.75\n10\t0.25\n");
}

TEST_F(GraphicTest, LineChartScriptAndData)
{
    GraphicLineChart chart;
    chart.setTitle("Variogram N45");
    chart.setValues({{-1, 0.5, 2}, {10, -1, 3.5}, {20, 0.75, 4}}, {"dir 'a'", "dir \"b\""}, -1,
                    {{"", "x"}, {"n=12"}, {}});
    chart.generate();
    const std::string t = folder;
    const std::string plot = "'" + t + "/graphic.dat' u 1 : 2 w lp t 'dir ''a'''," + "'" + t +
                             "/graphic.dat' u 1 : 3 w lp t 'dir \"b\"'";
    const std::string expected =
        "\treset\n\tset term gif size 640,480\n\tset output '" + t + "/graphic.gif'\n"
        "\tset key inside left top vertical Left noreverse enhanced autotitle nobox\n"
        "set label 1 \"x\" at -1.000000,2.000000, 0 center rotate by 45 back offset character 1, 0, 0\n"
        "set label 2 \"n=12\" at 10.000000,-1.000000, 0 center rotate by 45 back offset character 1, 0, 0\n"
        "\t\tset title \"Variogram N45\"\n\t\tset datafile missing \"-\"\n"
        "\t\tset xtics nomirror rotate by - 45\n\t\tset key noenhanced\n\t\tset xlabel \"Distance\"\n"
        "\t\tset ylabel \"Gamma\"\n\t\tset grid\n\t\tset style data linespoints\n\t\tplot " + plot + "\n";
    EXPECT_EQ(tmpFile("graphic.par"), expected);
    EXPECT_EQ(tmpFile("graphic.dat"), "-\t0.5\t2\n10\t-\t3.5\n20\t0.75\t4\n");
    // Debian's gnuplot draws the picture at the asked size.
    EXPECT_EQ(gifSize(folder + "/graphic.gif"), (std::pair<int, int>{640, 480}));

    // Without point labels the key line is followed by the title line.
    chart.setValues({{1, 2}, {2, 3}}, {"s"}, 0, {});
    chart.setSize(320, 200);
    chart.generate();
    EXPECT_NE(tmpFile("graphic.par").find("nobox\n\t\tset title"), std::string::npos);
    EXPECT_EQ(gifSize(folder + "/graphic.gif"), (std::pair<int, int>{320, 200}));
}

TEST_F(GraphicTest, ConnectorPassesTheScriptAndEndsAStuckGnuplot)
{
    install("gnuplot_standin", "gnuplot/binary/gnuplot");
    GraphicLineChart chart;
    chart.setValues({{1, 2}}, {"s"}, 0, {});
    const std::string picture = chart.generate();
    EXPECT_EQ(read("arguments.txt"), folder + "/graphic.par\n");
    EXPECT_FALSE(fs::exists(picture)); // the old picture was removed; the stand-in drew none

    mode("block");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(GraphicConnector().start("x.par", std::chrono::milliseconds(300)));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
    const int pid = blockingPid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

} // namespace
