// The desktop program's build id: the GNU build-id note the linker put into it.
#include <elf.h>
#include <link.h>

#include <cstring>
#include <string>

#include <fmt/format.h>

#include "platform/app/run_identity.hpp"

namespace bayline::app {
namespace {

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

}  // namespace

std::string buildId() {
    std::string id;
    dl_iterate_phdr(findBuildId, &id);
    if (!id.empty()) return id;
    return fmt::format("file-{:016x}", fileDigest("/proc/self/exe"));
}

}  // namespace bayline::app
