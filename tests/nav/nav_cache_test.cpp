/*
 * Requests navigation meshes from a cache and checks where each came from: memory, a writable
 * folder, a shipped folder or a new build. Files are found by a hash of the geometry and build
 * settings, so the same input leads to the same file and a changed input to another. The cache's
 * counters and the captured log tell the sources apart. Tests make a new cache object whenever the
 * disk is meant to answer, since an existing one would answer from memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_cache.h"
#include "tests/nav/test_level.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class NavCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests from sharing files. The seed can repeat between
        // runs, so whatever is left there is removed first.
        dir_ = fs::temp_directory_path() /
               ("zed_nav_cache_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static bool logged(const LogCapture& log, std::string_view fragment) {
        for (const std::string& line : log.lines())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Giving both ends of both ranges makes a difference in length count as unequal, instead of
    // reading past the shorter one.
    static bool sameBytes(const NavMesh& a, const NavMesh& b) {
        return std::equal(a.data().begin(), a.data().end(), b.data().begin(), b.data().end());
    }
    fs::path dir_;
    NavGeometry level_ = navtest::testLevel();
    NavBuildSettings settings_ = navtest::testSettings();
};

}  // namespace

TEST_F(NavCacheTest, SecondRequestIsServedFromMemory) {
    // Without a folder the cache has only its memory to answer from.
    NavMeshCache cache;
    const NavBuildResult first = cache.getOrBuild(level_, settings_);
    const NavBuildResult second = cache.getOrBuild(level_, settings_);
    ASSERT_TRUE(first) << first.error;
    // Compares the pointers: the second request must return the very same mesh, not an equal copy.
    EXPECT_EQ(first.mesh, second.mesh);
    EXPECT_EQ(cache.counts().builds, 1);
    EXPECT_EQ(cache.counts().memoryHits, 1);

    // A single changed setting makes a different request, so it must be built and not answered
    // with the first mesh.
    NavBuildSettings other = settings_;
    other.maxClimb = 0.3f;
    EXPECT_NE(cache.getOrBuild(level_, other).mesh, first.mesh);
    EXPECT_EQ(cache.counts().builds, 2);
}

TEST_F(NavCacheTest, ALaterRunReadsTheMeshFromDisk) {
    NavMeshCache writer(dir_);
    const NavBuildResult built = writer.getOrBuild(level_, settings_);
    ASSERT_TRUE(built);
    EXPECT_TRUE(fs::exists(writer.fileFor(navBuildHash(level_, settings_))));

    // A second cache on the same folder stands for a later run: its memory is empty, so only the
    // file can spare it a build.
    NavMeshCache reader(dir_);
    const NavBuildResult loaded = reader.getOrBuild(level_, settings_);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(reader.counts().builds, 0);
    EXPECT_EQ(reader.counts().diskHits, 1);
    EXPECT_TRUE(sameBytes(*built.mesh, *loaded.mesh));
    EXPECT_EQ(loaded.mesh->calculatePath({-10, 0, -10}, {10, 0, -10}).status, NavPathStatus::Complete);
}

TEST_F(NavCacheTest, DamagedFilesAreRebuiltAndReplaced) {
    NavMeshCache(dir_).getOrBuild(level_, settings_);
    const fs::path file = NavMeshCache(dir_).fileFor(navBuildHash(level_, settings_));
    // Taken while the file is whole. The damage helper reads this many bytes, and each rebuilt
    // file must come back to this size.
    const auto size = fs::file_size(file);

    // Reads the file, lets the case edit the bytes and writes them back, truncating so that a
    // shortened version really ends up shorter. It relies on the file being whole at the start,
    // which holds because the previous case's rebuild replaced it.
    const auto damage = [&](auto&& edit) {
        std::vector<char> bytes(size);
        std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
        edit(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> edit;
        const char* why;
    };
    // Each edit trips a different check, and the reason logged has to match, so a file turned down
    // for the wrong cause fails too.
    const Case cases[] = {
        {"flipped byte", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }, "checksum mismatch"},
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() - 100); }, "wrong length"},
        {"not ours", [](std::vector<char>& b) { b[0] = 'X'; }, "not a cache file"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, "too short"},
    };
    for (const Case& c : cases) {
        damage(c.edit);
        LogCapture log;
        // A new cache for each case, as one that had already loaded the mesh would never look at
        // the damaged file.
        NavMeshCache cache(dir_);
        const NavBuildResult r = cache.getOrBuild(level_, settings_);
        EXPECT_TRUE(r) << c.name;
        EXPECT_EQ(cache.counts().builds, 1) << c.name;
        EXPECT_TRUE(logged(log, "navigation cache: ignoring")) << c.name;
        EXPECT_TRUE(logged(log, c.why)) << c.name;
        EXPECT_EQ(fs::file_size(file), size) << c.name << ": the file is written again whole";
    }
    // The right size alone does not prove a good file, so one more cache has to load what the last
    // case wrote.
    NavMeshCache after(dir_);
    after.getOrBuild(level_, settings_);
    EXPECT_EQ(after.counts().diskHits, 1);
}

TEST_F(NavCacheTest, AnUnwritableDirectoryStillGivesTheMesh) {
    fs::create_directories(dir_);
    // A plain file stands where the cache expects a folder, so nothing can be created beneath it.
    const fs::path blocker = dir_ / "plain_file";
    std::ofstream(blocker) << "not a directory";
    LogCapture log;
    NavMeshCache cache(blocker);
    const NavBuildResult r = cache.getOrBuild(level_, settings_);
    EXPECT_TRUE(r) << r.error;
    EXPECT_TRUE(logged(log, "could not write"));
    EXPECT_EQ(cache.counts().writeFailures, 1);
    // The mesh that could not be saved is still kept in memory, and the second request returns the
    // same one.
    EXPECT_EQ(cache.getOrBuild(level_, settings_).mesh, r.mesh);
}

// Meshes shipped with the game are read before anything is built and never written; a shipped
// folder without this mesh, or with a damaged or stale one, still gives the mesh, and says so.
TEST_F(NavCacheTest, TheShippedFolderIsReadFirstAndNeverWritten) {
    const fs::path shipped = dir_ / "shipped";
    const fs::path writable = dir_ / "user";
    const std::uint64_t hash = navBuildHash(level_, settings_);
    // Filled by using the shipped folder as the writable one of a temporary cache. The caches
    // below get it as their second folder, which is only read.
    NavMeshCache(shipped).getOrBuild(level_, settings_);  // as the build bakes it
    const fs::path file = shipped / NavMeshCache::fileName(hash);
    ASSERT_TRUE(fs::exists(file));

    {
        LogCapture log;
        NavMeshCache cache(writable, shipped);
        ASSERT_TRUE(cache.getOrBuild(level_, settings_));
        EXPECT_EQ(cache.counts().shippedHits, 1);
        EXPECT_EQ(cache.counts().builds, 0);
        EXPECT_FALSE(fs::exists(writable)) << "a shipped mesh is not copied";
        // The message is evaluated only when the check fails, so the first line is not asked for
        // when the log is empty.
        EXPECT_TRUE(log.entries().empty()) << log.lines().front();
    }

    const auto contents = [](const fs::path& at) {
        std::vector<char> bytes(fs::file_size(at));
        std::ifstream(at, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    };
    const std::vector<char> bytes = contents(file);
    NavGeometry other = level_;
    // One extra box is enough to change the hash, giving a well-formed mesh that belongs to
    // different geometry.
    other.addBox({40, 1, 40}, {2, 2, 2});
    NavMeshCache otherCache(dir_ / "other");
    otherCache.getOrBuild(other, settings_);
    const std::vector<char> otherBytes = contents(otherCache.fileFor(navBuildHash(other, settings_)));

    // Creates the folder again because the missing case deletes it, and replaces the whole file,
    // so no case depends on what the one before left behind.
    const auto put = [&](std::vector<char> content) {
        fs::create_directories(shipped);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* said;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove_all(shipped); }, "navigation cache: no shipped mesh "},
        {"damaged", [&] { auto b = bytes; b[b.size() / 2] ^= 0x21; put(b); }, "checksum mismatch"},
        // Another level's mesh under this one's name, as a folder copied by hand might hold.
        {"stale", [&] { put(otherBytes); }, "made from other geometry"},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Read after the case is prepared, so the comparison is with the damaged or stale state. A
        // missing file counts as empty, which also catches one being created there.
        const std::vector<char> shippedBefore = fs::exists(file) ? contents(file) : std::vector<char>{};
        // The previous case left its build here, and it would answer this request from disk in
        // place of the expected build.
        fs::remove_all(writable);
        LogCapture log;
        NavMeshCache cache(writable, shipped);
        const NavBuildResult r = cache.getOrBuild(level_, settings_);
        EXPECT_TRUE(r) << c.name << ": " << r.error;
        EXPECT_EQ(cache.counts().builds, 1) << c.name;
        EXPECT_TRUE(logged(log, c.said)) << c.name;
        EXPECT_TRUE(fs::exists(cache.fileFor(hash))) << c.name << ": the build is kept in the writable folder";
        EXPECT_EQ(fs::exists(file) ? contents(file) : std::vector<char>{}, shippedBefore)
            << c.name << ": the shipped folder is never written";
    }
}

TEST_F(NavCacheTest, ABakedFolderKeepsOnlyTheMeshesItsLevelsUse) {
    NavGeometry other = level_;
    other.addBox({40, 1, 40}, {2, 2, 2});
    NavMeshCache(dir_).getOrBuild(other, settings_);  // a level that has changed since
    std::ofstream(dir_ / "notes.txt") << "not a mesh";

    NavMeshCache bake(dir_);
    bake.getOrBuild(level_, settings_);
    // Only the level's mesh was requested from this cache object, so the other mesh file is the
    // one that counts as unused. Asking for every mesh in use has to come before this call.
    EXPECT_EQ(bake.removeUnusedFiles(), 1);
    EXPECT_TRUE(fs::exists(bake.fileFor(navBuildHash(level_, settings_))));
    EXPECT_FALSE(fs::exists(bake.fileFor(navBuildHash(other, settings_))));
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt")) << "only cache files are removed";
}
