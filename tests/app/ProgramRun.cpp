// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wt::test {

ProgramResult RunProgram(const std::string& program, const std::map<std::string, std::string>& env,
                         int timeoutMs) {
    // PATH and HOME are copied from this process only when env does not set them. No other parent
    // variable reaches the child.
    std::vector<std::string> vars;
    for (const char* keep : {"PATH", "HOME"})
        if (const char* v = std::getenv(keep); v && !env.count(keep)) vars.push_back(std::string(keep) + "=" + v);
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    // envp points into the strings held by vars, so vars must stay alive until execve has run.
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    ProgramResult result;
    // O_CLOEXEC closes the child's original pipe ends at exec. The descriptors made by dup2 onto
    // stdout and stderr do not carry the flag, so they stay open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        // Runs only if execve failed; 127 marks a program that could not be started.
        _exit(127);
    }
    // The parent closes its write end, so read returns 0 once the child and any processes it
    // started have closed the pipe.
    close(pipeFds[1]);
    auto deadline = start + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{pipeFds[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        // A timeout or an interrupted poll goes back to the top, where the remaining time is
        // checked again.
        if (ready <= 0) continue;
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child closed its output: it has ended
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    pid_t done = 0;
    // Polls for the exit every 5 ms, but only until the same deadline the reading used.
    while (std::chrono::steady_clock::now() < deadline &&
           (done = waitpid(pid, &status, WNOHANG)) == 0)
        usleep(5000);
    // A child still running at the deadline is killed and then reaped. exited stays false, and
    // exitCode stays -1.
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else {
        result.exited = true;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace wt::test
