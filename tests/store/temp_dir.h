/*
 * Ties a private folder on disk to the lifetime of a stack object, and reads or writes whole files
 * as raw bytes.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace store_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zed-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real name; on failure path_
        // stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the folder while the original still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the semicolon, so the bytes are written out before the
    // function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace store_test
