#pragma once

// What the test launcher (kairu-test-fork) and a test program serving forks say to each other over a local
// socket. Plain POSIX, no Qt: the launcher is built without the sanitizers and must start in a millisecond.

#include <optional>
#include <string>
#include <vector>

namespace kairu::testfork {

// The environment variables that make a test program serve forks instead of running a test.
inline constexpr const char* serverVariable = "KAIRU_TEST_FORK_SERVER";
inline constexpr const char* readyVariable = "KAIRU_TEST_FORK_READY";
inline constexpr const char* idleVariable = "KAIRU_TEST_FORK_IDLE_SECONDS";

// One test to run: what the launcher was started with, passed on whole.
struct Request
{
    std::string cwd;
    std::vector<std::string> arguments; // arguments[0] names the test (the link it was started through)
    std::vector<std::string> environment;
};

// The abstract socket name of the server for `program` (a resolved path): it changes with the program's file
// (a rebuilt program gets a server of its own) and with the sanitizer options it would be started with.
std::optional<std::string> serverName(const std::string& program);

int connectTo(const std::string& name); // a connected socket, or -1
int listenOn(const std::string& name);  // a listening socket, or -1 when the name is taken
bool peerIsSameUser(int socket);

// The request with the launcher's standard input, output and error attached.
bool sendRequest(int socket, const Request& request);
// Reads a request; `fds` receives the three attached descriptors.
std::optional<Request> receiveRequest(int socket, int (&fds)[3]);

// The forked child's word that it took the request: before it, the launcher may safely ask another server
// (this one was ending as it connected).
bool sendTaken(int socket);
bool receiveTaken(int socket);

bool sendStatus(int socket, int waitStatus);
std::optional<int> receiveStatus(int socket);

} // namespace kairu::testfork
