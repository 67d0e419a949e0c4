#pragma once
// A saved-settings file of its own for each test and process, none left over from an earlier
// run, removed with its write-ahead files when the test ends. Declare it before the runtime that
// opens it, so the files go after the runtime has closed the store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace testsupport {

struct SceneStoreFile {
    explicit SceneStoreFile(const std::string& prefix) : path(fresh(prefix)) {}
    ~SceneStoreFile() {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix, ignored);
    }
    SceneStoreFile(const SceneStoreFile&) = delete;
    SceneStoreFile& operator=(const SceneStoreFile&) = delete;

    std::filesystem::path path;

private:
    static std::filesystem::path fresh(const std::string& prefix) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const auto file =
            std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name + ".db");
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return file;
    }
};

}  // namespace testsupport
