// A writer killed with SIGKILL at random moments loses none of the sets it finished.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/store/temp_dir.h"

namespace {

using engine::SettingsStore;

std::string writeKey(int round, int index) {
    return "round " + std::to_string(round) + " write " + std::to_string(index);
}

std::string latestKey(int round) { return "round " + std::to_string(round) + " latest"; }

// The child: set a fresh key and overwrite one key per step, then tell the parent the step is done.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int round, int reportFd) {
    SettingsStore store = SettingsStore::open(file);
    if (!store.isPersistent()) _exit(3);
    for (int index = 0;; ++index) {
        store.setInt(writeKey(round, index), index * 7 + round);
        store.setFloat(latestKey(round), static_cast<float>(index));
        if (store.writesFailing()) _exit(4);
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(5);
    }
}

struct Round {
    int lastReported = -1;  // the highest step the child reported done
    bool killedBySignal = false;
};

Round runRound(const std::filesystem::path& file, int round, int reportsBeforeKill) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(file, round, fds[1]);
    }
    close(fds[1]);
    Round result;
    int index = 0;
    for (int reports = 0; reports < reportsBeforeKill && read(fds[0], &index, sizeof index) == sizeof index;
         ++reports) {
        result.lastReported = index;
    }
    kill(child, SIGKILL);
    // Reports already in the pipe were sent after their step finished: they count too.
    while (read(fds[0], &index, sizeof index) == sizeof index) result.lastReported = index;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

TEST(StoreCrash, EveryReportedSetSurvivesSigkill) {
    store_test::TempDir dir;
    const auto file = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Zero reports kills the child while it opens or creates the file.
    std::uniform_int_distribution<int> reportsBeforeKill(0, 400);

    constexpr int kRounds = 40;
    std::vector<int> lastReported;
    for (int round = 0; round < kRounds; ++round) {
        const Round result = runRound(file, round, round == 0 ? 0 : reportsBeforeKill(random));
        ASSERT_TRUE(result.killedBySignal) << "the writer stopped on its own in round " << round;
        lastReported.push_back(result.lastReported);

        engine::LogCapture log;
        const SettingsStore store = SettingsStore::open(file);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_TRUE(log.entries().empty()) << log.lines().front();
        for (int past = 0; past <= round; ++past) {
            for (int index = 0; index <= lastReported[past]; ++index) {
                ASSERT_TRUE(store.hasKey(writeKey(past, index))) << writeKey(past, index);
                ASSERT_EQ(store.getInt(writeKey(past, index)), index * 7 + past) << writeKey(past, index);
            }
            if (lastReported[past] >= 0) {
                // The child may have finished one more step than it managed to report.
                const float latest = store.getFloat(latestKey(past));
                EXPECT_GE(latest, static_cast<float>(lastReported[past])) << latestKey(past);
                EXPECT_LE(latest, static_cast<float>(lastReported[past] + 1)) << latestKey(past);
            }
        }
    }
    int reportedSets = 0;
    for (const int last : lastReported) reportedSets += last + 1;
    EXPECT_GT(reportedSets, kRounds * 50) << "too few writes reached the kill to test anything";
}

}  // namespace
