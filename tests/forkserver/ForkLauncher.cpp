// kairu-test-fork PROGRAM [ARGS...]: runs a test of a folder's test program in a child forked from a copy of
// that program that already has its libraries loaded (started here when none is serving), with this process's
// arguments, environment, folder and standard streams, and exits as the test did. Where no server can be
// started, it runs PROGRAM itself.

#include "ForkProtocol.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace {

using namespace kairu::testfork;

[[noreturn]] void runDirectly(char** argv)
{
    execv(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
}

// Starts `program` as a server in a session of its own, its streams on /dev/null (the test run's pipes stay
// closable when this test ends). Returns whether it came up; false also when another launcher's won the name.
bool startServer(const std::string& program, const std::string& name)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        const int null = open("/dev/null", O_RDWR);
        if (null < 0)
            _exit(127);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const int readyFd = fcntl(ready[1], F_DUPFD, 3); // without close-on-exec
        setenv(serverVariable, name.c_str(), 1);
        setenv(readyVariable, std::to_string(readyFd).c_str(), 1);
        char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        execv(program.c_str(), arguments);
        _exit(127);
    }
    close(ready[1]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    char byte = 0;
    ssize_t got;
    do
        got = read(ready[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    close(ready[0]);
    return got == 1;
}

int connectToServer(const std::string& program, const std::string& name)
{
    using namespace std::chrono;
    int socket = connectTo(name);
    if (socket < 0) {
        // Started here, it listens before it says so. Lost to another launcher's, that one already listens;
        // one that did not start at all is waited for only briefly.
        const bool started = startServer(program, name);
        const auto deadline = steady_clock::now() + (started ? milliseconds(0) : seconds(5));
        while ((socket = connectTo(name)) < 0 && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(20));
    }
    if (socket >= 0 && !peerIsSameUser(socket)) {
        close(socket); // somebody else's name: not ours to use
        socket = -1;
    }
    return socket;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kairu-test-fork PROGRAM [ARGS...]\n");
        return 2;
    }
    char resolved[PATH_MAX];
    const std::optional<std::string> name =
        realpath(argv[1], resolved) ? serverName(resolved) : std::optional<std::string>();
    if (!name)
        runDirectly(argv + 1);
    Request request;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        runDirectly(argv + 1);
    request.cwd = cwd;
    request.arguments.assign(argv + 1, argv + argc);
    for (char** variable = environ; *variable; ++variable)
        request.environment.emplace_back(*variable);

    // A server that was ending as it was reached never takes the request: then a fresh one is asked.
    int socket = -1;
    for (int attempt = 0; attempt < 3 && socket < 0; ++attempt) {
        socket = connectToServer(resolved, *name);
        if (socket < 0)
            break;
        if (!sendRequest(socket, request) || !receiveTaken(socket)) {
            close(socket);
            socket = -1;
        }
    }
    if (socket < 0)
        runDirectly(argv + 1);

    // From here the test runs: ending this process (a time-out) ends it too.
    const std::optional<int> status = receiveStatus(socket);
    if (!status) {
        std::fprintf(stderr, "kairu-test-fork: the server of %s ended before the test did\n", argv[1]);
        return 125;
    }
    if (WIFSIGNALED(*status)) {
        const int signalNumber = WTERMSIG(*status);
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return 128 + signalNumber;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 125;
}
