#pragma once
// The settings file through SQLite: opening and checking it, reading every row, writing one row.
// Keys and values only ever travel as bound parameters.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/setting_value.h"
#include "engine/store/store_options.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoreOpenProblem {
    enum class Kind {
        Unusable,     // not a database at all, or our store damaged: move it aside
        Unavailable,  // busy, unreadable, out of resources, or nowhere to create it: leave it alone
        Foreign,      // a folder, a device, or another program's database: leave it alone
    };
    Kind kind = Kind::Unavailable;
    std::string reason;
    bool busy = false;  // another connection holds the file: worth trying again shortly
};

struct LoadedStore;

class StoreDatabase {
public:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };

    // Opens the file (creating it unless read-only), checks it and reads every setting.
    static std::variant<LoadedStore, StoreOpenProblem> open(const std::filesystem::path& file,
                                                            const StoreOptions& options);

    // Saves one setting in its own transaction; on failure returns why.
    std::optional<std::string> write(std::string_view key, const SettingValue& value);

private:
    StoreDatabase() = default;
    static std::variant<LoadedStore, StoreOpenProblem> openOnce(const std::filesystem::path& file,
                                                                const StoreOptions& options, bool immutable);

    std::unique_ptr<sqlite3, CloseConnection> connection_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;  // null when read-only
};

struct LoadedStore {
    StoreDatabase database;
    std::vector<SettingEntry> entries;
    std::vector<std::string> warnings;  // rows skipped, journal mode refused and the like
};

}  // namespace engine
