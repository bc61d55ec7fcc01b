#include "ForkServer.h"

#include "ForkProtocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kairu::testfork {

namespace {

// The forked test's argv and environment strings live as long as the process.
struct ChildStrings
{
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
};
ChildStrings* childStrings = nullptr;

int idleMilliseconds()
{
    const char* value = std::getenv(idleVariable);
    const int seconds = value ? std::atoi(value) : 0;
    return (seconds > 0 ? seconds : 30) * 1000;
}

[[noreturn]] void failInChild(const char* what)
{
    std::fprintf(stderr, "kairu-test-fork: %s: %s\n", what, std::strerror(errno));
    _exit(127);
}

// In the forked child: becomes the test the launcher asked for.
void becomeTest(int connection, int& argc, char**& argv)
{
    int fds[3] = {-1, -1, -1};
    const std::optional<Request> request = receiveRequest(connection, fds);
    if (!request || !sendTaken(connection))
        _exit(126);
    close(connection);
    for (int i = 0; i < 3; ++i)
        if (dup2(fds[i], i) < 0)
            failInChild("dup2");
    for (int fd : fds)
        if (fd > 2)
            close(fd);
    if (chdir(request->cwd.c_str()) != 0)
        failInChild(request->cwd.c_str());

    // Filled once and never changed: putenv keeps the strings themselves.
    childStrings = new ChildStrings{request->environment, request->arguments, {}};
    clearenv();
    for (std::string& variable : childStrings->environment)
        putenv(variable.data());
    for (std::string& argument : childStrings->arguments)
        childStrings->argv.push_back(argument.data());
    childStrings->argv.push_back(nullptr);
    argc = int(request->arguments.size());
    argv = childStrings->argv.data();

    // Named like the test, as a started program would be.
    const char* slash = std::strrchr(argv[0], '/');
    prctl(PR_SET_NAME, slash ? slash + 1 : argv[0]);
}

} // namespace

void serveForksIfAsked(int& argc, char**& argv)
{
    const char* name = std::getenv(serverVariable);
    if (!name)
        return;
    const std::string socketName = name;
    const char* readyValue = std::getenv(readyVariable);
    const int ready = readyValue ? std::atoi(readyValue) : -1;
    unsetenv(serverVariable);
    unsetenv(readyVariable);

    const int listener = listenOn(socketName);
    if (listener < 0)
        _exit(0); // another launcher started the server first
    // The first launcher's folder (a test's throw-away tree) is not the server's; each test gets its own.
    (void)!chdir("/");
    if (ready >= 0) {
        const char byte = 1;
        (void)!write(ready, &byte, 1);
        close(ready);
    }

    sigset_t childSignals;
    sigemptyset(&childSignals);
    sigaddset(&childSignals, SIGCHLD);
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &childSignals, &previousMask);
    const int childEvents = signalfd(-1, &childSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (childEvents < 0)
        _exit(1);

    std::map<pid_t, int> running; // each child's launcher connection, -1 once the launcher is gone
    const int idle = idleMilliseconds();
    for (;;) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}, {childEvents, POLLIN, 0}};
        std::vector<pid_t> owners{0, 0};
        for (const auto& [pid, served] : running) {
            if (served >= 0) {
                // Only the launcher's end going away: the request's bytes are the child's to read.
                watched.push_back({served, POLLRDHUP, 0});
                owners.push_back(pid);
            }
        }
        const int events = poll(watched.data(), watched.size(), running.empty() ? idle : -1);
        if (events < 0 && errno == EINTR)
            continue;
        if (events == 0)
            _exit(0); // idle: the next launcher starts a fresh server

        if (watched[0].revents & POLLIN) {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0 && !peerIsSameUser(connection)) {
                close(connection);
            } else if (connection >= 0) {
                const pid_t child = fork();
                if (child == 0) {
                    // The test starts as a started program would: no server sockets, signals as they were,
                    // and in a process group of its own that can be ended whole.
                    close(listener);
                    close(childEvents);
                    for (const auto& [pid, served] : running)
                        if (served >= 0)
                            close(served);
                    signal(SIGCHLD, SIG_DFL);
                    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
                    setpgid(0, 0);
                    prctl(PR_SET_PDEATHSIG, SIGKILL);
                    becomeTest(connection, argc, argv);
                    return;
                }
                if (child < 0) {
                    close(connection);
                } else {
                    setpgid(child, child);
                    running[child] = connection;
                }
            }
        }
        if (watched[1].revents & POLLIN) {
            signalfd_siginfo info;
            while (read(childEvents, &info, sizeof info) > 0) {
            }
            int status = 0;
            pid_t done;
            while ((done = waitpid(-1, &status, WNOHANG)) > 0) {
                const auto found = running.find(done);
                if (found == running.end())
                    continue;
                if (found->second >= 0) {
                    sendStatus(found->second, status);
                    close(found->second);
                }
                running.erase(found);
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLRDHUP | POLLHUP | POLLERR)))
                continue;
            // The launcher was ended (a time-out, an interrupt): so is its test, with what it started.
            const pid_t pid = owners[i];
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            close(running[pid]);
            running[pid] = -1;
        }
    }
}

} // namespace kairu::testfork
