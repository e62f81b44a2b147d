#pragma once
// Runs store_probe as a separate process with its standard output on a pipe.
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace bayline::test {

class ProbeProcess {
public:
    explicit ProbeProcess(const std::vector<std::string>& args);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // The next line the probe printed, without its newline; nullopt at end of output.
    std::optional<std::string> readLine();
    void kill(int signal);
    // The raw status from waitpid.
    int wait();

private:
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
};

// Runs the probe to completion and returns its first line of output.
std::string probeOutput(const std::vector<std::string>& args);

}  // namespace bayline::test
