// level_table ASSETS [OUT] [--challenges]: the table of every level's bay width, parallel
// gap, narrowest lane, changes of direction and solution time, from ASSETS/levels/level_*.json
// (with --challenges, ASSETS/challenges/challenge_*.json and each level's clock), as
// Markdown, written to OUT (docs/levels.md, docs/challenges.md in the repository) or printed.
// A bad map stops the run with the file and the field, and nothing is written.
#include <fstream>
#include <iostream>
#include <string>

#include "level_table.hpp"

int main(int argc, char** argv) {
    const bool challenges = argc >= 3 && std::string(argv[argc - 1]) == "--challenges";
    if (challenges) --argc;
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: level_table ASSETS [OUT] [--challenges]   (from the repository root: "
                  << bayline::tools::kLevelTableCommand << ", " << bayline::tools::kChallengeTableCommand << ")\n";
        return 1;
    }
    auto table = challenges ? bayline::tools::challengeTable(std::filesystem::path(argv[1]))
                            : bayline::tools::levelTable(std::filesystem::path(argv[1]));
    if (!table) {
        std::cerr << "level_table: " << table.error() << "\n";
        return 1;
    }
    if (argc == 2) {
        std::cout << table.value();
        return std::cout ? 0 : 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << table.value();
    if (!out.flush()) {
        std::cerr << "level_table: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "level_table: " << argv[2] << " written\n";
    return 0;
}
