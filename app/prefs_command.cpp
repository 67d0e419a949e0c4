/*
 * Runs one list, get or set on an open settings store and returns the exit code: 0 when done, 1
 * when the store or key fails the request, 2 when the words typed are wrong. Results go to `out`
 * and complaints to `err`, so output can be piped. runPrefsCommand checks the store and the number
 * of words before it calls a helper, and the helpers index the words without checking again.
 */
#include "app/prefs_command.h"

#include <cstdio>
#include <ostream>

#include "engine/store/settings_store.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText = "usage: prefs list | prefs get KEY | prefs set KEY int|float|string VALUE";

// Keys may hold spaces, "=" and quotes, so list shows them quoted with C-style escapes.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        // As a signed char, a byte of 0x80 or more would be negative and be escaped as a control
        // character; the cast lets UTF-8 text through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\t') {
            result += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // The escape takes four characters and a null, so it fits: 0x1b becomes \x1b.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

int list(const engine::SettingsStore& store, std::ostream& out) {
    for (const engine::SettingEntry& entry : store.entries()) {
        const engine::SettingType type = engine::typeOf(entry.value);
        const std::string value = engine::formatSettingValue(entry.value);
        // Only strings are quoted, which also tells a string "5" from an int 5 and keeps a value
        // holding a newline on one line.
        out << quoted(entry.key) << ' ' << engine::settingTypeName(type) << ' '
            << (type == engine::SettingType::String ? quoted(value) : value) << '\n';
    }
    return kDone;
}

int get(const engine::SettingsStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    const engine::SettingValue* value = store.find(key);
    // The pointer is tested, not the value, so a saved 0 or empty string still counts as found.
    if (!value) {
        err << "prefs: no saved setting " << quoted(key) << '\n';
        return kFailed;
    }
    // Printed without the quotes and escapes that list adds, so a script gets the text as it is.
    out << engine::formatSettingValue(*value) << '\n';
    return kDone;
}

int set(engine::SettingsStore& store, const std::vector<std::string>& args, std::ostream& err) {
    // args[0] is the action, so the key, type and value are args[1] to args[3]; the caller has
    // made sure there are four.
    const std::string& key = args[1];
    const std::optional<engine::SettingType> type = engine::parseSettingType(args[2]);
    if (!type) {
        err << "prefs: unknown type \"" << args[2] << "\"; use int, float or string\n";
        return kUsage;
    }
    // The type and value are both parsed before the store is touched, so a mistyped command
    // changes nothing. std::get below throws unless the value holds the alternative that belongs
    // to `type`.
    const std::optional<engine::SettingValue> value = engine::parseSettingValue(*type, args[3]);
    if (!value) {
        err << "prefs: \"" << args[3] << "\" is not a valid " << engine::settingTypeName(*type) << '\n';
        return kUsage;
    }
    bool saved = false;
    switch (*type) {
        case engine::SettingType::Int: saved = store.setInt(key, std::get<int>(*value)); break;
        case engine::SettingType::Float: saved = store.setFloat(key, std::get<float>(*value)); break;
        case engine::SettingType::String: saved = store.setString(key, std::get<std::string>(*value)); break;
    }
    if (!saved) {
        err << "prefs: " << quoted(key) << " was not saved: " << store.path().string()
            << (store.isReadOnly() ? " is read-only" : " cannot be written (see the error above)") << '\n';
        return kFailed;
    }
    return kDone;
}

}  // namespace

int runPrefsCommand(engine::SettingsStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    // Tested before the action, so an unusable file gives 1 even when the command is mistyped.
    if (store.fileUnavailable()) {
        err << "prefs: cannot use the settings file " << store.path().string() << "; nothing was read or changed\n";
        return kFailed;
    }
    const std::string action = args.empty() ? "" : args[0];
    // The counts are exact: "get" with two keys falls through to the usage line rather than
    // dropping one.
    if (action == "list" && args.size() == 1) return list(store, out);
    if (action == "get" && args.size() == 2) return get(store, args[1], out, err);
    if (action == "set" && args.size() == 4) return set(store, args, err);
    err << "prefs: " << kUsageText << '\n';
    return kUsage;
}
