#include "platform/app/run_identity.hpp"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "platform/audio/audio_clip.hpp"

namespace bayline::app {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the bytes: a change of any byte changes it; no security is asked of it.
std::uint64_t digestOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 14695981039346656037ull;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The main program comes first in the list of loaded objects; its notes hold the build id.
int findBuildId(dl_phdr_info* info, std::size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                desc + note.n_descsz <= end) {
                for (unsigned k = 0; k < note.n_descsz; ++k) id += fmt::format("{:02x}", desc[k]);
                return 1;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;   // only the first object, the program itself
}

std::string relativeName(const fs::path& file, const fs::path& root) { return file.lexically_relative(root).generic_string(); }

}  // namespace

std::string buildId() {
    std::string id;
    dl_iterate_phdr(findBuildId, &id);
    if (!id.empty()) return id;
    return fmt::format("file-{:016x}", digestOf("/proc/self/exe"));
}

std::vector<AssetDigest> assetDigests(const fs::path& assetFolder) {
    std::vector<AssetDigest> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetFolder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) out.push_back({relativeName(it->path(), assetFolder), digestOf(it->path())});
    }
    const fs::path sounds = audio::generatedSoundFolder();
    for (auto it = fs::directory_iterator(sounds, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = "sounds/" + it->path().filename().string();
        // A sound shipped under assets/sounds is the one the game plays.
        if (it->is_regular_file(ec) && std::none_of(out.begin(), out.end(), [&](const AssetDigest& a) { return a.path == name; }))
            out.push_back({name, digestOf(it->path())});
    }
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
        if (it != now.end()) now.erase(it);
    }
    for (const auto& [path, digest] : now) changes.push_back(path + " is new");
    if (changes.empty()) return {};
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < kNamed; ++i) text += (i ? ", " : "") + changes[i];
    if (changes.size() > kNamed) text += fmt::format(" and {} more", changes.size() - kNamed);
    return text;
}

}  // namespace bayline::app
