/*
 * Measures a server process under load from two sides: CPU time and resident memory come from its
 * /proc entries, message rates from the text it prints. A started server writes into a pipe, and a
 * reader thread turns its stats lines into two atomics that other threads can poll. Only a process
 * started here is stopped and reaped on destruction.
 */
#include "app/loadtest/server_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ef::loadtest {

double cpuSeconds(pid_t pid) {
    if (pid <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The process name in field 2 may itself hold spaces or parentheses, so counting starts after
    // the last ')'. With 100 ticks a second, utime 250 and stime 50 give 3 seconds.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3..13
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long rssKiB(pid_t pid) {
    if (pid <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

ServerProcess::ServerProcess(std::string host, std::uint16_t port, pid_t pid)
    : host_(std::move(host)), port_(port), pid_(pid), in_(std::make_unique<std::atomic<double>>(0)),
      out_(std::make_unique<std::atomic<double>>(0)) {}

// The atomics live on the heap, so the reader thread's raw pointers stay valid across a move.
// Clearing the source's ownership keeps its destructor from killing the process.
ServerProcess::ServerProcess(ServerProcess&& o) noexcept
    : host_(std::move(o.host_)), port_(o.port_), pid_(o.pid_), owned_(o.owned_), in_(std::move(o.in_)),
      out_(std::move(o.out_)), reader_(std::move(o.reader_)) {
    o.owned_ = false;
}

ServerProcess ServerProcess::running(std::string host, std::uint16_t port, pid_t pid) {
    return ServerProcess(std::move(host), port, pid);
}

ServerProcess ServerProcess::start(const std::vector<std::string>& args, std::string host, std::uint16_t port) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return ServerProcess(std::move(host), port, 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::perror("execv");
        // Leaves without running the exit handlers or flushing the stdio buffers copied from the
        // parent.
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    ServerProcess server(std::move(host), port, pid);
    server.owned_ = pid > 0;
    int fd = pipeFds[0];
    server.reader_ = std::thread([fd, in = server.in_.get(), out = server.out_.get()] {
        FILE* stream = ::fdopen(fd, "r");
        char line[512];
        while (stream && std::fgets(line, sizeof line, stream)) {
            const char* at = std::strstr(line, "messages in ");
            double i = 0, o = 0;
            if (at && std::sscanf(at, "messages in %lf/s, out %lf/s", &i, &o) == 2) {
                in->store(i);
                out->store(o);
            }
        }
        if (stream) std::fclose(stream);
    });
    return server;
}

ServerProcess::~ServerProcess() {
    // Stop first, join second: the reader returns only at end of file, once the pipe's write ends
    // are closed.
    if (owned_) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
}

}  // namespace ef::loadtest
