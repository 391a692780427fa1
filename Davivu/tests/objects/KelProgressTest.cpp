#include "objects/KelProgress.h"

#include "kelplat/ProgressSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(KelProgress, NewRecordIsEmpty)
{
    const KelProgress progress;
    EXPECT_EQ(progress.getProgressValue(), 0);
    EXPECT_EQ(progress.getProgressTitle(), "");
    EXPECT_EQ(progress.getProgressText(), "");
    EXPECT_FALSE(progress.getProgressStop());
}

TEST(KelProgress, ValuesOnlyRiseThroughTheSetUpForms)
{
    const KelProgress progress;
    progress.setProgressValue(700);
    EXPECT_EQ(progress.setUpProgressValue(500), 700);
    EXPECT_EQ(progress.getProgressValue(), 700);
    EXPECT_EQ(progress.setUpProgressValue(900), 900);

    progress.setProgressFraction(0.9999);
    EXPECT_EQ(progress.getProgressValue(), 999);
    progress.setProgressValue(100);
    EXPECT_EQ(progress.setUpProgressFraction(0.25), 0.25);
    EXPECT_EQ(progress.getProgressValue(), 250);
    EXPECT_EQ(progress.setUpProgressFraction(0.1), 0.25);
}

TEST(KelProgress, TextsKeepAtMost99Bytes)
{
    const KelProgress progress;
    const std::string longTitle(150, 't');
    progress.setProgressTitle(longTitle);
    EXPECT_EQ(progress.getProgressTitle(), longTitle.substr(0, 99));
    progress.setProgressText("short");
    EXPECT_EQ(progress.getProgressText(), "short");
    progress.setProgressText("");
    EXPECT_EQ(progress.getProgressText(), "");
    progress.setProgressTitle("ab");
    EXPECT_EQ(progress.getProgressTitle(), "ab");
}

TEST(KelProgress, RedirectsOnlyThePointersGiven)
{
    int32_t value = 0;
    char title[100] = "window title";
    char text[100] = {};
    bool stop = false;

    const KelProgress progress;
    progress.setProgressValue(5);
    progress.setProgressPtr(nullptr, nullptr, text, nullptr);
    progress.setProgressText("into the window");
    EXPECT_STREQ(text, "into the window");
    EXPECT_EQ(progress.getProgressValue(), 5);  // still the own value

    progress.setProgressPtr(&value, title, nullptr, &stop);
    progress.setProgressValue(300);
    EXPECT_EQ(value, 300);
    EXPECT_EQ(progress.getProgressTitle(), "window title");
    EXPECT_FALSE(progress.getProgressStop());
    stop = true;
    EXPECT_TRUE(progress.getProgressStop());

    progress.resetProgressPtr();
    EXPECT_EQ(progress.getProgressValue(), 5);
    progress.clearProgress();
    EXPECT_EQ(progress.getProgressValue(), 0);
}

TEST(KelProgress, TakesOverTheTargetsOfAnotherRecord)
{
    int32_t value = 0;
    KelProgress window;
    window.setProgressPtr(&value, nullptr, nullptr, nullptr);
    KelProgress worker;
    worker.setProgressPtr(window);
    worker.setProgressValue(42);
    EXPECT_EQ(value, 42);
    worker.setProgressTitle("shared");
    EXPECT_EQ(window.getProgressTitle(), "shared");  // the window's own title buffer
}

TEST(KelProgress, CopyConstructionStartsAFreshRecord)
{
    int32_t value = 0;
    KelProgress redirected;
    redirected.setProgressPtr(&value, nullptr, nullptr, nullptr);
    redirected.setProgressValue(10);

    KelProgress copied(redirected);
    copied.setProgressValue(20);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(copied.getProgressValue(), 20);

    KelProgress assigned;
    assigned = redirected;
    assigned.setProgressValue(30);
    EXPECT_EQ(value, 30);  // an assigned record writes into the redirected targets
}

TEST(KelProgress, AssignedRecordNeverPointsIntoTheSourcesStorage)
{
    KelProgress assigned;
    {
        auto source = std::make_unique<KelProgress>();
        source->setProgressValue(640);
        source->setProgressTitle("from source");
        source->setProgressStop(true);
        assigned = *source;
        source->setProgressValue(1);  // the source's own value is no longer shared
        EXPECT_EQ(assigned.getProgressValue(), 640);
    }
    // The source is gone: the assigned record still works on its own storage.
    assigned.setProgressValue(700);
    EXPECT_EQ(assigned.getProgressValue(), 700);
    EXPECT_EQ(assigned.getProgressTitle(), "from source");
    EXPECT_TRUE(assigned.getProgressStop());
}

TEST(KelProgress, WorkerSeesTheStopFlagSetByAnotherThread)
{
    int32_t value = 0;
    bool stop = false;
    KelProgress window;
    window.setProgressPtr(&value, nullptr, nullptr, &stop);

    std::atomic<int> rounds{0};
    std::thread worker([&] {
        KelProgress progress;
        progress.setProgressPtr(window);
        while (!progress.getProgressStop()) {
            progress.setUpProgressValue(progress.getProgressValue() % 1000 + 1);
            progress.setProgressText("round " + std::to_string(++rounds));
        }
    });
    while (window.getProgressValue() < 10 || window.getProgressText().empty())
        std::this_thread::yield();
    window.setProgressStop(true);
    worker.join();
    EXPECT_GE(rounds.load(), 10);
    EXPECT_TRUE(stop);
}

// A display stand-in: counts its runs and, when armed, sets the stop flag it shows,
// as Esc does.
std::atomic<int> s_pumpRuns{0};
bool* s_pumpStopTarget = nullptr;
void countingPump()
{
    ++s_pumpRuns;
    if (s_pumpStopTarget)
        std::atomic_ref<bool>(*s_pumpStopTarget).store(true);
}

class PumpInstalled {
public:
    PumpInstalled()
    {
        s_pumpRuns = 0;
        s_pumpStopTarget = nullptr;
        kel::setProgressPump(&countingPump);
    }
    ~PumpInstalled() { kel::setProgressPump(nullptr); }
};

TEST(KelProgress, EveryChangeIsCountedAndRunsTheDisplaysPump)
{
    PumpInstalled pump;
    const KelProgress progress;
    const uint64_t before = kel::progressChangeCount();
    progress.setProgressValue(10);
    EXPECT_EQ(progress.setUpProgressValue(5), 10);  // no change, no count
    progress.setUpProgressValue(20);
    progress.setProgressTitle("title");
    progress.setProgressText("text");
    progress.setProgressStop(false);
    EXPECT_EQ(kel::progressChangeCount() - before, 5u);
    EXPECT_EQ(s_pumpRuns.load(), 5);
}

TEST(KelProgress, TheDisplayRunsBeforeTheStopFlagIsRead)
{
    PumpInstalled pump;
    bool stop = false;
    const KelProgress progress;
    progress.setProgressPtr(nullptr, nullptr, nullptr, &stop);
    EXPECT_FALSE(progress.getProgressStop());
    EXPECT_EQ(s_pumpRuns.load(), 1);
    // Esc taken by the display during the read is seen by that same read.
    s_pumpStopTarget = &stop;
    EXPECT_TRUE(progress.getProgressStop());
}

TEST(KelProgress, TextsReadOnAnotherThreadAreNeverMixed)
{
    char text[100] = {};
    const KelProgress progress;
    progress.setProgressPtr(nullptr, nullptr, text, nullptr);
    const std::string first(90, 'a');
    const std::string second(40, 'b');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            progress.setProgressText(i % 2 ? first : second);
        done = true;
    });
    int mixed = 0;
    while (!done) {
        const std::string seen = progress.getProgressText();
        if (!seen.empty() && seen != first && seen != second)
            ++mixed;
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
