/*
 * Starts the store probe with its standard output on a pipe and reads it line by line. The
 * constructor keeps the read end, readLine works until the last write end closes, and wait
 * collects the exit status. After wait the pid is cleared, so the destructor kills and reaps only
 * a child that nobody has waited for.
 */
#include "probe_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace bayline::test {

ProbeProcess::ProbeProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> all{BAYLINE_STORE_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: while that is open, readLine would block instead
    // of seeing the end of output after the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + all[0]);
    }
    out_ = fdopen(fds[0], "r");
}

ProbeProcess::~ProbeProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (out_ != nullptr) std::fclose(out_);
}

std::optional<std::string> ProbeProcess::readLine() {
    std::string line;
    for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_)) {
        if (c == '\n') return line;
        line.push_back(static_cast<char>(c));
    }
    if (line.empty()) return std::nullopt;
    return line;  // a last line cut short by the kill
}

void ProbeProcess::kill(int signal) { ::kill(pid_, signal); }

int ProbeProcess::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the pid may be given to another process, so the destructor must not signal it.
    pid_ = -1;
    return status;
}

std::string probeOutput(const std::vector<std::string>& args) {
    ProbeProcess probe(args);
    const auto line = probe.readLine();
    probe.wait();
    return line.value_or("");
}

}  // namespace bayline::test
