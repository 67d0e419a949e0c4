#pragma once
// Timed input read from a text file (`zedline run --input FILE`); docs/input-script.md has the
// format. Times are seconds of unscaled time since the script started, so a headless run, which
// steps fixed frames, replays the same input on the same frames every time, and a script can
// still act while the game is paused at time scale 0.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/platform/input_event.h"

namespace engine {

class InputRig;

enum class ScriptAction : std::uint8_t { Down, Up, Tap, Axis, Key, Call };

struct ScriptEvent {
    double time = 0;
    int line = 0;
    ScriptAction action = ScriptAction::Down;
    std::string name;       // rig button or axis; the object for a call
    std::string operation;  // for a call
    float value = 0;        // for an axis
    Key key = Key::Other;   // for a key
    bool down = false;      // for a key
    Value argument;         // for a call
};

struct InputScript {
    std::string fileName;
    std::vector<ScriptEvent> events;  // in time order
};

struct InputScriptResult {
    std::optional<InputScript> script;
    // "FILE:LINE: what was expected"; empty on success.
    std::string error;
};

// Button and axis names are checked against the rig. Any text is safe to give: a problem is an
// error that quotes at most a short excerpt of what was found.
InputScriptResult parseInputScript(std::string_view text, std::string_view fileName, const InputRig& rig);
// Refuses a folder, and anything larger than kMaxInputScriptBytes (an endless device too).
InputScriptResult loadInputScript(const std::filesystem::path& file, const InputRig& rig);
inline constexpr std::size_t kMaxInputScriptBytes = 64u << 20;

// Script text fit for a message: its first 40 characters, control bytes and bytes that are not
// UTF-8 written \xNN, a quote and a backslash as \" and \\, and "..." when cut short.
std::string scriptExcerpt(std::string_view text);
// The same in double quotes.
std::string quotedScriptExcerpt(std::string_view text);

// The key of a name as scripts write it ("W", "Space", "Escape", "1", "F11"), or nothing.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
