// Bad files and failing writes: logged, nothing lost that can be kept, never a crash.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/store/store_file.h"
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

// Sorted because directory_iterator promises no order, and contentOf needs the same order on both
// calls to compare folders. Subfolders are listed but not entered.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Writes the given number of 100-character values. The store closes on return, so callers can read
// or damage the file with no connection of their own still open.
void fillStore(const fs::path& file, int keys) {
    SettingsStore store = SettingsStore::open(file);
    for (int i = 0; i < keys; ++i) store.setString("key " + std::to_string(i), std::string(100, 'v'));
}

// Bytes of a file, or of every file in a folder.
std::string contentOf(const fs::path& path) {
    // For a folder, the names go in with the bytes, so a renamed file counts as a change as well.
    if (!fs::is_directory(path)) return readBytes(path);
    std::string content;
    for (const fs::path& inside : filesIn(path)) content += inside.filename().string() + ":" + readBytes(inside);
    return content;
}

// One way to produce an unusable file: make receives the path where the store will look and must
// leave something non-empty there. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Keeps CTest's listing readable: the case's name instead of its bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadFile : public testing::TestWithParam<BadFileCase> {};

// Runs once per bad file. The store must move the file aside with its bytes intact, log that, and
// work normally on a new file at the old path. A second open then shows that the replacement is
// sound and is not moved as well.
TEST_P(BadFile, IsMovedAsideUntouchedAndAFreshStoreTakesItsPlace) {
    TempDir dir;
    const auto file = dir / "settings.db";
    GetParam().make(file);
    // Taken before the store opens the file, as the reference for the comparison with the moved
    // copy.
    const std::string badBytes = contentOf(file);
    ASSERT_FALSE(badBytes.empty());

    engine::LogCapture log;
    {
        SettingsStore store = SettingsStore::open(file);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.entries().empty());
        store.setInt("TotalDoller", 250);
        EXPECT_FALSE(store.writesFailing());
    }
    EXPECT_TRUE(loggedErrorContaining(log, {file.string(), "unusable", "moved it to " + file.string() + ".corrupt-"}))
        << (log.entries().empty() ? "(nothing logged)" : log.lines().front());

    std::vector<fs::path> aside;
    for (const fs::path& path : filesIn(dir.path())) {
        const std::string name = path.filename().string();
        // SQLite's -wal and -shm files may have been moved along with the database; they are left
        // out so that the count covers main files only.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("settings.db.corrupt-") && !companion) aside.push_back(path);
    }
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of raw bytes.
    EXPECT_TRUE(contentOf(aside.front()) == badBytes) << "the file moved aside was changed";

    // Drops the messages about the move, so the last check sees only what reopening logs.
    log.clear();
    const SettingsStore reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened.getInt("TotalDoller"), 250);
    EXPECT_TRUE(log.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadFile,
    testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& file) {
                        std::string bytes;
                        // A fixed pattern gives the same bytes on every run: it starts 0, 138, 25
                        // and repeats after 251 bytes, since 251 is prime and does not divide
                        // 7919.
                        for (int i = 0; i < 20000; ++i) bytes += static_cast<char>((i * 7919) % 251);
                        writeBytes(file, bytes);
                    }},
        BadFileCase{"TruncatedToHalf",
                    [](const fs::path& file) {
                        fillStore(file, 500);
                        const std::string bytes = readBytes(file);
                        // The first page survives, but its header still describes a database twice
                        // as long as the file.
                        writeBytes(file, bytes.substr(0, bytes.size() / 2));
                    }},
        BadFileCase{"BadHeader",
                    [](const fs::path& file) {
                        fillStore(file, 50);
                        std::string bytes = readBytes(file);
                        // Six bytes replace six, so nothing after them shifts and a single letter
                        // of the SQLite signature is wrong.
                        bytes.replace(0, 6, "SQLitX");
                        writeBytes(file, bytes);
                    }},
        BadFileCase{"DamagedPages",
                    [](const fs::path& file) {
                        // 500 values of 100 characters make about 50 KB, well beyond the 12288
                        // bytes that the fill below reaches.
                        fillStore(file, 500);
                        std::string bytes = readBytes(file);
                        // Page 1 stays intact; the b-tree pages after it are scribbled over.
                        std::fill(bytes.begin() + 4096, bytes.begin() + 4096 * 3, '\x5a');
                        writeBytes(file, bytes);
                    }},
        BadFileCase{"OurMarkOnOtherTables",
                    [](const fs::path& file) {
                        // This is a valid SQLite database with an application_id but only a scores
                        // table, so a readable file carrying the id is still not enough to be
                        // accepted.
                        runSql(file, "PRAGMA application_id = 1516594252; CREATE TABLE scores (a); INSERT INTO scores VALUES (1)");
                    }}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(StoreMoveAside, NeverReplacesAnExistingFileAndTakesTheCompanionsAlong) {
    TempDir dir;
    const auto file = dir / "settings.db";
    writeBytes(file, "main");
    writeBytes(dir / "settings.db-wal", "wal");
    writeBytes(dir / "settings.db.corrupt-20240102-030405", "older");
    // The plain name is taken by a main file and the "-2" name by nothing but a companion. Both
    // count as taken, so the move has to end at "-3"; choosing "-2" would pair the moved file with
    // a stranger's -shm.
    writeBytes(dir / "settings.db.corrupt-20240102-030405-2-shm", "older shm");

    std::string error;
    const auto aside = engine::moveAside(file, "20240102-030405", error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(*aside, dir / "settings.db.corrupt-20240102-030405-3");
    EXPECT_EQ(readBytes(*aside), "main");
    // The -wal belongs to its database and follows it under the new name. Left behind, it would
    // lie next to the fresh database created at the old path.
    EXPECT_EQ(readBytes(dir / "settings.db.corrupt-20240102-030405-3-wal"), "wal");
    EXPECT_EQ(readBytes(dir / "settings.db.corrupt-20240102-030405"), "older");
    EXPECT_EQ(readBytes(dir / "settings.db.corrupt-20240102-030405-2-shm"), "older shm");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "settings.db-wal"));
}

TEST(StoreWriteFailure, FullDiskKeepsValuesInMemoryAndSavesThemOnceThereIsRoom) {
    TempDir dir;
    const auto file = dir / "settings.db";
    engine::LogCapture log;
    std::vector<std::string> unsaved;
    {
        // The size cap of 65536 bytes stands in for a full disk, so the test does not have to fill
        // a real one.
        SettingsStore store = SettingsStore::open(file, {.maxFileBytes = 64 * 1024});
        ASSERT_TRUE(store.isPersistent());
        store.setString("big", std::string(30000, 'b'));  // room to free later
        ASSERT_FALSE(store.writesFailing());
        // Stops at the third failed set. The limit of 2000 ends the loop if the cap never takes
        // effect, and the assertion after it reports that.
        for (int i = 0; i < 2000 && unsaved.size() < 3; ++i) {
            const std::string key = "Total Enemies Kill In Mission" + std::to_string(i);
            const bool saved = store.setInt(key, i);
            // The return value and isUnsaved must tell the same story for each key, whether the
            // set was saved or not.
            EXPECT_EQ(saved, !store.isUnsaved(key)) << key;
            if (!saved) unsaved.push_back(key);
        }
        ASSERT_EQ(unsaved.size(), 3u) << "the cap never filled up";
        EXPECT_EQ(store.unsavedKeys(), unsaved);
        EXPECT_TRUE(loggedErrorContaining(log, {file.string(), "cannot save \"" + unsaved.front() + "\"", "full"}))
            << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
        EXPECT_EQ(log.entries().size(), 1u) << "one line when saving starts failing, not one per set";
        for (const std::string& key : unsaved) EXPECT_TRUE(store.hasKey(key)) << key;
        // The prefix "Total Enemies Kill In Mission" is 29 characters long, so substr(29) leaves
        // the number, which is also the value that was set.
        EXPECT_EQ(store.getInt(unsaved.back()), std::stoi(unsaved.back().substr(29)));

        EXPECT_TRUE(store.setString("big", ""));  // frees pages: this set and the unsaved ones go through
        EXPECT_FALSE(store.writesFailing());
        EXPECT_TRUE(store.unsavedKeys().empty());
        EXPECT_TRUE(log.contains("settings store " + file.string() + ": saving works again; every change is saved"));
    }
    const SettingsStore reopened = SettingsStore::open(file);
    // These values failed to save at first, so finding them after reopening proves that the later
    // successful set wrote them too.
    for (const std::string& key : unsaved) {
        EXPECT_EQ(reopened.getInt(key), std::stoi(key.substr(29))) << key;
    }
    EXPECT_EQ(reopened.getString("big"), "");
}

TEST(StoreWriteFailure, ReadOnlyFileKeepsValuesInMemoryAndTheFileUnchanged) {
    TempDir dir;
    const auto file = dir / "settings.db";
    {
        SettingsStore store = SettingsStore::open(file);
        store.setInt("TotalMedal", 5);
    }
    // Read after the writing store has closed, so the bytes are settled before the read-only open.
    const std::string bytes = readBytes(file);
    engine::LogCapture log;
    {
        SettingsStore store = SettingsStore::open(file, {.readOnly = true});
        EXPECT_EQ(store.getInt("TotalMedal"), 5);
        // A set that cannot be saved returns false but still changes the value in memory, which is
        // why the reads below give 9 and "Hard".
        EXPECT_FALSE(store.setInt("TotalMedal", 9));
        EXPECT_FALSE(store.setString("GameplayDifficulty", "Hard"));
        EXPECT_TRUE(store.writesFailing());
        // The keys come back sorted, not in the order they were set: TotalMedal failed first.
        EXPECT_EQ(store.unsavedKeys(), (std::vector<std::string>{"GameplayDifficulty", "TotalMedal"}));
        EXPECT_EQ(store.getInt("TotalMedal"), 9);
        EXPECT_EQ(store.getString("GameplayDifficulty"), "Hard");
        EXPECT_TRUE(loggedErrorContaining(log, {file.string(), "cannot save \"TotalMedal\"", "read-only"}))
            << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
    }
    EXPECT_EQ(readBytes(file), bytes);
    // The unsaved 9 went away with the read-only store, so the file still gives 5.
    EXPECT_EQ(SettingsStore::open(file).getInt("TotalMedal"), 5);
}

TEST(StoreWriteFailure, NoPlaceForAFileRunsInMemory) {
    TempDir dir;
    writeBytes(dir / "not-a-folder", "x");
    // A parent of this path is a regular file, so the folders for the store cannot be created.
    const auto file = dir / "not-a-folder" / "zedline" / "settings.db";
    engine::LogCapture log;
    SettingsStore store = SettingsStore::open(file);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(loggedErrorContaining(log, {file.string(), "this run only"}))
        << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
    // Having no file does not count as a failing write by itself; the state changes with the first
    // set that cannot be saved.
    EXPECT_FALSE(store.writesFailing());
    EXPECT_FALSE(store.setInt("TotalDoller", 40));
    EXPECT_EQ(store.getInt("TotalDoller"), 40);
    EXPECT_TRUE(store.writesFailing());
    EXPECT_EQ(store.unsavedKeys(), std::vector<std::string>{"TotalDoller"});
    EXPECT_EQ(readBytes(dir / "not-a-folder"), "x");
}

// A lock says nothing bad about the contents, so the store must run without the file rather than
// move it aside as it does with an unusable one. Moving it would take a healthy database away from
// the program using it.
TEST(StoreOpenFailure, AFileLockedByAnotherProgramIsLeftAlone) {
    TempDir dir;
    const auto file = dir / "settings.db";
    {
        SettingsStore store = SettingsStore::open(file);
        store.setInt("TotalDoller", 12);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still admits readers; the exclusive locking mode shuts
    // them out as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);

    engine::LogCapture log;
    {
        SettingsStore store = SettingsStore::open(file);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_TRUE(loggedErrorContaining(log, {file.string(), "cannot open it", "locked"}))
            << (log.entries().empty() ? "(nothing logged)" : log.lines().front());
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT does not give up the file lock. Closing the connection
    // does, and the final open depends on that.
    sqlite3_close(other);
    for (const fs::path& path : filesIn(dir.path())) {
        EXPECT_EQ(path.filename().string().find("corrupt"), std::string::npos) << path << " was moved aside";
    }
    EXPECT_EQ(SettingsStore::open(file).getInt("TotalDoller"), 12);
}

}  // namespace
