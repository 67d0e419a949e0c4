#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/input_rig.h"

namespace engine {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and "quoted names"; '#' outside quotes starts a comment.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    t.text += line[i++];
                    continue;
                }
                t.text += c;
            }
            if (!closed) {
                problem = "a closing \" for the name that starts with \"" + t.text;
                return false;
            }
            out.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                t.text += line[i++];
            out.push_back(std::move(t));
        }
    }
    return true;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFinite(std::string_view text) {
    const auto v = parseNumber<float>(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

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

std::string quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

class LineParser {
public:
    LineParser(std::vector<Token> tokens, const InputRig& rig) : tokens_(std::move(tokens)), rig_(rig) {}

    // Fills the event from the tokens after the time; on a problem returns what was expected.
    std::optional<std::string> parse(ScriptEvent& e) {
        const std::string& verb = tokens_[1].text;
        next_ = 2;
        if (verb == "down" || verb == "up" || verb == "tap") {
            e.action = verb == "down" ? ScriptAction::Down : verb == "up" ? ScriptAction::Up : ScriptAction::Tap;
            if (!take(e.name)) return "a button name after " + verb;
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
            if (!take(e.operation)) return "an operation name after call " + quote(e.name);
            if (next_ < tokens_.size()) e.argument = parseArgument(tokens_[next_++]);
        } else {
            return "an action (down, up, tap, axis, key or call), found " + quote(verb);
        }
        if (next_ < tokens_.size()) return "the end of the line, found " + quote(tokens_[next_].text);
        return std::nullopt;
    }

private:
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
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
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
        if (*time < previous)
            return fail("a time of at least " + previousText + " (times must not go backwards), found " +
                        tokens[0].text);
        if (tokens.size() < 2) return fail("an action after the time " + tokens[0].text);
        e.time = previous = *time;
        previousText = tokens[0].text;
        if (auto expected = LineParser(std::move(tokens), rig).parse(e)) return fail(*expected);
        script.events.push_back(std::move(e));
    }
    return {std::move(script), {}};
}

InputScriptResult loadInputScript(const std::filesystem::path& file, const InputRig& rig) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot open the input script"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, file.string() + ": cannot read the input script"};
    return parseInputScript(text.str(), file.string(), rig);
}

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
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
