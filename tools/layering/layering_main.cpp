// check_layering MANIFEST [ROOT]: prints every include line that breaks the module
// declarations and exits 1 if there is any, 2 if the manifest cannot be read.
#include <iostream>

#include "layering.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: check_layering MODULE_MANIFEST [SOURCE_ROOT]\n";
        return 2;
    }
    const auto report = bayline::layering::checkLayering(argv[1], argc == 3 ? argv[2] : "");
    if (!report.error.empty()) {
        std::cerr << "check_layering: " << report.error << "\n";
        return 2;
    }
    for (const auto& v : report.violations) std::cout << v.file << ":" << v.line << ": " << v.message << "\n";
    std::cout << "layering: " << report.filesRead << " files, " << report.includesRead << " includes, "
              << report.violations.size() << " outside the module declarations\n";
    return report.violations.empty() ? 0 : 1;
}
