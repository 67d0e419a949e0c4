#pragma once
// Checks of command-line values, each refusing with a line that says what was expected.
#include <cstdint>
#include <filesystem>

#include <CLI/CLI.hpp>

// A finite decimal number from `lowest` to `highest`.
CLI::Validator numberFrom(double lowest, double highest);
// A whole number written in digits, from `lowest` to `highest`.
CLI::Validator wholeNumberFrom(std::uint64_t lowest, std::uint64_t highest);
// A file or folder name that is not empty.
CLI::Validator nonEmptyPath();

// Whether writing to `file` would write into the store at `store` (the file itself or one of the
// files SQLite keeps beside it), by what the names lead to, not by how they are spelt.
bool writesIntoStore(const std::filesystem::path& file, const std::filesystem::path& store);
