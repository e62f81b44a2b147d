// Every fuzz target's loader over the inputs it is seeded with (the shipped assets and test
// fixtures of its kind) and over every input that once crashed it, in every build: a
// loader fixed for a fuzzer's find stays fixed, and every shipped file loads through the
// path the fuzzer drives. A bad input may log errors; it may not crash.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz_targets.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::fuzz {
namespace {

namespace fs = std::filesystem;

// The seed folders targets.txt lists for one target.
std::vector<fs::path> seedFolders(std::string_view target, const fs::path& generated) {
    std::ifstream list(fs::path(BAYLINE_SOURCE_DIR) / "fuzz" / "targets.txt");
    std::vector<fs::path> folders;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name != target) continue;
        for (std::string folder; words >> folder;) {
            if (folder.starts_with("BUILD/fuzz/seeds/")) folders.push_back(generated / folder.substr(17));
            else if (folder.starts_with("BUILD/")) folders.push_back(fs::path(BAYLINE_BUILD_DIR) / folder.substr(6));
            else folders.push_back(fs::path(BAYLINE_SOURCE_DIR) / folder);
        }
    }
    return folders;
}

std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

int runAll(const NamedTarget& target, const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        target.run(bytes.data(), bytes.size());
    }
    return static_cast<int>(files.size());
}

class FuzzRegressions : public ::testing::TestWithParam<NamedTarget> {};

}  // namespace

void PrintTo(const NamedTarget& target, std::ostream* out) { *out << target.name; }

namespace {

TEST_P(FuzzRegressions, LoadsEverySeedAndEveryInputThatOnceCrashed) {
    const NamedTarget& target = GetParam();
    test::TempDir generated;
    writeStoreSeeds(generated.path() / "store");
    test::ExpectLogError expected;
    int seeds = 0;
    for (const fs::path& folder : seedFolders(target.name, generated.path())) seeds += runAll(target, filesUnder(folder));
    EXPECT_GT(seeds, 0) << "targets.txt names no seeds for " << target.name;
    runAll(target, filesUnder(fs::path(BAYLINE_SOURCE_DIR) / "tests/reliability/fuzz_regressions" / target.name));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bayline::fuzz
