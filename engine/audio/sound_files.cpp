/*
 * Turns sound files on disk into clips. loadSoundFolder walks a folder tree, collects paths by
 * extension, sorts them and passes each to loadSoundFile, which reads the whole file into memory
 * and picks the decoder by extension. A failure comes back as a null clip with an error text,
 * which the folder loader logs before going on to the next file.
 */
#include "engine/audio/sound_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::uintmax_t largestSoundFile = 256u << 20;

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative char values, hence the unsigned char; ".WAV" and ".wav"
    // compare equal afterwards.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

ClipDecodeResult loadSoundFile(const std::filesystem::path& file, std::string name) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return {nullptr, "cannot be read (" + ec.message() + ")"};
    if (size > largestSoundFile) return {nullptr, "is larger than 256 MiB"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot be opened"};
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a read that broke off or a file whose length changed after file_size.
    if (bytes.size() != size) return {nullptr, "could not be read in full"};
    const std::string ext = lowerExtension(file);
    if (ext == ".wav") return decodeWav(bytes, std::move(name));
    if (ext == ".ogg") return decodeOgg(bytes, std::move(name));
    return {nullptr, "is not a .wav or .ogg file"};
}

std::size_t loadSoundFolder(const std::filesystem::path& folder, AudioClipLibrary& library) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    // With ec passed in, a directory that fails ends the walk instead of throwing; paths gathered
    // so far still load.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = lowerExtension(it->path());
        if (it->is_regular_file(ec) && (ext == ".wav" || ext == ".ogg")) files.push_back(it->path());
    }
    if (ec) logError("Sound folder \"" + folder.string() + "\": " + ec.message());
    // Sorted, so two files that map to one name always resolve the same way.
    std::sort(files.begin(), files.end());
    std::size_t loaded = 0;
    for (const auto& file : files) {
        // ui/click.ogg below folder becomes "ui/click". A click.wav beside it sorts later, so its
        // clip wins, though both are counted.
        std::string name = file.lexically_relative(folder).replace_extension().generic_string();
        ClipDecodeResult result = loadSoundFile(file, std::move(name));
        if (!result) {
            logError("Sound file \"" + file.string() + "\": " + result.error + "; skipped");
            continue;
        }
        library.add(std::move(result.clip));
        ++loaded;
    }
    return loaded;
}

}  // namespace engine
