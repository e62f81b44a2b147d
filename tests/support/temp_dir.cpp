/*
 * Creates a uniquely named folder and deletes it with its contents on destruction.
 */
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bayline::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bayline-test-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern is the real path only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bayline::test
