// Writes the store target's seeds: make_store_seeds FOLDER
#include <cstdio>

#include "fuzz_targets.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_store_seeds FOLDER\n");
        return 2;
    }
    bayline::fuzz::writeStoreSeeds(argv[1]);
    return 0;
}
