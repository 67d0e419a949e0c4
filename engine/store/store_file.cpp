/*
 * Works out where the settings file lives and tells its caller what stands at a path. A damaged
 * store is renamed together with its SQLite companion files, so that a new one can start under the
 * old name. The functions share no state and report failure through return values or an error
 * string.
 */
#include "engine/store/store_file.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// SQLite keeps recent commits in "-wal" and that log's index in "-shm". Left behind, they would
// sit beside whatever database is next created under the old name.
constexpr std::array<const char*, 2> kCompanionSuffixes = {"-wal", "-shm"};

// Appends with += because / would insert a separator and name a file inside a folder.
fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// An empty HOME counts as unset. If the password database has no answer either, the result is
// empty and defaultStorePath() becomes relative to the working directory.
fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

bool nameTaken(const fs::path& aside) {
    if (pathExists(aside)) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (pathExists(withSuffix(aside, suffix))) return true;
    }
    return false;
}

}  // namespace

fs::path defaultStorePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        base = homeDirectory() / ".local" / "share";
    }
    return base / "zedline" / "settings.db";
}

std::string currentTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

// Looks at the link itself, so a dangling link still counts as taken.
bool pathExists(const fs::path& path) {
    std::error_code error;
    // A status we cannot read counts as taken: never risk replacing something.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string notARegularFile(const fs::path& path) {
    std::error_code error;
    // Checking the link before its target separates an absent path, which gives an empty string,
    // from a link whose target is absent.
    const fs::file_status link = fs::symlink_status(path, error);
    if (link.type() == fs::file_type::not_found) return {};
    const fs::file_status target = fs::status(path, error);
    switch (target.type()) {
        case fs::file_type::regular: return {};
        case fs::file_type::not_found: return "a link to nothing";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        case fs::file_type::fifo: return "a pipe";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// An absent file also gives false. A bare file name has no parent path, so the current folder is
// checked instead.
bool isWritable(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

std::optional<fs::path> moveAside(const fs::path& file, const std::string& stamp, std::string& error) {
    constexpr int kMaxAttempts = 1000;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        std::string suffix = ".corrupt-" + stamp;
        if (attempt > 1) suffix += "-" + std::to_string(attempt);
        const fs::path aside = withSuffix(file, suffix);
        // A free main name is not enough: a leftover companion under that name would be
        // overwritten by the renames below.
        if (nameTaken(aside)) continue;

        std::error_code renameError;
        fs::rename(file, aside, renameError);
        if (renameError) {
            error = "cannot rename it to " + aside.string() + ": " + renameError.message();
            return std::nullopt;
        }
        // The main file has already moved here, so an empty result does not prove it is still in
        // place; the error text tells the two cases apart.
        for (const char* companion : kCompanionSuffixes) {
            const fs::path from = withSuffix(file, companion);
            if (!pathExists(from)) continue;
            fs::rename(from, withSuffix(aside, companion), renameError);
            if (renameError) {
                error = "moved it to " + aside.string() + " but cannot move " + from.string() + ": " +
                        renameError.message();
                return std::nullopt;
            }
        }
        return aside;
    }
    error = "every name for moving it aside is taken";
    return std::nullopt;
}

}  // namespace engine
