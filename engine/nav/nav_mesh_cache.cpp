/*
 * Finds a navigation mesh by the hash of its input, trying memory, then the shipped folder, then
 * the cache directory, and building only when all of them miss. Whatever is found or built is put
 * in the memory map, so the next request for the same input stops there. Files carry a header that
 * readFile checks step by step before the mesh is loaded, and writeFile produces the same layout
 * through a temporary file. Disk problems are logged and cost a rebuild or a missing file, not the
 * request itself.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// File layout: magic, version, build hash, byte count, checksum of the bytes, the mesh bytes.
constexpr char fileMagic[4] = {'Z', 'N', 'A', 'V'};
// A file with any other version is rejected and its mesh rebuilt, so raise this when the header or
// the stored data changes form.
constexpr std::uint32_t fileVersion = 1;
constexpr std::string_view fileExtension = ".navmesh";

// Written and read as raw memory, so the order and types of these fields are the file format.
struct FileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint64_t hash;
    std::uint64_t size;
    std::uint64_t checksum;
};

// A 64-bit FNV-1a hash, which relies on unsigned multiplication wrapping round. It is there to
// detect accidental damage to the stored bytes.
std::uint64_t checksum(std::span<const unsigned char> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hex(std::uint64_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit back, leaving leading zeros, so names always have 16 digits: 0x1f
    // gives fourteen zeros and then "1f".
    for (int i = 15; i >= 0; --i, n >>= 4) s[static_cast<std::size_t>(i)] = digits[n & 0xf];
    return s;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path directory, std::filesystem::path shippedDirectory)
    : directory_(std::move(directory)), shippedDirectory_(std::move(shippedDirectory)) {}

std::string NavMeshCache::fileName(std::uint64_t hash) { return hex(hash) + std::string(fileExtension); }

NavBuildResult NavMeshCache::getOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings) {
    const std::uint64_t hash = navBuildHash(geometry, settings);
    if (auto it = meshes_.find(hash); it != meshes_.end()) {
        ++counts_.memoryHits;
        return {it->second, {}};
    }
    if (!shippedDirectory_.empty()) {
        const std::filesystem::path shipped = shippedDirectory_ / fileName(hash);
        if (auto mesh = readFile(shipped, hash, settings)) {
            ++counts_.shippedHits;
            // Kept in memory so that a repeat request counts as a memory hit and reads no file.
            meshes_[hash] = mesh;
            return {mesh, {}};
        }
        // A damaged file has said why already.
        std::error_code ec;
        if (!std::filesystem::exists(shipped, ec)) logWarning("navigation cache: no shipped mesh " + shipped.string());
    }
    if (!directory_.empty()) {
        if (auto mesh = readFile(fileFor(hash), hash, settings)) {
            ++counts_.diskHits;
            meshes_[hash] = mesh;
            return {mesh, {}};
        }
    }
    NavBuildResult built = NavMesh::build(geometry, settings);
    ++counts_.builds;
    // A failed build is counted but not kept, so asking again with the same input tries again.
    if (!built) return built;
    meshes_[hash] = built.mesh;
    // A failed write only raises the counter; the caller still gets the mesh.
    if (!directory_.empty() && !writeFile(hash, *built.mesh)) ++counts_.writeFailures;
    return built;
}

std::shared_ptr<const NavMesh> NavMeshCache::readFile(const std::filesystem::path& path, std::uint64_t hash,
                                                      const NavBuildSettings& settings) const {
    std::error_code ec;
    // A missing file is an ordinary miss and stays silent; the rejections below log a warning.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    const auto reject = [&](std::string_view why) -> std::shared_ptr<const NavMesh> {
        logWarning("navigation cache: ignoring " + path.string() + " (" + std::string(why) + "); rebuilding");
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    FileHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return reject("too short");
    if (std::memcmp(header.magic, fileMagic, sizeof fileMagic) != 0 || header.version != fileVersion)
        return reject("not a cache file of this version");
    // The name already contains the hash, so this catches a file that was renamed or copied over
    // another.
    if (header.hash != hash) return reject("made from other geometry");
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so a damaged size field cannot ask for a huge one.
    // The subtraction cannot wrap because a whole header was just read. With a 32-byte header, a
    // 1032-byte file must state a size of 1000.
    if (ec || header.size != fileSize - sizeof header) return reject("wrong length");
    std::vector<unsigned char> bytes(header.size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return reject("truncated");
    // Done before fromData, so damaged bytes are turned away before the mesh is rebuilt from them.
    if (checksum(bytes) != header.checksum) return reject("checksum mismatch");
    NavBuildResult loaded = NavMesh::fromData(bytes, settings);
    if (!loaded) return reject(loaded.error);
    return loaded.mesh;
}

int NavMeshCache::removeUnusedFiles() const {
    int removed = 0;
    std::error_code ec;
    if (directory_.empty() || !std::filesystem::is_directory(directory_, ec)) return removed;
    // Paths are collected first and deleted afterwards, because whether a directory iterator
    // notices changes made during the walk is unspecified.
    std::vector<std::filesystem::path> unused;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        const std::filesystem::path& path = entry.path();
        // Other files are left alone, including ".tmp" files from an interrupted write.
        if (!entry.is_regular_file(ec) || path.extension() != fileExtension) continue;
        // The memory map is the record of use, so after clearMemory() every cache file in the
        // directory counts as unused.
        const bool used = std::any_of(meshes_.begin(), meshes_.end(),
                                      [&](const auto& kept) { return path.filename() == fileName(kept.first); });
        if (!used) unused.push_back(path);
    }
    for (const std::filesystem::path& path : unused)
        if (std::filesystem::remove(path, ec)) ++removed;
    return removed;
}

bool NavMeshCache::writeFile(std::uint64_t hash, const NavMesh& mesh) const {
    const std::filesystem::path path = fileFor(hash);
    // Placed beside the final file so the rename stays within one file system.
    const std::filesystem::path temp = path.string() + ".tmp";
    std::error_code ec;
    // The error is not tested here: if the directory is missing, opening the file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(directory_, ec);
    FileHeader header{};
    std::memcpy(header.magic, fileMagic, sizeof fileMagic);
    header.version = fileVersion;
    header.hash = hash;
    header.size = mesh.data().size();
    header.checksum = checksum(mesh.data());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(mesh.data().data()), static_cast<std::streamsize>(mesh.data().size()));
        // Pushes buffered data out so that a full disk shows in the stream's state before it is
        // tested. The enclosing block then closes the file ahead of the rename, which some
        // platforms require.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            logWarning("navigation cache: could not write " + path.string() + "; the mesh stays in memory only");
            return false;
        }
    }
    // Renamed into place whole, so a crash never leaves half a file under the real name.
    std::filesystem::rename(temp, path, ec);
    // The temporary file is removed on failure so that it does not stay behind in the folder.
    if (ec) {
        std::filesystem::remove(temp, ec);
        logWarning("navigation cache: could not write " + path.string() + "; the mesh stays in memory only");
        return false;
    }
    return true;
}

}  // namespace engine
