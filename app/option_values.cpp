/*
 * Builds the validators that CLI11 runs on typed values, and decides whether an output file would
 * land on the settings store. A validator returns an empty string to accept a value and a message
 * to refuse it, and it leaves the value itself unchanged. The store check compares files where
 * they exist and resolved paths where they do not.
 */
#include "app/option_values.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// A short, printable excerpt of what was typed: enough to recognise, never a flood.
std::string excerpt(const std::string& value) {
    constexpr std::size_t longest = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size() && i < longest; ++i) {
        // Plain char may be signed: a byte from 0x80 up would then be negative, pass for a control
        // character and index `hex` below zero.
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7f) {
            constexpr char hex[] = "0123456789abcdef";
            // A newline, 0x0a, becomes \x0a: the high half gives 0 and the low half gives a.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (value.size() > longest) out += "...";
    return out + "\"";
}

// Bounds as a person writes them: 3600, 0.5, not 3600.000000.
std::string bound(double value) {
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back as the same value. It
    // adds no terminating null, so the length comes from `result.ptr`.
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

}  // namespace

CLI::Validator numberFrom(double lowest, double highest) {
    const std::string range = bound(lowest) + " to " + bound(highest);
    // The bounds and the text are captured by value because the validator outlives this call.
    return CLI::Validator(
        [lowest, highest, range](std::string& value) -> std::string {
            double number = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, code] = std::from_chars(value.data(), end, number);
            // `ptr != end` refuses trailing text such as "12abc". from_chars also reads "nan" and
            // "inf", and NaN is neither below nor above a bound, so isfinite has to catch it.
            if (code != std::errc() || ptr != end || !std::isfinite(number) || number < lowest || number > highest)
                return "expected a number from " + range + ", found " + excerpt(value);
            return {};
        },
        "NUMBER in [" + bound(lowest) + " - " + bound(highest) + "]");
}

CLI::Validator wholeNumberFrom(std::uint64_t lowest, std::uint64_t highest) {
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [lowest, highest, range](std::string& value) -> std::string {
            std::uint64_t number = 0;
            const char* end = value.data() + value.size();
            // from_chars takes digits only: no sign, no spaces, and reports what does not fit.
            const auto [ptr, code] = std::from_chars(value.data(), end, number);
            if (value.empty() || code != std::errc() || ptr != end || number < lowest || number > highest)
                return "expected a whole number from " + range + ", found " + excerpt(value);
            return {};
        },
        "WHOLE NUMBER in [" + std::to_string(lowest) + " - " + std::to_string(highest) + "]");
}

CLI::Validator nonEmptyPath() {
    return CLI::Validator(
        [](std::string& value) -> std::string { return value.empty() ? "expected a file name, found an empty one" : ""; },
        "PATH");
}

namespace {

namespace fs = std::filesystem;

// Where a name leads: through links (dangling ones too, which writing would create) to one
// absolute path of a file that may not exist yet.
fs::path destination(fs::path name) {
    std::error_code code;
    // The hop limit ends the walk when links point at each other in a circle.
    for (int hop = 0; hop < 40 && fs::is_symlink(name, code); ++hop) {
        const fs::path target = fs::read_symlink(name, code);
        if (code) break;
        // A relative target counts from the link's own folder, not the working directory: /a/link
        // to ../b/f gives /a/../b/f, which is tidied below.
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return fs::weakly_canonical(fs::absolute(name, code), code);
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code code;
    // equivalent compares the files themselves, so two hard links to one file match although their
    // paths differ. It needs both to exist; otherwise the resolved paths decide.
    if (fs::exists(a, code) && fs::exists(b, code)) return fs::equivalent(a, b, code);
    const fs::path da = destination(a);
    return !da.empty() && da == destination(b);
}

}  // namespace

bool writesIntoStore(const std::filesystem::path& file, const std::filesystem::path& store) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path beside = store;
        // += extends the file name, so "x.db" gives "x.db-wal"; /= would name an entry inside a
        // folder "x.db".
        beside += suffix;
        if (sameFile(file, beside)) return true;
    }
    return false;
}
