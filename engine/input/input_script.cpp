/*
 * Reads a text script of timed input events, checks it against a rig, and returns either all its
 * events or one message saying what was wrong. loadInputScript reads the file under a size limit
 * and hands the text to parseInputScript, which splits each line with tokenize, checks the time
 * itself and leaves the rest to LineParser. The first problem ends the parse, so a partial script
 * is never returned. Script text reaches messages through scriptExcerpt, which shortens it and
 * escapes control bytes.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <array>
#include <fstream>

#include "engine/input/input_rig.h"

namespace engine {

namespace {

std::string quote(std::string_view text) { return quotedScriptExcerpt(text); }

// Object and operation names go into log lines when nobody takes them.
constexpr std::size_t kMaxNameBytes = 200;

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // inside the text.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// The quoted flag outlives the quotes because it changes meaning: a quoted number stays text as a
// call argument and is refused as a time.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and "quoted names"; '#' outside quotes starts a comment.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        // Skipping '\r' lets files with Windows line ends parse the same way.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Whole runs at a time: a script may hold very long names.
                const std::size_t stop = std::min(line.find_first_of("\"\\", i), line.size());
                t.text.append(line.substr(i, stop - i));
                i = stop;
                if (i >= line.size()) break;
                if (line[i++] == '"') {
                    closed = true;
                    break;
                }
                // A backslash takes the next character as it stands, so \" gives a quote and \n
                // gives the letter n. A backslash that ends the line leaves the name unclosed.
                if (i < line.size()) t.text += line[i++];
            }
            if (!closed) {
                problem = "a closing \" for the name that starts with " + quote(t.text);
                return false;
            }
            out.push_back(std::move(t));
        } else {
            // The current character is none of these stops, so the word has at least one character
            // and the loop moves on. A quote inside a word does not end it: a"b is one word.
            const std::size_t stop = std::min(line.find_first_of(" \t\r#", i), line.size());
            out.push_back({std::string(line.substr(i, stop - i)), false});
            i = stop;
        }
    }
    return true;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: 12x stops at the x and is refused, as is a number out of
    // range for T.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFinite(std::string_view text) {
    const auto v = parseNumber<float>(text);
    // from_chars also accepts inf and nan, which are turned away here.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Tries bool, int, float and then text for an unquoted argument. 3 becomes an int, 3.0 and 3e2
// floats, and 99999999999 does not fit an int and so becomes a float. Words such as inf end up as
// text.
Value parseArgument(const Token& t) {
    if (!t.quoted) {
        if (t.text == "true") return true;
        if (t.text == "false") return false;
        if (t.text.find_first_of(".eE") == std::string::npos)
            if (const auto i = parseNumber<int>(t.text)) return *i;
        if (const auto f = parseFinite(t.text)) return *f;
    }
    return t.text;
}

// Parses what follows the time on one line, with next_ marking the first token not yet used. It
// keeps a reference to the rig, so it must not outlive it.
class LineParser {
public:
    LineParser(std::vector<Token> tokens, const InputRig& rig) : tokens_(std::move(tokens)), rig_(rig) {}

    // Fills the event from the tokens after the time; on a problem returns what was expected.
    std::optional<std::string> parse(ScriptEvent& e) {
        // Read without a check: the caller must pass at least two tokens, the time and the verb.
        const std::string& verb = tokens_[1].text;
        next_ = 2;
        if (verb == "down" || verb == "up" || verb == "tap") {
            e.action = verb == "down" ? ScriptAction::Down : verb == "up" ? ScriptAction::Up : ScriptAction::Tap;
            if (!take(e.name)) return "a button name after " + verb;
            // Names are checked while parsing, so the rig must already have its buttons and axes.
            if (!rig_.hasButton(e.name)) return "a button of the input rig, found " + quote(e.name);
        } else if (verb == "axis") {
            e.action = ScriptAction::Axis;
            if (!take(e.name)) return std::string("an axis name after axis");
            if (!rig_.hasAxis(e.name)) return "an axis of the input rig, found " + quote(e.name);
            std::string number;
            if (!take(number)) return "a value after axis " + quote(e.name);
            const auto v = parseFinite(number);
            if (!v) return "a number for axis " + quote(e.name) + ", found " + quote(number);
            e.value = *v;
        } else if (verb == "key") {
            e.action = ScriptAction::Key;
            std::string direction, keyName;
            // direction stays empty when the token is missing, and the message then leaves out the
            // "found" part.
            if (!take(direction) || (direction != "down" && direction != "up"))
                return "down or up after key" + (direction.empty() ? std::string() : ", found " + quote(direction));
            e.down = direction == "down";
            if (!take(keyName)) return std::string("a key name after key ") + direction;
            const auto key = keyFromName(keyName);
            if (!key) return "a key name such as W, Space, Escape or 1, found " + quote(keyName);
            e.key = *key;
        } else if (verb == "call") {
            e.action = ScriptAction::Call;
            if (!take(e.name)) return std::string("an object name after call");
            // The limit counts bytes, not characters. The message spells out the value of
            // kMaxNameBytes, so the two must change together.
            if (e.name.size() > kMaxNameBytes) return "an object name of at most 200 bytes, found " + quote(e.name);
            if (!take(e.operation)) return "an operation name after call " + quote(e.name);
            if (e.operation.size() > kMaxNameBytes)
                return "an operation name of at most 200 bytes, found " + quote(e.operation);
            // The argument is optional; without one, e.argument keeps its initial value.
            if (next_ < tokens_.size()) e.argument = parseArgument(tokens_[next_++]);
        } else {
            return "an action (down, up, tap, axis, key or call), found " + quote(verb);
        }
        // Leftover words are an error, which catches names with spaces that were not quoted.
        if (next_ < tokens_.size()) return "the end of the line, found " + quote(tokens_[next_].text);
        return std::nullopt;
    }

private:
    // Accepts quoted and bare tokens alike. When none is left, the target keeps what it had.
    bool take(std::string& into) {
        if (next_ >= tokens_.size()) return false;
        into = tokens_[next_++].text;
        return true;
    }

    std::vector<Token> tokens_;
    const InputRig& rig_;
    std::size_t next_ = 0;
};

}  // namespace

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName, const InputRig& rig) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    InputScript script;
    script.fileName = std::string(fileName);
    double previous = 0;
    std::string previousText = "0";
    int lineNumber = 0;
    std::size_t start = 0;
    // start may equal the size, so empty text, or text that ends in a newline, yields one last
    // empty line. That line has no tokens and is skipped; start is then past the size and the loop
    // ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;
        const auto fail = [&](const std::string& expected) {
            return InputScriptResult{std::nullopt, std::string(fileName) + ":" + std::to_string(lineNumber) +
                                                       ": expected " + expected};
        };

        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(line, tokens, problem)) return fail(problem);
        if (tokens.empty()) continue;

        ScriptEvent e;
        e.line = lineNumber;
        const auto time = parseNumber<double>(tokens[0].text);
        if (tokens[0].quoted || !time || !std::isfinite(*time) || *time < 0)
            return fail("a time in seconds (0 or more) at the start of the line, found " + quote(tokens[0].text));
        // Equal times are allowed, and such events stay in the order of their lines.
        if (*time < previous)
            return fail("a time of at least " + previousText + " (times must not go backwards), found " +
                        scriptExcerpt(tokens[0].text));
        if (tokens.size() < 2) return fail("an action after the time " + scriptExcerpt(tokens[0].text));
        e.time = previous = *time;
        // Keeps the time as it was written, for the message above. This must come before the
        // tokens are moved into the parser.
        previousText = scriptExcerpt(tokens[0].text);
        if (auto expected = LineParser(std::move(tokens), rig).parse(e)) return fail(*expected);
        script.events.push_back(std::move(e));
    }
    return {std::move(script), {}};
}

InputScriptResult loadInputScript(const std::filesystem::path& file, const InputRig& rig) {
    std::error_code ec;
    // With an error code the query does not throw; if it fails, the open below reports the
    // problem.
    if (std::filesystem::is_directory(file, ec))
        return {std::nullopt, file.string() + ": is a folder, not an input script"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot open the input script"};
    // Read in pieces and stop past the limit, so an endless device cannot fill the memory.
    std::string text;
    std::array<char, 1 << 16> buffer;
    // A text of exactly the limit reads once more, which tells a file that just fits from one that
    // is too large. The text can pass the limit by at most one buffer, 65536 bytes.
    while (in && text.size() <= kMaxInputScriptBytes) {
        in.read(buffer.data(), buffer.size());
        // The last read is usually short and sets the stream's fail state, so gcount decides how
        // much of the buffer is new.
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return {std::nullopt, file.string() + ": cannot read the input script"};
    if (text.size() > kMaxInputScriptBytes)
        return {std::nullopt, file.string() + ": larger than " + std::to_string(kMaxInputScriptBytes >> 20) +
                                  " MB, too large for an input script"};
    return parseInputScript(text, file.string(), rig);
}

std::string scriptExcerpt(std::string_view text) {
    constexpr std::size_t kShown = 40;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    // The limit counts shown items, not bytes: a plain character, an escape or a whole UTF-8
    // sequence is one item, so no sequence is cut in half.
    for (std::size_t shown = 0; i < text.size() && shown < kShown; ++shown) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? utf8Length(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\\x";
            // One hex digit for each half of the byte: 0x1B is written as \x1B.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        }
    }
    // Bytes left over mean the text was cut; one of exactly 40 items gets no dots.
    if (i < text.size()) out += "...";
    return out;
}

std::string quotedScriptExcerpt(std::string_view text) { return "\"" + scriptExcerpt(text) + "\""; }

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Relies on Key listing A to Z, and Num0 to Num9 below, without gaps: C is Key::A + 2.
        // Single letters match in either case, while the longer names in the table must match
        // exactly.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    static const std::pair<std::string_view, Key> named[] = {
        {"Space", Key::Space},         {"Enter", Key::Enter},       {"Escape", Key::Escape},
        {"Tab", Key::Tab},             {"Backspace", Key::Backspace}, {"LeftShift", Key::LeftShift},
        {"RightShift", Key::RightShift}, {"LeftCtrl", Key::LeftCtrl}, {"RightCtrl", Key::RightCtrl},
        {"LeftAlt", Key::LeftAlt},     {"RightAlt", Key::RightAlt}, {"Up", Key::Up},
        {"Down", Key::Down},           {"Left", Key::Left},         {"Right", Key::Right},
        {"F1", Key::F1},               {"F2", Key::F2},             {"F3", Key::F3},
        {"F11", Key::F11},
    };
    for (const auto& [n, k] : named)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace engine
