#pragma once
// A fresh temporary folder per test, removed afterwards; tests never touch the player's data.
#include <filesystem>

namespace bayline::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bayline::test
