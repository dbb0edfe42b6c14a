/*
 * Checks how a task pool hands tasks to its agents, using agents whose answer to Start is fixed by
 * the test. Tasks wait in order of priority, and Update frees agents whose task is done, updates
 * the running ones and offers waiting tasks to free agents. The scripted agents write what happens
 * to them into one shared recorder, and the tests compare that record and the pool's counts after
 * each Update. A last test looks at the serial ids of the real task kinds.
 */
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/DownloadTask.h"
#include "framework/LoadResourceTasks.h"
#include "framework/TaskPool.h"
#include "framework/WebRequestTask.h"

using namespace halvor::OrinFramework;

namespace {

// Lets a test choose the id and priority itself, so expected orders can be written as plain
// numbers.
struct Job : TaskBase {
    Job(int id, int priority) : TaskBase(id, priority) {}
};

// Records every call; answers Start with `answer` (or what `answerFor` says for a task id).
struct Recorder {
    // Initialize, Update and Shutdown are entered here under the agent's name. Start goes into
    // started instead, as the task's id, and Reset leaves no entry.
    std::vector<std::string> calls;
    std::vector<int> started;
};

// Stands in for a real agent without doing any work, so a task finishes only when the agent
// answers that it is done or the test calls SetDone on it. The agent keeps a pointer to the task
// from Start until Reset and does not own it.
class ScriptedAgent : public ITaskAgent<Job> {
public:
    ScriptedAgent(Recorder& recorder, std::string name, StartTaskStatus answer)
        : recorder_(recorder), name_(std::move(name)), answer_(answer) {}

    Job* Task() const override { return task_; }
    void Initialize() override { recorder_.calls.push_back(name_ + ".Initialize"); }
    void Update(float elapse, float realElapse) override {
        // The numbers are formatted with six decimals, so 0.5 appears as 0.500000 in the expected
        // text.
        recorder_.calls.push_back(name_ + ".Update " + std::to_string(elapse) + " " + std::to_string(realElapse));
    }
    void Shutdown() override { recorder_.calls.push_back(name_ + ".Shutdown"); }
    StartTaskStatus Start(Job* task) override {
        task_ = task;
        recorder_.started.push_back(task->SerialId());
        // Checked after the task has been recorded, so an attempt that has to wait also appears in
        // started. It takes precedence over the fixed answer.
        if (waitFor == task->SerialId()) return StartTaskStatus::HasToWait;
        return answer_;
    }
    void Reset() override { task_ = nullptr; }

    int waitFor = -1; // answers HasToWait for this task id

private:
    Recorder& recorder_;
    std::string name_;
    StartTaskStatus answer_;
    Job* task_ = nullptr;
};

class TaskPoolTest : public ::testing::Test {
protected:
    ScriptedAgent* AddAgent(const std::string& name, StartTaskStatus answer) {
        auto agent = std::make_unique<ScriptedAgent>(recorder, name, answer);
        // Taken before the move, as the pool owns the agent afterwards. The pointer must not be
        // used once the pool has shut down.
        ScriptedAgent* raw = agent.get();
        pool.AddAgent(std::move(agent));
        return raw;
    }
    // Each job has its own allocation, so the pointers held by the pool stay valid when the vector
    // grows.
    Job* NewJob(int id, int priority) { return jobs.emplace_back(std::make_unique<Job>(id, priority)).get(); }

    // Members are destroyed in reverse order, so the pool goes first, while the jobs it points to
    // and the recorder its agents refer to still exist.
    Recorder recorder;
    std::vector<std::unique_ptr<Job>> jobs;
    TaskPool<Job> pool;
};

// The queue grows from 1 to 2, 1, then 2, 3, 1 and finally 2, 3, 4, 1. Since the agent reports
// each task as done from Start, one agent gets through all four in a single Update.
TEST_F(TaskPoolTest, HigherPrioritiesStartFirstAndEqualOnesInArrivalOrder) {
    AddAgent("a", StartTaskStatus::Done);
    pool.AddTask(NewJob(1, 0));
    pool.AddTask(NewJob(2, 5));
    pool.AddTask(NewJob(3, 5));
    pool.AddTask(NewJob(4, 1));
    pool.Update(0, 0);
    EXPECT_EQ(recorder.started, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
}

// The agent keeps task 1 over two updates. Once the task is marked done, the third Update both
// frees the agent and gives it task 2, so no frame is lost between them.
TEST_F(TaskPoolTest, OneAgentTakesTheNextTaskOnlyAfterTheUpdateThatSeesTheFirstDone) {
    AddAgent("a", StartTaskStatus::CanResume);
    Job* first = NewJob(1, 0);
    pool.AddTask(first);
    pool.AddTask(NewJob(2, 0));
    pool.Update(0.5f, 1.0f);
    EXPECT_EQ(recorder.started, std::vector<int>{1});
    EXPECT_EQ(pool.WorkingAgentCount(), 1);
    pool.Update(0.5f, 1.0f);
    EXPECT_EQ(recorder.calls.back(), "a.Update 0.500000 1.000000"); // running, not done
    first->SetDone(true);
    pool.Update(0, 0);
    EXPECT_EQ(recorder.started, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
}

// Task 1 has the higher priority and is offered first. The agent declines it and, still free,
// takes task 2 in the same Update.
TEST_F(TaskPoolTest, ATaskThatHasToWaitDoesNotBlockTheTasksBehindIt) {
    ScriptedAgent* agent = AddAgent("a", StartTaskStatus::CanResume);
    agent->waitFor = 1;
    pool.AddTask(NewJob(1, 9));
    pool.AddTask(NewJob(2, 0));
    pool.Update(0, 0);
    EXPECT_EQ(recorder.started, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.WaitingTaskCount(), 1); // the waiting task keeps its place
    EXPECT_EQ(pool.WorkingAgentCount(), 1);
    EXPECT_EQ(agent->Task()->SerialId(), 2);
}

TEST_F(TaskPoolTest, TheMostRecentlyFreedAgentIsOfferedTheNextTask) {
    AddAgent("a", StartTaskStatus::CanResume);
    ScriptedAgent* b = AddAgent("b", StartTaskStatus::CanResume);
    pool.AddTask(NewJob(1, 0));
    pool.Update(0, 0);
    EXPECT_EQ(b->Task()->SerialId(), 1); // b was added last: the top of the free stack
}

// The error is not retried: the task leaves the queue and the agent can be used again at once.
TEST_F(TaskPoolTest, UnknownErrorDropsTheTaskAndFreesTheAgent) {
    AddAgent("a", StartTaskStatus::UnknownError);
    pool.AddTask(NewJob(1, 0));
    pool.Update(0, 0);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
    EXPECT_EQ(pool.FreeAgentCount(), 1);
}

TEST_F(TaskPoolTest, RemoveTaskFindsWaitingAndRunningTasks) {
    AddAgent("a", StartTaskStatus::CanResume);
    // The higher priority makes sure that task 1 is the running one and task 2 the waiting one.
    pool.AddTask(NewJob(1, 5));
    pool.AddTask(NewJob(2, 0));
    pool.Update(0, 0);
    EXPECT_FALSE(pool.RemoveTask(99));
    EXPECT_EQ(pool.WaitingTaskCount(), 1);
    EXPECT_EQ(pool.WorkingAgentCount(), 1);
    EXPECT_TRUE(pool.RemoveTask(1)); // running: the agent is free at once
    EXPECT_EQ(pool.FreeAgentCount(), 1);
    EXPECT_TRUE(pool.RemoveTask(2));
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
}

// Before the pause there is something to do in every respect: a running task has been marked done
// and another one waits. The paused Update must neither free the agent nor start task 2, and the
// first Update afterwards does both.
TEST_F(TaskPoolTest, WhilePausedNothingMoves) {
    AddAgent("a", StartTaskStatus::CanResume);
    pool.AddTask(NewJob(1, 0));
    pool.Update(0, 0);
    pool.AddTask(NewJob(2, 0));
    jobs[0]->SetDone(true);
    pool.SetPaused(true);
    // Removes the entries made so far, so that an empty list proves the paused Update called no
    // agent.
    recorder.calls.clear();
    pool.Update(1, 1);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(pool.WorkingAgentCount(), 1);
    EXPECT_EQ(pool.WaitingTaskCount(), 1);
    pool.SetPaused(false);
    pool.Update(1, 1);
    EXPECT_EQ(recorder.started, (std::vector<int>{1, 2}));
}

// First drops two running tasks and a waiting one together, then shuts down with one agent busy
// and one free.
TEST_F(TaskPoolTest, RemoveAllTasksAndShutdown) {
    AddAgent("a", StartTaskStatus::CanResume);
    AddAgent("b", StartTaskStatus::CanResume);
    pool.AddTask(NewJob(1, 0));
    pool.AddTask(NewJob(2, 0));
    pool.AddTask(NewJob(3, 0));
    pool.Update(0, 0);
    EXPECT_EQ(pool.WorkingAgentCount(), 2);
    pool.RemoveAllTasks();
    EXPECT_EQ(pool.FreeAgentCount(), 2);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);

    pool.AddTask(NewJob(4, 0));
    pool.Update(0, 0); // a (freed last) works on 4, b stays free
    recorder.calls.clear();
    pool.Shutdown();
    // The free agent b is shut down before a, which still holds task 4. The list was cleared just
    // before, so it contains nothing but these calls.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"b.Shutdown", "a.Shutdown"}));
    EXPECT_EQ(pool.TotalAgentCount(), 0);
    EXPECT_EQ(pool.WaitingTaskCount(), 0);
}

TEST_F(TaskPoolTest, AddAgentInitialisesAndRefusesNothing) {
    AddAgent("a", StartTaskStatus::Done);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"a.Initialize"});
    // Null is rejected for agents and for tasks alike, and the agent count stays at 1.
    EXPECT_FRAMEWORK_ERROR(pool.AddAgent(nullptr), "Task agent is invalid.");
    EXPECT_EQ(pool.TotalAgentCount(), 1);
    EXPECT_FRAMEWORK_ERROR(pool.AddTask(nullptr), "Task is invalid.");
}

// The task kinds share one base but not one counter: a script's download ids go up by one whatever
// else was queued between them.
TEST(TaskBaseTest, EachKindOfTaskCountsItsOwnSerialIds) {
    DownloadTask firstDownload("a.bin", "http://127.0.0.1/a", 0, 1, {1024, 30}, {}, false, false);
    WebRequestTask firstRequest("http://127.0.0.1/r", std::nullopt, 1, nullptr);
    LoadAssetInBundleTask load(nullptr, "asset", LoadAssetCallbacks({}), {});
    WebRequestTask secondRequest("http://127.0.0.1/r", std::nullopt, 1, nullptr);
    DownloadTask secondDownload("b.bin", "http://127.0.0.1/b", 0, 1, {1024, 30}, {}, false, false);
    // Five tasks were created in turn, so with a shared counter the second download would be four
    // ahead of the first, not one. Differences are compared because the absolute ids depend on
    // what was created earlier in the process.
    EXPECT_EQ(secondDownload.SerialId(), firstDownload.SerialId() + 1);
    EXPECT_EQ(secondRequest.SerialId(), firstRequest.SerialId() + 1);
    EXPECT_EQ(secondDownload.Status(), TaskStatus::Todo);
    EXPECT_FALSE(secondDownload.Done());
}

} // namespace
