#pragma once
// `zedline prefs`: list, read and change saved settings from the command line.
//   prefs list                    every key with its type and value, one per line, sorted by key
//   prefs get KEY                 the value alone
//   prefs set KEY TYPE VALUE      TYPE is int, float or string
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

// `args` are the words after "prefs". Returns the exit code: 0 done; 1 no such key, or the file
// cannot be used, or the value could not be saved; 2 a wrong command, type or value (nothing is
// changed then).
int runPrefsCommand(engine::SettingsStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);
