#pragma once
// The saved-settings store: int, float and string values under string keys, kept in one SQLite
// file and mirrored in memory so reads never touch the disk.
//
// - A missing key reads as 0, 0.0f or "". So does a key read as another type than it was last
//   set with (getInt of a string key gives 0); a set replaces both value and type.
// - Every set is in the file when it returns (one transaction per set).
// - Nothing here throws or crashes on a bad file, and only the game's own store is ever changed.
//   A file that is no database at all, or a store of ours that fails to read, is moved aside
//   ("<file>.corrupt-YYYYMMDD-HHMMSS") and a fresh one started. A folder, a device or another
//   program's database at the path is left exactly as it is, and the store lasts for this run
//   only. A file we may read but not write loads read-only: its settings are there, changes are not kept.
// - A set that cannot be saved is logged, kept in memory, and saved again with the next set that
//   succeeds; set* say whether the value reached the file, and unsavedKeys() which have not yet.
// - While open, the store holds the file's lock: another opener waits up to two seconds for its
//   turn (so `prefs set` commands run one after another), then is refused with "database is
//   locked" rather than silently overwriting what it never saw.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/setting_value.h"
#include "engine/store/store_database.h"
#include "engine/store/store_options.h"

namespace engine {

class SettingsStore {
public:
    // Opens or creates the file, creating its folders as needed.
    static SettingsStore open(const std::filesystem::path& file, const StoreOptions& options = {});
    // A store that never touches the disk (tests, tools).
    static SettingsStore inMemory();
    static std::filesystem::path defaultPath();

    SettingsStore(SettingsStore&&) noexcept = default;
    SettingsStore& operator=(SettingsStore&&) noexcept = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() = default;

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    // The value with its type, or null for a missing key. Valid until the next set.
    const SettingValue* find(std::string_view key) const;

    // True when the value is kept as the store promises: in the file on return (or, for
    // inMemory(), in memory). False when it should be in the file and is not: it is kept in
    // memory, listed by unsavedKeys(), and saved with the next set that succeeds.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    // Every setting, sorted by key (bytewise).
    std::vector<SettingEntry> entries() const;

    const std::filesystem::path& path() const { return path_; }
    // False when settings last for this run only.
    bool isPersistent() const { return database_.has_value(); }
    // A file was asked for but could not be opened or created (the log says why).
    bool fileUnavailable() const { return fileWanted_ && !database_; }
    // True while some set could not be saved (full disk, read-only file, no file at all).
    bool writesFailing() const { return writesFailing_; }
    std::size_t unsavedCount() const { return unsaved_.size(); }
    // Keys set in this run whose latest value is not in the file (sorted). Empty for inMemory(),
    // which keeps no file by design.
    std::vector<std::string> unsavedKeys() const { return {unsaved_.begin(), unsaved_.end()}; }
    bool isUnsaved(std::string_view key) const { return unsaved_.contains(key); }
    // The file could be read but not written: settings loaded, changes are kept in memory only.
    bool isReadOnly() const { return readOnly_; }

private:
    explicit SettingsStore(std::filesystem::path path) : path_(std::move(path)) {}

    // Opens the file as `options` say; moves a damaged store of ours aside; refuses another's.
    void openDatabase(const StoreOptions& options);
    bool set(std::string_view key, SettingValue value);
    bool save(const std::string& key, const SettingValue& value);
    void retryUnsaved();
    void logProblem(std::string_view what) const;

    std::filesystem::path path_;
    std::optional<StoreDatabase> database_;
    std::map<std::string, SettingValue, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;
    bool writesFailing_ = false;
    bool readOnly_ = false;
    bool fileWanted_ = true;  // false for inMemory(), which is not failing when it keeps no file
};

}  // namespace engine
