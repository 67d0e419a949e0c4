#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/store/store_file.h"

namespace engine {
namespace {

// Only opening waits: long enough for another short-lived user of the file (a `prefs set` holds
// it for a few milliseconds, longer on a machine under load) to finish, short enough that start-up
// never seems stuck. Once open the store holds the lock, so sets never wait.
constexpr auto kOpenPatience = std::chrono::milliseconds(4000);
constexpr auto kRetryPause = std::chrono::milliseconds(5);
constexpr int kBusyTimeoutMs = 100;

// Marks a file as this game's settings store ("ZedL"). Stores written before the mark was set
// have 0 and exactly the settings table; they are recognised by that and marked when next opened.
constexpr sqlite3_int64 kApplicationId = 0x5A65644C;

// SQLite's file header: its magic text, and the application id at bytes 68 to 71 (big-endian).
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::size_t kApplicationIdOffset = 68;
constexpr std::size_t kHeaderBytes = 100;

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
using Connection = std::unique_ptr<sqlite3, StoreDatabase::CloseConnection>;

std::string describe(int code, sqlite3* connection) {
    std::string text = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    const std::string generic = sqlite3_errstr(code);
    if (text != generic) text += " (" + generic + ")";
    return text;
}

StoreOpenProblem problemFrom(int code, sqlite3* connection) {
    StoreOpenProblem problem{StoreOpenProblem::Kind::Unavailable, describe(code, connection)};
    problem.busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            problem.kind = StoreOpenProblem::Kind::Unusable;
            break;
        default:
            // Cannot open, no permission, busy, out of resources: nothing says the file is ours
            // and damaged, so it stays where it is.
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

    StoreOpenProblem problem(int code) const { return problemFrom(code, connection); }
};

std::vector<std::string> schemaObjects(sqlite3* connection, int& code) {
    std::vector<std::string> objects;
    Statement statement;
    if ((code = prepare(connection, "SELECT type, name FROM sqlite_schema ORDER BY name", statement)) != SQLITE_OK)
        return objects;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW)
        objects.push_back(columnText(statement.get(), 0) + " " + columnText(statement.get(), 1));
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    return objects;
}

bool settingsColumnsMatch(sqlite3* connection, int& code) {
    std::string columns;
    Statement statement;
    if ((code = prepare(connection, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", statement)) !=
        SQLITE_OK)
        return false;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) columns += columnText(statement.get(), 0) + ",";
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    return columns == "key,type,value,";
}

std::string listed(const std::vector<std::string>& objects) {
    std::string text;
    for (const std::string& object : objects) text += (text.empty() ? "" : ", ") + object;
    return text.empty() ? "nothing" : text;
}

// Whether the file is this game's store, before anything is written: another program's database
// is refused as it is, and only a store of ours that fails to read is moved aside.
std::optional<StoreOpenProblem> recognise(const Opening& opening, bool& tableExists, bool& marked) {
    int code = SQLITE_OK;
    const sqlite3_int64 applicationId = queryInteger(opening.connection, "PRAGMA application_id", code);
    if (code != SQLITE_OK) return opening.problem(code);
    const std::vector<std::string> objects = schemaObjects(opening.connection, code);
    if (code != SQLITE_OK) return opening.problem(code);
    tableExists = std::find(objects.begin(), objects.end(), "table settings") != objects.end();
    const bool onlySettings = objects.empty() || (objects.size() == 1 && tableExists);
    const bool columnsMatch = !tableExists || settingsColumnsMatch(opening.connection, code);
    if (code != SQLITE_OK) return opening.problem(code);
    marked = applicationId == kApplicationId;
    if (marked) {
        if (!onlySettings || !columnsMatch)
            return StoreOpenProblem{StoreOpenProblem::Kind::Unusable, "its tables are damaged: it holds " + listed(objects)};
        return std::nullopt;
    }
    if (applicationId == 0 && onlySettings && columnsMatch) return std::nullopt;
    return StoreOpenProblem{StoreOpenProblem::Kind::Foreign,
                            "it is another program's database (application id " + std::to_string(applicationId) +
                                ", holding " + listed(objects) + ")"};
}

// Checked before anything is written. Leaves `select` null for a file without settings yet.
std::optional<StoreOpenProblem> checkExisting(const Opening& opening, bool& tableExists, bool& marked,
                                              Statement& select) {
    std::string check;
    if (const int code = run(opening.connection, "PRAGMA quick_check(1)", &check); code != SQLITE_OK) {
        return opening.problem(code);
    }
    if (check != "ok") return StoreOpenProblem{StoreOpenProblem::Kind::Unusable, "failed its check: " + check};
    if (auto problem = recognise(opening, tableExists, marked)) return problem;
    if (tableExists) {
        if (const int code = prepare(opening.connection, kSelectAll, select); code != SQLITE_OK)
            return opening.problem(code);
    }
    return std::nullopt;
}

std::optional<StoreOpenProblem> prepareForWriting(const Opening& opening, bool tableExists, bool marked,
                                                  Statement& select) {
    if (!marked) {
        const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if (const int code = run(opening.connection, mark.c_str()); code != SQLITE_OK) return opening.problem(code);
    }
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
    }
    if (const int code = prepare(opening.connection, kSelectAll, select); code != SQLITE_OK) {
        return opening.problem(code);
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

// A read-only file may be in WAL mode with no companion files and a folder we cannot write:
// SQLite can still read it when told that nothing will change it meanwhile.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Whether the file is ours, decided before SQLite opens it for use: that open takes locks and
// may leave companion files beside a database in WAL mode, which another program's file must be
// spared. The header tells most cases; an unmarked database has its schema read as immutable,
// which takes no lock and writes nothing.
std::optional<StoreOpenProblem> recogniseUnopened(const std::filesystem::path& file, const StoreOptions& options) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // absent, or unreadable: the open says why
    std::string header(kHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    const auto length = static_cast<std::size_t>(in.gcount());
    if (length == 0) return std::nullopt;  // an empty file is a fresh store
    if (length < kHeaderBytes || std::string_view(header).substr(0, kSqliteMagic.size()) != kSqliteMagic)
        return StoreOpenProblem{StoreOpenProblem::Kind::Unusable, "file is not a database"};
    sqlite3_int64 applicationId = 0;
    for (std::size_t i = 0; i < 4; ++i)
        applicationId = (applicationId << 8) | static_cast<unsigned char>(header[kApplicationIdOffset + i]);
    if (applicationId == kApplicationId) return std::nullopt;
    if (applicationId != 0) {
        return StoreOpenProblem{StoreOpenProblem::Kind::Foreign,
                                "it is another program's database (application id " + std::to_string(applicationId) + ")"};
    }
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int code = sqlite3_open_v2(immutableUri(file).c_str(), &raw, flags, nullptr);
    const Connection connection(raw);
    if (code != SQLITE_OK) return std::nullopt;  // the open proper reports it
    std::vector<std::string> warnings;
    StoreOptions readOnly = options;
    readOnly.readOnly = true;
    const Opening opening{file, readOnly, raw, warnings};
    bool tableExists = false;
    bool marked = false;
    auto problem = recognise(opening, tableExists, marked);
    if (problem && problem->kind == StoreOpenProblem::Kind::Foreign) return problem;
    return std::nullopt;  // damage and the like are the open proper's to find and report
}

}  // namespace

void StoreDatabase::CloseConnection::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
void StoreDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::variant<LoadedStore, StoreOpenProblem> StoreDatabase::open(const std::filesystem::path& file,
                                                                const StoreOptions& options) {
    if (auto foreign = recogniseUnopened(file, options)) return *foreign;
    // SQLite's own busy wait does not cover every lock of a file in WAL mode held exclusively by
    // another connection, so a busy open is tried again until the patience runs out.
    const auto giveUp = std::chrono::steady_clock::now() + kOpenPatience;
    auto opened = openOnce(file, options, false);
    while (std::holds_alternative<StoreOpenProblem>(opened) && std::get<StoreOpenProblem>(opened).busy &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kRetryPause);
        opened = openOnce(file, options, false);
    }
    const auto* problem = std::get_if<StoreOpenProblem>(&opened);
    if (options.readOnly && problem && problem->kind == StoreOpenProblem::Kind::Unavailable) {
        auto retry = openOnce(file, options, true);
        if (std::holds_alternative<LoadedStore>(retry)) return retry;
    }
    return opened;
}

std::variant<LoadedStore, StoreOpenProblem> StoreDatabase::openOnce(const std::filesystem::path& file,
                                                                    const StoreOptions& options, bool immutable) {
    LoadedStore loaded{StoreDatabase(), {}, {}};
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | (immutable ? SQLITE_OPEN_URI : 0);
    sqlite3* connection = nullptr;
    const std::string name = immutable ? immutableUri(file) : file.string();
    const int code = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    loaded.database.connection_.reset(connection);
    const Opening opening{file, options, connection, loaded.warnings};
    if (code != SQLITE_OK) return opening.problem(code);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // Until the file proves good, closing must not fold its write-ahead log into it.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The game owns its file while it runs: holding the lock spares several system calls per set,
    // and a second writer could only overwrite changes it never sees.
    if (const int locked = run(connection, "PRAGMA locking_mode = EXCLUSIVE"); locked != SQLITE_OK) {
        return opening.problem(locked);
    }
    // Take the write lock before reading anything. Two openers that both read first would each
    // hold a read lock and wait on the other's to write, and SQLite ends that with "locked" at
    // once; asking for the write lock first makes the second wait its turn.
    if (!options.readOnly) {
        if (const int begun = run(connection, "BEGIN EXCLUSIVE"); begun != SQLITE_OK) return opening.problem(begun);
    }

    bool tableExists = false;
    bool marked = false;
    Statement select;
    auto problem = checkExisting(opening, tableExists, marked, select);
    if (!options.readOnly) {
        // The lock stays with the connection after the commit (exclusive locking mode).
        select.reset();
        if (const int committed = run(connection, "COMMIT"); committed != SQLITE_OK && !problem)
            problem = opening.problem(committed);
        if (!problem) problem = prepareForWriting(opening, tableExists, marked, select);
    }
    if (problem) return *problem;
    if (!select) return loaded;  // read-only, and nothing saved yet
    if (auto readProblem = readEntries(opening, select.get(), loaded.entries)) return *readProblem;
    if (!options.readOnly) {
        if (const int prepared = prepare(connection, kUpsert, loaded.database.upsert_); prepared != SQLITE_OK) {
            return opening.problem(prepared);
        }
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
