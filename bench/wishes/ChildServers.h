// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loopback servers that run in a child process, so that their CPU time and memory are not
// counted as the measured process's. serve runs in the child: it starts its servers, announces
// each port, then calls wait(), which returns once the parent stops the child (Stop() or the
// destructor); whatever serve does after that (a count of requests, say) still runs.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace wt::bench {

class ChildServers {
public:
    using Serve = std::function<void(const std::function<void(int port)>& announce, const std::function<void()>& wait)>;

    ChildServers(int ports, const Serve& serve) {
        int portPipe[2], lifePipe[2];
        if (pipe(portPipe) != 0 || pipe(lifePipe) != 0) std::exit(1);
        child_ = fork();
        if (child_ == 0) {
            close(portPipe[0]);
            close(lifePipe[1]);
            serve([&](int port) {
                if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(1);
            },
                  [&] {
                      char c;
                      while (read(lifePipe[0], &c, 1) > 0) {
                      }
                  });
            _exit(0);
        }
        close(portPipe[1]);
        close(lifePipe[0]);
        for (int i = 0; i < ports; ++i) {
            int port = 0;
            if (read(portPipe[0], &port, sizeof port) != sizeof port) std::exit(1);
            ports_.push_back(port);
        }
        close(portPipe[0]);
        keepAlive_ = lifePipe[1];
    }
    ~ChildServers() { Stop(); }
    ChildServers(const ChildServers&) = delete;
    ChildServers& operator=(const ChildServers&) = delete;

    const std::vector<int>& Ports() const { return ports_; }

    void Stop() {
        if (keepAlive_ < 0) return;
        close(keepAlive_);
        keepAlive_ = -1;
        waitpid(child_, nullptr, 0);
    }

private:
    pid_t child_ = -1;
    int keepAlive_ = -1;
    std::vector<int> ports_;
};

}  // namespace wt::bench
