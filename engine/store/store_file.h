#pragma once
// File-system chores of the settings file: where it lives by default, and moving a bad one aside.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// $XDG_DATA_HOME/zedline/settings.db when that is an absolute path, else ~/.local/share/zedline/settings.db.
std::filesystem::path defaultStorePath();

// "YYYYMMDD-HHMMSS" in local time, for naming a file moved aside.
std::string currentTimeStamp();

// Renames `file` to "<file>.corrupt-<stamp>" (then "-2", "-3" ... if that name is taken), and its
// "-wal" and "-shm" companions to the same name plus their suffix. Never replaces an existing
// file. Returns the new name, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, const std::string& stamp,
                                               std::string& error);

bool pathExists(const std::filesystem::path& path);

// What stands at `path` when it is no regular file ("a folder", "a device", ...), following links;
// empty when it is a regular file or absent.
std::string notARegularFile(const std::filesystem::path& path);

// False when the file, or the folder its companion files go in, cannot be written.
bool isWritable(const std::filesystem::path& file);

}  // namespace engine
