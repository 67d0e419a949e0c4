#pragma once
// How a settings file is opened.
#include <cstdint>

namespace engine {

enum class Durability {
    // A finished set survives the game being killed at any moment (the operating system still
    // holds it). The default: it keeps a set in the tens of microseconds.
    SurvivesCrash,
    // Also survives a power cut: every set waits for the disk (fsync), which costs milliseconds.
    SurvivesPowerLoss,
};

struct StoreOptions {
    Durability durability = Durability::SurvivesCrash;
    // Read the file but never write, create or move it; sets stay in memory and report failing.
    bool readOnly = false;
    // Cap on the file size, 0 for none. Past it a set fails as on a full disk.
    std::uint64_t maxFileBytes = 0;
};

}  // namespace engine
