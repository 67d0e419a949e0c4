#pragma once
// The engine log: plain lines, to stderr (or a file) and to any capture that tests install.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void log(std::string_view line);
void logWarning(std::string_view line);
void logError(std::string_view line);
void logAt(LogLevel level, std::string_view line);

// Where lines are echoed. Default: stderr for warnings and errors, nothing for info lines
// (headless runs print the captured lines themselves).
struct LogOutput {
    bool echoInfo = false;
    bool echoWarnings = true;
};
void setLogOutput(LogOutput output);
// Also append every line to this file; an empty path stops it. Returns false when it cannot be opened.
bool setLogFile(const std::filesystem::path& path);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Collects every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { entries_.clear(); }

private:
    friend void logAt(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
