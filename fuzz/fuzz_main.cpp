// One libFuzzer program per target, BAYLINE_FUZZ_NAME naming it (fuzz_targets.hpp).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_targets.hpp"

namespace {

bayline::fuzz::Target chosen() {
    for (const auto& t : bayline::fuzz::kTargets)
        if (t.name == BAYLINE_FUZZ_NAME) return t.run;
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bayline::fuzz::Target run = chosen();
    return run(data, size);
}
