/*
 * Builds a sorted list of game files with a digest of each, and puts into words how two such lists
 * differ. assetDigests walks the asset folder first and the generated sounds second, and that
 * order decides which copy of a sound is listed. describeAssetChanges then compares a recorded
 * list with a current one by path and digest.
 */
#include "platform/app/run_identity.hpp"

#include <algorithm>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "platform/audio/audio_clip.hpp"

namespace bayline::app {
namespace {

namespace fs = std::filesystem;

// Works on the path text alone, without touching the disk. generic_string gives forward slashes on
// every platform, so names compare equal across systems.
std::string relativeName(const fs::path& file, const fs::path& root) { return file.lexically_relative(root).generic_string(); }

}  // namespace

// FNV-1a over the bytes: a change of any byte changes it; no security is asked of it.
std::uint64_t fileDigest(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 14695981039346656037ull;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and makes read fail, yet its bytes count. A file of
        // 70000 bytes gives 65536 and then 4464 before the loop ends.
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            // Without the cast a negative char would be sign-extended and flip the upper bits of
            // the hash too. The multiplication wraps at 64 bits, as FNV expects.
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::vector<AssetDigest> assetDigests(const fs::path& assetFolder) {
    std::vector<AssetDigest> out;
    std::error_code ec;
    // The error_code overloads make a missing folder end the loop instead of throwing.
    for (auto it = fs::recursive_directory_iterator(assetFolder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) out.push_back({relativeName(it->path(), assetFolder), fileDigest(it->path())});
    }
    const fs::path sounds = audio::generatedSoundFolder();
    for (auto it = fs::directory_iterator(sounds, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = "sounds/" + it->path().filename().string();
        // A sound shipped under assets/sounds is the one the game plays.
        if (it->is_regular_file(ec) && std::none_of(out.begin(), out.end(), [&](const AssetDigest& a) { return a.path == name; }))
            out.push_back({name, fileDigest(it->path())});
    }
    // Directory order is unspecified, so sorting is what makes two listings of the same files
    // equal.
    std::sort(out.begin(), out.end(), [](const AssetDigest& a, const AssetDigest& b) { return a.path < b.path; });
    return out;
}

std::string describeAssetChanges(const std::vector<AssetDigest>& recorded, const std::vector<AssetDigest>& current) {
    std::map<std::string, std::uint64_t> now;
    for (const AssetDigest& a : current) now.emplace(a.path, a.digest);
    std::vector<std::string> changes;
    for (const AssetDigest& a : recorded) {
        const auto it = now.find(a.path);
        if (it == now.end()) changes.push_back(a.path + " is gone");
        else if (it->second != a.digest) changes.push_back(a.path + " changed");
        // Matched paths are taken out, so what is left in the map afterwards exists only in the
        // current list.
        if (it != now.end()) now.erase(it);
    }
    for (const auto& [path, digest] : now) changes.push_back(path + " is new");
    if (changes.empty()) return {};
    constexpr std::size_t kNamed = 3;
    std::string text;
    // With five changes this names three and adds " and 2 more". Gone and changed files come
    // before new ones.
    for (std::size_t i = 0; i < changes.size() && i < kNamed; ++i) text += (i ? ", " : "") + changes[i];
    if (changes.size() > kNamed) text += fmt::format(" and {} more", changes.size() - kNamed);
    return text;
}

}  // namespace bayline::app
