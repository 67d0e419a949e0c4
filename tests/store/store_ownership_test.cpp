// The store changes only a file that is its own (or absent): anything else at its path is left
// byte for byte as it was. A read-only file still loads; two short-lived users take turns.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "app/prefs_command.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/store/store_test_helpers.h"
#include "tests/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using store_test::loggedErrorContaining;
using store_test::readBytes;
using store_test::runSql;
using store_test::TempDir;
using store_test::writeBytes;

// The mark the store is expected to leave in SQLite's application_id header field. A database that
// never set the field reads 0 there, which tells an unmarked file from a marked one.
constexpr sqlite3_int64 kOurApplicationId = 0x5A65644C;
// Ends in a semicolon so tests can append further statements by plain concatenation.
constexpr const char* kOurTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";

// Opens read-only so the check itself cannot create or mark the file. When the step gives no row
// the result is -1, which matches neither 0 nor the mark.
sqlite3_int64 applicationId(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &statement, nullptr);
    const sqlite3_int64 id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return id;
}

// Every name under the folder with its size and a hash of its bytes (a folder's own entry marked as such).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        // The link test must come first: the other branches follow links, and reading through the
        // link to /dev/zero would never end.
        if (entry.is_symlink()) files[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) files[name] = "folder";
        else {
            const std::string bytes = readBytes(entry.path());
            // std::hash values are comparable within one run of the program, which is enough
            // because both snapshots are taken by the same process.
            files[name] = std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return files;
}

struct ForeignCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};
void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

class ForeignFile : public testing::TestWithParam<ForeignCase> {};

// Compares the whole folder before opening with the folder after the store is destroyed, so a
// journal left beside the file, or a change made while closing, would show as a difference too.
TEST_P(ForeignFile, IsRefusedAndLeftAsItWas) {
    TempDir dir;
    const auto file = dir / "settings.db";
    GetParam().make(file);
    const auto before = snapshot(dir.path());
    engine::LogCapture log;
    {
        SettingsStore store = SettingsStore::open(file);
        EXPECT_TRUE(store.fileUnavailable());
        EXPECT_TRUE(loggedErrorContaining(log, {file.string()}))
            << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
        EXPECT_TRUE(loggedErrorContaining(log, {"leaving it as it is; settings will last for this run only"}))
            << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
        EXPECT_FALSE(store.setInt("TotalDoller", 5));
        EXPECT_EQ(store.unsavedKeys(), std::vector<std::string>{"TotalDoller"});
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

// AnotherProgramsSettingsTable shares just the table's name with kOurTable, so the name cannot
// decide ownership. Creating a database through ALinkToNothing would show as a new
// settings.db.gone in the snapshot. GoogleTest needs the names from the last lambda to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Store, ForeignFile,
    testing::Values(
        ForeignCase{"AnotherProgramsSettingsTable",
                    [](const fs::path& f) { runSql(f, "CREATE TABLE settings (name, colour); INSERT INTO settings VALUES ('door', 'red')"); }},
        ForeignCase{"AnotherProgramsTables",
                    [](const fs::path& f) { runSql(f, "CREATE TABLE scores (player, points); INSERT INTO scores VALUES ('ann', 3)"); }},
        ForeignCase{"AnotherProgramsWalDatabase",
                    [](const fs::path& f) { runSql(f, "PRAGMA journal_mode = WAL; CREATE TABLE notes (text); INSERT INTO notes VALUES ('x')"); }},
        ForeignCase{"OurTableBesideAnother",
                    [](const fs::path& f) { runSql(f, std::string(kOurTable) + "CREATE TABLE extra (a)"); }},
        ForeignCase{"OurTableUnderAnotherApplicationId",
                    [](const fs::path& f) { runSql(f, std::string("PRAGMA application_id = 42;") + kOurTable); }},
        ForeignCase{"AFolder",
                    [](const fs::path& f) {
                        fs::create_directory(f);
                        writeBytes(f / "inside", "keep me");
                    }},
        ForeignCase{"ALinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        ForeignCase{"ALinkToNothing", [](const fs::path& f) { fs::create_symlink(f.string() + ".gone", f); }}),
    [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// Stores written before the file carried the game's mark still load, and are marked then.
TEST(StoreOwnership, AnUnmarkedStoreOfOursLoadsAndIsMarked) {
    TempDir dir;
    const auto file = dir / "settings.db";
    runSql(file, std::string("PRAGMA journal_mode = WAL;") + kOurTable +
                     "INSERT INTO settings VALUES ('TotalDoller', 'int', 250), ('GameplayDifficulty', 'string', 'Hard')");
    // Without an unmarked file to begin with, the check for the mark at the end would prove
    // nothing.
    ASSERT_EQ(applicationId(file), 0);
    {
        engine::LogCapture log;
        SettingsStore store = SettingsStore::open(file);
        EXPECT_EQ(store.getInt("TotalDoller"), 250);
        EXPECT_EQ(store.getString("GameplayDifficulty"), "Hard");
        EXPECT_TRUE(store.setInt("TotalMedal", 2));
        EXPECT_TRUE(log.entries().empty()) << log.lines().front();
    }
    // The store is destroyed by now, so this reads what reached the file. It shows that the mark
    // is there after opening, writing and closing, not which of these set it.
    EXPECT_EQ(applicationId(file), kOurApplicationId);
    EXPECT_EQ(SettingsStore::open(file).getInt("TotalMedal"), 2);
}

// Runs `body` in a child process as a user who may read but not write the file; true if it passed.
bool asReader(const fs::path& dir, const std::function<bool()>& body) {
    // Without write permission on the folder, SQLite cannot create journal or write-ahead files
    // beside the database. Others get read access because the child may become nobody, whom the
    // folder's owner-only mode from mkdtemp would shut out.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = fork();
    // A child process keeps the change of user away from the other tests. The group goes first, as
    // setgid would fail once root is given up. _exit keeps the child from returning into the test,
    // where TempDir's destructor would remove the folder the parent still uses.
    if (child == 0) {
        // Root may write anything: become nobody to meet the file as a player whose file is read-only.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Removing entries needs write permission on the folder, so TempDir's cleanup depends on this.
    fs::permissions(dir, fs::perms::owner_all);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(StoreOwnership, AReadOnlyFileLoadsAndSaysChangesWillNotBeKept) {
    TempDir dir;
    const auto file = dir / "settings.db";
    // The temporary store is destroyed at the semicolon, before the fork: SQLite forbids carrying
    // an open connection into a child process.
    SettingsStore::open(file).setInt("TotalMedal", 5);
    const auto before = snapshot(dir.path());
    const bool passed = asReader(dir.path(), [&] {
        engine::LogCapture log;
        SettingsStore store = SettingsStore::open(file);
        std::ostringstream out, err;
        const bool listed = runPrefsCommand(store, {"get", "TotalMedal"}, out, err) == 0 && out.str() == "5\n";
        // A refused save still changes the value in memory: the command returns 1 and names the
        // read-only file, while the checks below find 9, marked unsaved.
        const bool refused = runPrefsCommand(store, {"set", "TotalMedal", "int", "9"}, out, err) == 1 &&
                             err.str().find("was not saved: " + file.string() + " is read-only") != std::string::npos;
        const bool said = log.contains("settings store " + file.string() +
                                       ": the file is read-only; its settings are loaded, but changes will not be kept");
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.isReadOnly());
        EXPECT_TRUE(listed) << err.str();
        EXPECT_TRUE(refused) << err.str();
        EXPECT_TRUE(store.isUnsaved("TotalMedal"));
        EXPECT_EQ(store.getInt("TotalMedal"), 9);
        EXPECT_TRUE(said) << testing::PrintToString(log.lines());
        // Failed checks in the child are recorded in its own memory, so the parent learns of them
        // through the exit status.
        return !testing::Test::HasFailure();
    });
    EXPECT_TRUE(passed) << "the read-only store did not load, or claimed a write";
    // Snapshots hold no permissions, so the mode changes made by asReader do not count as a
    // difference.
    EXPECT_EQ(snapshot(dir.path()), before);
}

// Several `prefs set` at once, as from a script: each waits its turn instead of failing with "locked".
TEST(StoreOwnership, ProcessesSettingAtOnceTakeTurns) {
    TempDir dir;
    const auto file = dir / "settings.db";
    // Creates the store before the children start, and accounts for one of the entries counted at
    // the end.
    SettingsStore::open(file).setInt("start", 1);
    constexpr int kProcesses = 4;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            SettingsStore store = SettingsStore::open(file);
            std::ostringstream out, err;
            // The command's result becomes the exit status. _exit runs no destructors, so the
            // value has to be saved by the time the command returns.
            _exit(runPrefsCommand(store, {"set", "key " + std::to_string(i), "int", std::to_string(i)}, out, err));
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a set failed";
    }
    // Each child sets its own key, "key 0" to "key 3", so a lost write shows as a count below 1 +
    // 4 = 5.
    EXPECT_EQ(SettingsStore::open(file).entries().size(), 1u + kProcesses);
}

}  // namespace
