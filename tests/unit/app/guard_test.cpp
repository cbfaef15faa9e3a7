// Handlers and periodic jobs run through the guard: a failure is logged under the job's tag and
// the event loop, and the job itself, carry on.
#include <QApplication>
#include <QTimer>

#include <stdexcept>

#include "app/guard.h"
#include "core/error_log.h"
#include "pet_fixture.h"

class GuardTest : public PetTest {
protected:
    GuardTest() { set_log_file(dir / "pinchlet.log"); }
    ~GuardTest() override { set_log_file({}); }
};

TEST_F(GuardTest, FailingJobsAreLoggedAndTheLoopGoesOn)
{
    int runs = 0;
    PeriodicJobs jobs;
    jobs.add("watch", 0, 5, [&runs] {
        ++runs;
        if (runs == 1)
            throw std::runtime_error("the desktop went away");
        if (runs == 2)
            throw 42; // not even an exception
    });
    jobs.start();
    bool after_throw = false;
    QTimer context;
    guarded_once(&context, 0, "menu", [] { throw std::runtime_error("menu action broke"); });
    guarded_once(&context, 1, "later", [&after_throw] { after_throw = true; });
    QTimer::singleShot(100, [] { QApplication::quit(); });
    QApplication::exec();
    jobs.stop();

    EXPECT_GE(runs, 4) << "the periodic job was scheduled again after each failure";
    EXPECT_TRUE(after_throw) << "the loop went on after a one-shot handler threw";
    const std::string log = dir.read("pinchlet.log");
    EXPECT_NE(log.find("] watch\nfailed: the desktop went away"), std::string::npos) << log;
    EXPECT_NE(log.find("] watch\nfailed with an unknown error"), std::string::npos) << log;
    EXPECT_NE(log.find("] menu\nfailed: menu action broke"), std::string::npos) << log;
}

TEST_F(GuardTest, StoppedJobsNeverRunAgain)
{
    // Two jobs due together: the first stops them all, as quit does, and the second does not run.
    int runs = 0;
    int others = 0;
    PeriodicJobs jobs;
    jobs.add("couple", 0, 1, [&] {
        if (++runs == 2)
            jobs.stop();
    });
    jobs.add("clipboard", 0, 1, [&others] { ++others; });
    jobs.start();
    QTimer::singleShot(50, [] { QApplication::quit(); });
    QApplication::exec();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(others, 1) << "the job due with the stopping one did not run after it";
}

TEST_F(GuardTest, JobsDueSoonRunWithAWakeThatHappensAnyway)
{
    // A tick wakes the program: a job due within an eighth of its period runs with it, one due
    // later waits for its own time, and none runs twice for one due time.
    int soon = 0;
    int later = 0;
    PeriodicJobs jobs;
    jobs.add("couple", 1000, 8000, [&soon] { ++soon; });
    jobs.add("watch", 5000, 8000, [&later] { ++later; });
    jobs.share_wake();
    EXPECT_EQ(soon, 0) << "jobs that have not started share no wake";
    jobs.start();
    jobs.share_wake();
    jobs.share_wake();
    jobs.stop();
    EXPECT_EQ(soon, 1) << "the job due in a second ran with the wake, once";
    EXPECT_EQ(later, 0) << "the job due in five seconds waits for its time";
}
