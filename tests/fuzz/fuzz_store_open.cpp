// Bytes written to a file, then opened as the settings store: whatever the file holds, the open
// must end in a store (loaded, moved aside or refused) that reads and takes a set, never a crash.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path made = [] {
        std::string pattern = (fs::temp_directory_path() / "zed-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        return fs::path(pattern);
    }();
    return made;
}

void emptyFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored)) fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogOutput({.echoInfo = false, .echoWarnings = false});
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emptyFolder();
    const fs::path file = folder() / "settings.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::SettingsStore store = engine::SettingsStore::open(file);
        for (const engine::SettingEntry& entry : store.entries()) (void)store.find(entry.key);
        const bool saved = store.setInt("TotalDoller", 7);
        if (store.getInt("TotalDoller") != 7 || saved == store.isUnsaved("TotalDoller")) __builtin_trap();
    }
    return 0;
}
