#pragma once
// A content folder in a fresh temporary directory, filled by the test and removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"

namespace contenttest {

class ContentDir {
public:
    ContentDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zedline-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary content folder");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~ContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes a file under the root, e.g. write("templates/box.json", "{...}").
    void write(std::string_view relativePath, std::string_view text) const {
        const std::filesystem::path file = root_ / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

// Each error as the player would read it: "file: path: message".
inline std::vector<std::string> errorTexts(const engine::ContentErrors& errors) {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.text());
    return out;
}

// The folder this source tree ships its content in.
inline std::filesystem::path shippedContent() { return ZED_SHIPPED_CONTENT; }

}  // namespace contenttest
