#pragma once
// Helpers the store's file tests share: raw SQL on a file, and searching the error log.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace store_test {

inline void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// An error line holding every one of `parts`.
inline bool loggedErrorContaining(const engine::LogCapture& log, const std::vector<std::string>& parts) {
    return std::any_of(log.entries().begin(), log.entries().end(), [&](const engine::LogEntry& entry) {
        return entry.level == engine::LogLevel::Error &&
               std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return entry.text.find(part) != std::string::npos; });
    });
}

}  // namespace store_test
