#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "engine/store/store_file.h"

namespace engine {
namespace {

// Long enough to ride out another connection's commit, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"  // no declared type, so SQLite keeps each value's own storage class
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

using Statement = std::unique_ptr<sqlite3_stmt, StoreDatabase::FinalizeStatement>;

std::string describe(int code, sqlite3* connection) {
    std::string text = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    const std::string generic = sqlite3_errstr(code);
    if (text != generic) text += " (" + generic + ")";
    return text;
}

StoreOpenProblem problemFrom(int code, sqlite3* connection, const std::filesystem::path& file) {
    StoreOpenProblem problem{StoreOpenProblem::Kind::Unavailable, describe(code, connection)};
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            problem.kind = StoreOpenProblem::Kind::Unusable;
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            // Also raised when out of file handles; only a file we truly cannot read goes aside.
            if (isUnreadableFile(file)) problem.kind = StoreOpenProblem::Kind::Unusable;
            break;
        default:
            break;
    }
    return problem;
}

int prepare(sqlite3* connection, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
}

// Runs a statement to the end, keeping the first column of its first row when there is one.
int run(sqlite3* connection, const char* sql, std::string* firstValue = nullptr) {
    Statement statement;
    if (const int code = prepare(connection, sql, statement); code != SQLITE_OK) return code;
    int code = SQLITE_OK;
    bool first = true;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (first && firstValue) {
            const auto* text = sqlite3_column_text(statement.get(), 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// A row as a value, or nothing when what is stored does not fit the type it claims.
std::optional<SettingValue> decodeValue(sqlite3_stmt* row) {
    const std::optional<SettingType> type = parseSettingType(columnText(row, 1));
    if (!type) return std::nullopt;
    const int storage = sqlite3_column_type(row, 2);
    switch (*type) {
        case SettingType::Int: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number < INT_MIN || number > INT_MAX) return std::nullopt;
            return SettingValue{static_cast<int>(number)};
        }
        case SettingType::Float:
            // SQLite stores a NaN as NULL.
            if (storage == SQLITE_NULL) return SettingValue{std::numeric_limits<float>::quiet_NaN()};
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return SettingValue{static_cast<float>(sqlite3_column_double(row, 2))};
        case SettingType::String:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return SettingValue{columnText(row, 2)};
    }
    return std::nullopt;
}

sqlite3_int64 queryInteger(sqlite3* connection, const char* sql, int& code) {
    Statement statement;
    if ((code = prepare(connection, sql, statement)) != SQLITE_OK) return 0;
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return 0;
    code = SQLITE_OK;
    return sqlite3_column_int64(statement.get(), 0);
}

bool hasSettingsTable(sqlite3* connection, int& code) {
    return queryInteger(connection, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                        code) > 0;
}

int capFileSize(sqlite3* connection, std::uint64_t maxFileBytes) {
    int code = SQLITE_OK;
    const sqlite3_int64 pageSize = queryInteger(connection, "PRAGMA page_size", code);
    if (code != SQLITE_OK) return code;
    const sqlite3_int64 pageCount = queryInteger(connection, "PRAGMA page_count", code);
    if (code != SQLITE_OK) return code;
    const auto bytesPerPage = static_cast<std::uint64_t>(std::max<sqlite3_int64>(pageSize, 1));
    const auto capPages = static_cast<sqlite3_int64>(maxFileBytes / bytesPerPage);
    return run(connection, ("PRAGMA max_page_count = " + std::to_string(std::max(capPages, pageCount))).c_str());
}

const char* text(std::string_view view) { return view.data() ? view.data() : ""; }

// One opening attempt: the file, how it is opened, the connection, and what to tell the player.
struct Opening {
    const std::filesystem::path& file;
    const StoreOptions& options;
    sqlite3* connection;
    std::vector<std::string>& warnings;

    StoreOpenProblem problem(int code) const { return problemFrom(code, connection, file); }
};

// Checked before anything is written, so a file that is not ours is moved aside untouched.
// Leaves `select` null for a read-only file without settings yet.
std::optional<StoreOpenProblem> checkExisting(const Opening& opening, bool& tableExists, Statement& select) {
    std::string check;
    if (const int code = run(opening.connection, "PRAGMA quick_check(1)", &check); code != SQLITE_OK) {
        return opening.problem(code);
    }
    if (check != "ok") return StoreOpenProblem{StoreOpenProblem::Kind::Unusable, "failed its check: " + check};
    int code = SQLITE_OK;
    tableExists = hasSettingsTable(opening.connection, code);
    if (code != SQLITE_OK) return opening.problem(code);
    if (tableExists && (code = prepare(opening.connection, kSelectAll, select)) != SQLITE_OK) {
        return StoreOpenProblem{StoreOpenProblem::Kind::Unusable,
                                "not a settings file: " + describe(code, opening.connection)};
    }
    return std::nullopt;
}

std::optional<StoreOpenProblem> prepareForWriting(const Opening& opening, bool tableExists, Statement& select) {
    std::string mode;
    if (const int code = run(opening.connection, "PRAGMA journal_mode = WAL", &mode); code != SQLITE_OK) {
        return opening.problem(code);
    }
    if (mode != "wal") opening.warnings.push_back("journal mode is " + mode + ", not wal");
    const char* synchronous = opening.options.durability == Durability::SurvivesPowerLoss
                                  ? "PRAGMA synchronous = FULL"
                                  : "PRAGMA synchronous = NORMAL";
    if (const int code = run(opening.connection, synchronous); code != SQLITE_OK) return opening.problem(code);
    if (!tableExists) {
        if (const int code = run(opening.connection, kCreateTable); code != SQLITE_OK) return opening.problem(code);
        if (const int code = prepare(opening.connection, kSelectAll, select); code != SQLITE_OK) {
            return opening.problem(code);
        }
    }
    if (opening.options.maxFileBytes > 0) {
        if (const int code = capFileSize(opening.connection, opening.options.maxFileBytes); code != SQLITE_OK) {
            return opening.problem(code);
        }
    }
    return std::nullopt;
}

std::optional<StoreOpenProblem> readEntries(const Opening& opening, sqlite3_stmt* select,
                                            std::vector<SettingEntry>& entries) {
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = columnText(select, 0);
        if (std::optional<SettingValue> value = decodeValue(select)) {
            entries.push_back({std::move(key), std::move(*value)});
        } else {
            opening.warnings.push_back("skipped \"" + key + "\": its stored value does not match its type");
        }
    }
    if (code != SQLITE_DONE) return opening.problem(code);
    return std::nullopt;
}

}  // namespace

void StoreDatabase::CloseConnection::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
void StoreDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::variant<LoadedStore, StoreOpenProblem> StoreDatabase::open(const std::filesystem::path& file,
                                                                const StoreOptions& options) {
    LoadedStore loaded{StoreDatabase(), {}, {}};
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
    loaded.database.connection_.reset(connection);
    const Opening opening{file, options, connection, loaded.warnings};
    if (code != SQLITE_OK) return opening.problem(code);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // Until the file proves good, closing must not fold its write-ahead log into it.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The game owns its file while it runs: holding the lock spares several system calls per set,
    // and a second writer could only overwrite changes it never sees.
    if (!options.readOnly) {
        if (const int locked = run(connection, "PRAGMA locking_mode = EXCLUSIVE"); locked != SQLITE_OK) {
            return opening.problem(locked);
        }
    }

    bool tableExists = false;
    Statement select;
    if (auto problem = checkExisting(opening, tableExists, select)) return *problem;
    if (!options.readOnly) {
        if (auto problem = prepareForWriting(opening, tableExists, select)) return *problem;
    }
    if (!select) return loaded;  // read-only, and nothing saved yet
    if (auto problem = readEntries(opening, select.get(), loaded.entries)) return *problem;
    if (const int prepared = prepare(connection, kUpsert, loaded.database.upsert_); prepared != SQLITE_OK) {
        return opening.problem(prepared);
    }
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return loaded;
}

std::optional<std::string> StoreDatabase::write(std::string_view key, const SettingValue& value) {
    if (!upsert_) return "the file is open read-only";
    sqlite3_stmt* statement = upsert_.get();
    const std::string_view type = settingTypeName(typeOf(value));
    sqlite3_bind_text(statement, 1, text(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    switch (typeOf(value)) {
        case SettingType::Int: sqlite3_bind_int(statement, 3, std::get<int>(value)); break;
        case SettingType::Float: sqlite3_bind_double(statement, 3, std::get<float>(value)); break;
        case SettingType::String: {
            const std::string& string = std::get<std::string>(value);
            sqlite3_bind_text(statement, 3, string.c_str(), static_cast<int>(string.size()), SQLITE_STATIC);
            break;
        }
    }
    const int code = sqlite3_step(statement);
    std::optional<std::string> failure;
    if (code != SQLITE_DONE) failure = describe(code, connection_.get());
    sqlite3_reset(statement);
    return failure;
}

}  // namespace engine
