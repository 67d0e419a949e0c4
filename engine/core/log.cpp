/*
 * Passes each line to the live captures, then to stderr if its level is echoed, then to the log
 * file if one is open. The settings, the file and the list of captures sit in one shared state
 * that every function here reaches through state(). Captures enter that list when constructed and
 * leave it when destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {

struct LogState {
    LogOutput output;
    std::unique_ptr<std::ofstream> file;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging works even from the initialisers of other static objects.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void logAt(LogLevel level, std::string_view line) {
    LogState& s = state();
    // Captures come before the echo check and so also receive lines that are not echoed.
    for (LogCapture* capture : s.captures) capture->entries_.push_back({level, std::string(line)});
    const bool echo = level == LogLevel::Info ? s.output.echoInfo : s.output.echoWarnings;
    // The explicit length is needed because a string_view need not end in a null character.
    if (echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    if (s.file) {
        *s.file << prefix(level) << line << '\n';
        s.file->flush();
    }
}

void log(std::string_view line) { logAt(LogLevel::Info, line); }
void logWarning(std::string_view line) { logAt(LogLevel::Warning, line); }
void logError(std::string_view line) { logAt(LogLevel::Error, line); }

void setLogOutput(LogOutput output) { state().output = output; }

bool setLogFile(const std::filesystem::path& path) {
    LogState& s = state();
    // The old file closes first, so after a failed open no file is written at all.
    s.file.reset();
    if (path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    s.file = std::move(file);
    return true;
}

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = state().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Matches whole lines at any level: "load" does not count "load failed".
std::size_t LogCapture::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace engine
