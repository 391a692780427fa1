#include "kelui/ProgressWindow.h"

#include "kelui/ProgressTesting.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Image.h"
#include "kelplat/ProgressSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using kel::ui::ProgressWindow;
using Clock = std::chrono::steady_clock;
using RecordWriter = kel::ui::test::ProgressRecordWriter;

namespace {

void spin(std::chrono::microseconds span)
{
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
    }
}

bool isBarColour(kel::canvas::Color c)
{
    return c == RGB(0, 120, 215);
}

} // namespace

TEST(ProgressWindow, DisablesTheOtherWindowsWhileOpen)
{
    kel::ui::test::ScriptedWindows windows;
    CWnd frame;
    frame.CreateEx(0, "Frame", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CWnd palette;
    palette.CreateEx(0, "Palette", "tools", WS_POPUP | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 100, 100), &frame, 0);
    {
        ProgressWindow progress;
        ASSERT_TRUE(progress.open("Working", &frame));
        EXPECT_FALSE(frame.IsWindowEnabled());
        EXPECT_TRUE(progress.IsWindowEnabled());
        EXPECT_EQ(progress.GetWindowText(), "Working");
        EXPECT_FALSE(progress.open("again"));
        progress.close();
        EXPECT_TRUE(frame.IsWindowEnabled());
        // What was disabled before stays so.
        EXPECT_FALSE(palette.IsWindowEnabled());
        EXPECT_FALSE(progress.isOpen());
    }
}

TEST(ProgressWindow, ShowsTheRecordOfALoopOnTheUiThread)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Start"));
    RecordWriter record(progress);
    record.title("Estimating blocks");
    for (int i = 0; i <= 100; ++i) {
        record.value(i * 5);
        record.text("block " + std::to_string(i));
        spin(std::chrono::microseconds(300));
        if (record.stop())
            break;
    }
    // The last change reaches the window at the next pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs + 5));
    EXPECT_FALSE(record.stop());
    EXPECT_EQ(progress.shownValue(), 500);
    EXPECT_EQ(progress.shownLabel(), "block 100");
    EXPECT_EQ(progress.GetWindowText(), "Estimating blocks");

    const kel::canvas::Image* picture = windows->picture(progress.body());
    ASSERT_NE(picture, nullptr);
    const CRect bar = progress.barRect();
    const int y = (bar.top + bar.bottom) / 2;
    EXPECT_TRUE(isBarColour(picture->pixel(bar.left + bar.Width() / 4, y)));
    EXPECT_TRUE(isBarColour(picture->pixel(bar.left + bar.Width() / 2 - 3, y)));
    EXPECT_FALSE(isBarColour(picture->pixel(bar.left + bar.Width() / 2 + 3, y)));
    EXPECT_FALSE(isBarColour(picture->pixel(bar.left + bar.Width() * 3 / 4, y)));
}

TEST(ProgressWindow, PumpsAtMostEvery20Milliseconds)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Counting"));
    RecordWriter record(progress);
    const auto start = Clock::now();
    for (int i = 0; i < 4000; ++i) {
        record.value(i % 1000);
        spin(std::chrono::microseconds(50));
        record.stop();
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    const int allowed = static_cast<int>(elapsed / ProgressWindow::kPumpIntervalMs) + 2;
    EXPECT_LE(progress.repaints(), allowed) << elapsed << " ms";
    EXPECT_GE(progress.repaints(), 3) << elapsed << " ms";
}

TEST(ProgressWindow, EscStopsALoopOnTheUiThreadAtTheFirstPumpAfterIt)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Stoppable"));
    RecordWriter record(progress);
    // Esc is seen at the first check made one pump interval after the last pump, however long
    // the machine took to get there: within two intervals of the key press.
    EXPECT_FALSE(record.stop());
    windows->injectEscape();
    std::this_thread::sleep_for(std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs + 2));
    EXPECT_TRUE(record.stop());
    EXPECT_TRUE(progress.stopRequested());
}

TEST(ProgressWindow, EscFromAnotherThreadStopsARunningLoop)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Stoppable"));
    RecordWriter record(progress);
    std::atomic<bool> running{false};
    std::thread user([&] {
        while (!running)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        windows->injectEscape();
    });
    int steps = 0;
    while (!record.stop() && steps < 1000000) {
        record.value(++steps % 1000);
        running = true;
        spin(std::chrono::microseconds(100));
    }
    user.join();
    EXPECT_TRUE(progress.stopRequested());
    EXPECT_LT(steps, 100000000);
}

TEST(ProgressWindow, RunsNoPostedTaskWhilePumping)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Busy"));
    RecordWriter record(progress);
    bool ran = false;
    windows->post([&ran] { ran = true; });
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs + 2));
        record.value(i);
    }
    EXPECT_GE(progress.repaints(), 3);
    EXPECT_FALSE(ran);
    progress.close();
    windows->pump();
    EXPECT_TRUE(ran);
}

TEST(ProgressWindow, WorkerAwaitedWithWaitPumping)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Worker"));
    const int repaintsAtStart = progress.repaints();
    std::atomic<bool> started{false};
    auto work = std::async(std::launch::async, [&] {
        RecordWriter record(progress);
        int steps = 0;
        record.text("working");
        while (!record.stop() && steps < 1000000) {
            record.value(++steps % 1000);
            started = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return steps;
    });
    // Esc once the worker has been seen on the screen a few times.
    std::thread user([&] {
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows->injectEscape();
    });
    const int steps = kel::ui::waitPumping(work);
    user.join();
    EXPECT_TRUE(progress.stopRequested());
    EXPECT_LT(steps, 1000000);
    EXPECT_GT(progress.repaints(), repaintsAtStart + 2);
    EXPECT_EQ(progress.shownLabel(), "working");
}

TEST(ProgressWindow, WorkerThreadsNeverPump)
{
    kel::ui::test::ScriptedWindows windows;
    ProgressWindow progress;
    ASSERT_TRUE(progress.open("Elsewhere"));
    const int before = progress.repaints();
    std::thread worker([&] {
        RecordWriter record(progress);
        for (int i = 0; i < 5; ++i) {
            record.value(i * 100);
            std::this_thread::sleep_for(std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs + 2));
            record.stop();
        }
    });
    worker.join();
    EXPECT_EQ(progress.repaints(), before);
    windows->injectEscape();
    kel::ui::waitPumping([] { return true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(ProgressWindow::kPumpIntervalMs + 2));
    kel::ui::pumpProgressWindows();
    EXPECT_EQ(progress.shownValue(), 400);
    EXPECT_TRUE(progress.stopRequested());
}

TEST(ProgressWindow, EscapePendingTakesOnePressEach)
{
    kel::ui::test::ScriptedWindows windows;
    EXPECT_FALSE(kel::ui::escapePending());
    windows->injectEscape();
    windows->injectEscape();
    EXPECT_TRUE(kel::ui::escapePending());
    EXPECT_TRUE(kel::ui::escapePending());
    EXPECT_FALSE(kel::ui::escapePending());
}
