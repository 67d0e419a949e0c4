/*
 * Serves settings from a map in memory and passes each change on to the database when there is
 * one. Opening fills the map from the file; if that fails at any stage, the store still works from
 * memory and fileWanted_ records that a file was expected. A set changes the map first and then
 * tries the file. Keys that did not reach it wait in unsaved_, and the next successful write tries
 * them again.
 */
#include "engine/store/settings_store.h"

#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/store_file.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kThisRunOnly = "settings will last for this run only";

bool createParentFolders(const fs::path& file, std::string& error) {
    const fs::path parent = file.parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (parent.empty()) return true;
    std::error_code code;
    fs::create_directories(parent, code);
    if (code) error = "cannot create folder " + parent.string() + ": " + code.message();
    return !code;
}

}  // namespace

SettingsStore SettingsStore::open(const fs::path& file, const StoreOptions& options) {
    // Built first, so each early return below hands back a usable store without a database.
    SettingsStore store(file);
    if (const std::string what = notARegularFile(file); !what.empty()) {
        store.logProblem("it is " + what + ", not a settings file; leaving it as it is; " + std::string(kThisRunOnly));
        return store;
    }
    StoreOptions effective = options;
    // Opening for writing would fail on such a file, so it is opened read-only and its settings
    // can still be loaded.
    if (!options.readOnly && pathExists(file) && !isWritable(file)) effective.readOnly = true;
    if (std::string error; !effective.readOnly && !createParentFolders(file, error)) {
        store.logProblem(error + "; " + std::string(kThisRunOnly));
        return store;
    }
    store.openDatabase(effective);
    // Set only when the database did open. The warning that follows is for callers who did not ask
    // for read-only themselves.
    store.readOnly_ = store.database_ && effective.readOnly;
    if (store.readOnly_ && !options.readOnly)
        logWarning("settings store " + file.string() +
                   ": the file is read-only; its settings are loaded, but changes will not be kept");
    return store;
}

// Tries the file, and if it is damaged moves it aside and tries once more. database_ is filled
// only at the very end, so each return before that leaves a store that lives in memory.
void SettingsStore::openDatabase(const StoreOptions& options) {
    const fs::path& file = path_;
    auto opened = StoreDatabase::open(file, options);
    if (const auto* problem = std::get_if<StoreOpenProblem>(&opened)) {
        if (problem->kind == StoreOpenProblem::Kind::Foreign) {
            logProblem("cannot use it: " + problem->reason + "; leaving it as it is; " + std::string(kThisRunOnly));
            return;
        }
        // Only a file reported as damaged is moved. One that is merely busy or out of reach may
        // hold good settings and stays in place, as does any file when the caller asked for
        // read-only.
        const bool moveIt =
            problem->kind == StoreOpenProblem::Kind::Unusable && !options.readOnly && pathExists(file);
        if (!moveIt) {
            logProblem("cannot open it: " + problem->reason + "; " + std::string(kThisRunOnly));
            return;
        }
        std::string moveError;
        const auto aside = moveAside(file, currentTimeStamp(), moveError);
        if (!aside) {
            logProblem("the file is unusable (" + problem->reason + ") and " + moveError + "; " +
                       std::string(kThisRunOnly));
            return;
        }
        // Logged before the second attempt, so the log says where the old file went even if that
        // attempt fails.
        logProblem("the file is unusable (" + problem->reason + "); moved it to " + aside->string() +
                   " and started with empty settings");
        // This replaces the value that problem points into, so problem must not be used from here
        // on.
        opened = StoreDatabase::open(file, options);
        if (const auto* retry = std::get_if<StoreOpenProblem>(&opened)) {
            logProblem("cannot create a fresh file: " + retry->reason + "; " + std::string(kThisRunOnly));
            return;
        }
    }

    LoadedStore& loaded = std::get<LoadedStore>(opened);
    for (const std::string& warning : loaded.warnings) {
        logWarning("settings store " + file.string() + ": " + warning);
    }
    for (SettingEntry& entry : loaded.entries) {
        values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
    }
    database_.emplace(std::move(loaded.database));
}

SettingsStore SettingsStore::inMemory() {
    SettingsStore store{fs::path()};
    // Makes save report success without a database, and keeps fileUnavailable false.
    store.fileWanted_ = false;
    return store;
}

fs::path SettingsStore::defaultPath() { return defaultStorePath(); }

const SettingValue* SettingsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

int SettingsStore::getInt(std::string_view key) const {
    const SettingValue* value = find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : 0;
}

float SettingsStore::getFloat(std::string_view key) const {
    const SettingValue* value = find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : 0.0f;
}

std::string SettingsStore::getString(std::string_view key) const {
    const SettingValue* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

bool SettingsStore::setInt(std::string_view key, int value) { return set(key, SettingValue{value}); }
bool SettingsStore::setFloat(std::string_view key, float value) { return set(key, SettingValue{value}); }
bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return set(key, SettingValue{std::string(value)});
}

std::vector<SettingEntry> SettingsStore::entries() const {
    std::vector<SettingEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value});
    return result;
}

// The map is updated before the file, so a value that cannot be saved is still what the getters
// return. save gets the map's own key and value, which stay in place while it runs.
bool SettingsStore::set(std::string_view key, SettingValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    return save(it->first, it->second);
}

bool SettingsStore::save(const std::string& key, const SettingValue& value) {
    // Without a database the result depends on whether a file was wanted: inMemory() succeeds,
    // while a store whose file could not be opened records the key as unsaved and fails.
    if (!database_) {
        writesFailing_ = fileWanted_;  // already logged when the store opened
        if (fileWanted_) unsaved_.insert(key);
        return !fileWanted_;
    }
    // write returns an error text on failure and nothing on success. A read-only database takes
    // this path on every set.
    if (const auto error = database_->write(key, value)) {
        unsaved_.insert(key);
        // Only the first failure is logged. Later ones stay quiet until saving has recovered.
        if (!writesFailing_) {
            logProblem("cannot save \"" + key + "\": " + *error +
                       (readOnly_ ? "; changes are kept for this run only"
                                  : "; keeping changes in memory and saving them again with the next set that succeeds"));
        }
        writesFailing_ = true;
        return false;
    }
    // The newest value has just been written, so the key is dropped before the retry, which would
    // write it again.
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    retryUnsaved();
    // Recovery needs every waiting key saved. If a and b wait, c is set and b fails again, this
    // set still returns true but writesFailing_ stays on.
    if (writesFailing_ && unsaved_.empty()) {
        writesFailing_ = false;
        log("settings store " + path_.string() + ": saving works again; every change is saved");
    }
    return true;
}

// Needs an open database. Stops at the first failure and leaves that key and those after it
// waiting.
void SettingsStore::retryUnsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        // The lookup needs no check: set puts a key in values_ before save can list it as unsaved,
        // and nothing here removes values.
        if (database_->write(*it, values_.find(*it)->second)) return;
        it = unsaved_.erase(it);
    }
}

void SettingsStore::logProblem(std::string_view what) const {
    logError("settings store " + path_.string() + ": " + std::string(what));
}

}  // namespace engine
