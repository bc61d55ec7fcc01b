// forkserver_probe ACTION [VALUE]: what a forked test sees and how it ends, for test_forklauncher.
#include "forkserver/ForkServer.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    kairu::testfork::serveForksIfAsked(argc, argv);
    if (argc < 2)
        return 2;
    const char* action = argv[1];
    const char* value = argc > 2 ? argv[2] : "";
    if (std::strcmp(action, "describe") == 0) {
        // The server is the parent: two tests forked from one server name the same parent.
        char cwd[4096] = {};
        const char* variable = std::getenv(value);
        std::printf("argc=%d\nargv0=%s\ncwd=%s\n%s=%s\nparent=%d\n", argc, argv[0],
                    getcwd(cwd, sizeof cwd) ? cwd : "", value, variable ? variable : "(unset)",
                    int(getppid()));
        std::fprintf(stderr, "to stderr\n");
        return 0;
    }
    if (std::strcmp(action, "exit") == 0)
        return std::atoi(value);
    if (std::strcmp(action, "signal") == 0) {
        std::signal(std::atoi(value), SIG_DFL);
        std::raise(std::atoi(value));
        return 1;
    }
    if (std::strcmp(action, "wait") == 0) {
        std::printf("%d\n", int(getpid()));
        std::fflush(stdout);
        pause();
        return 0;
    }
    return 2;
}
