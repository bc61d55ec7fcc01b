/*
 * Carries one test request over a Unix stream socket and its outcome back. The launcher connects
 * to a name derived from the program, sends a header with its three standard descriptors, then a
 * length-prefixed payload; the forked child reads both and answers with one byte, and the server
 * later sends the wait status on the same connection. Both ends must keep this order, since no
 * message after the header names its kind. Numbers travel in host byte order, as both ends share
 * one machine. Failures come back as false, -1 or nullopt, and the caller closes the socket.
 */
#include "ForkProtocol.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kairu::testfork {

namespace {

constexpr std::uint32_t magic = 0x6b746631; // "ktf1"
// 16 MiB, checked by the sender before it sends anything and by the receiver before it allocates
// the payload.
constexpr std::uint32_t maxPayload = 16u << 20;

// Takes the hash so far, so hashing several pieces in turn equals hashing them joined together.
std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

sockaddr_un abstractAddress(const std::string& name, socklen_t& length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading NUL: the name lives in the abstract namespace, so no file is left behind and no path is too
    // long.
    const std::size_t size = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), size);
    // Every byte within the length belongs to an abstract name, trailing NULs too, so only the
    // bytes used are counted. Passing sizeof address on one side alone would make a different
    // name.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

// Moves all `size` bytes with `step` (a send or a receive), across interruptions and short transfers.
template <typename Step> bool transferAll(char* bytes, std::size_t size, Step step)
{
    // A size of zero succeeds without calling `step`.
    while (size > 0) {
        const ssize_t moved = step(bytes, size);
        if (moved < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed its end before all bytes came, which fails just like an
        // error.
        if (moved <= 0)
            return false;
        bytes += moved;
        size -= std::size_t(moved);
    }
    return true;
}

// A stream socket at the abstract `name`, connected or listening as `attach` makes it; -1 when that fails.
template <typename Attach> int abstractSocket(const std::string& name, Attach attach)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    socklen_t length = 0;
    const sockaddr_un address = abstractAddress(name, length);
    // On success the descriptor belongs to the caller; on failure it is closed here.
    if (!attach(fd, reinterpret_cast<const sockaddr*>(&address), length)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int socket, const void* data, std::size_t size)
{
    // MSG_NOSIGNAL turns a vanished peer into a false result instead of a SIGPIPE that would end
    // the process. The cast only fits the shared helper; send does not write to the bytes.
    return transferAll(
        static_cast<char*>(const_cast<void*>(data)), size,
        [socket](char* bytes, std::size_t left) { return send(socket, bytes, left, MSG_NOSIGNAL); });
}

bool readAll(int socket, void* data, std::size_t size)
{
    return transferAll(static_cast<char*>(data), size,
                       [socket](char* bytes, std::size_t left) { return recv(socket, bytes, left, 0); });
}

// A message of `header` with room for three descriptors in `control`.
msghdr descriptorMessage(iovec& header, char (&control)[CMSG_SPACE(3 * sizeof(int))])
{
    // The message only points at `header` and `control`, so both must outlive it.
    msghdr message{};
    message.msg_iov = &header;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    return message;
}

void appendString(std::string& out, const std::string& text)
{
    // The length goes first, so text may hold any byte: "ab" becomes four bytes holding 2, then
    // the two letters.
    const auto size = std::uint32_t(text.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(text);
}

// Reads back what appendString wrote. It keeps a reference, so the payload must outlive it, and
// after a failed read the offset may already be past a length, so callers give up at the first
// failure.
class Reader
{
public:
    explicit Reader(const std::string& data) : m_data(data) {}

    bool number(std::uint32_t& value)
    {
        // The offset never passes the end, so this subtraction cannot wrap, whereas adding an
        // untested size to the offset might.
        if (m_data.size() - m_offset < sizeof value)
            return false;
        std::memcpy(&value, m_data.data() + m_offset, sizeof value);
        m_offset += sizeof value;
        return true;
    }
    bool text(std::string& value)
    {
        std::uint32_t size = 0;
        if (!number(size) || m_data.size() - m_offset < size)
            return false;
        value.assign(m_data, m_offset, size);
        m_offset += size;
        return true;
    }
    bool atEnd() const { return m_offset == m_data.size(); }

private:
    const std::string& m_data;
    std::size_t m_offset = 0;
};

} // namespace

std::optional<std::string> serverName(const std::string& program)
{
    struct stat info
    {
    };
    if (stat(program.c_str(), &info) != 0)
        return std::nullopt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    hash = fnv1a(hash, program.data(), program.size());
    // Device, inode, size and modification time change the name when the file at the same path is
    // replaced.
    const long long identity[] = {(long long)info.st_dev, (long long)info.st_ino, (long long)info.st_size,
                                  (long long)info.st_mtim.tv_sec, (long long)info.st_mtim.tv_nsec};
    hash = fnv1a(hash, identity, sizeof identity);
    // The sanitizers read their options once, as the server starts.
    for (const char* variable :
         {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LD_PRELOAD", "LD_LIBRARY_PATH"}) {
        // An unset variable and an empty one give the same entry, hence the same server.
        const char* value = std::getenv(variable);
        const std::string entry = std::string(variable) + '=' + (value ? value : "") + '\n';
        hash = fnv1a(hash, entry.data(), entry.size());
    }
    char name[64];
    // At most 16 + 10 + 1 + 16 = 43 characters, which fits both this buffer and a socket address
    // uncut.
    std::snprintf(name, sizeof name, "kairu-test-fork/%u/%016llx", unsigned(getuid()),
                  (unsigned long long)hash);
    return std::string(name);
}

int connectTo(const std::string& name)
{
    return abstractSocket(name, [](int fd, const sockaddr* address, socklen_t length) {
        return connect(fd, address, length) == 0;
    });
}

int listenOn(const std::string& name)
{
    return abstractSocket(name, [](int fd, const sockaddr* address, socklen_t length) {
        // bind fails when the name is taken, so of several servers starting at once only one gets
        // to listen.
        return bind(fd, address, length) == 0 && listen(fd, 64) == 0;
    });
}

bool peerIsSameUser(int socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == getuid();
}

bool sendRequest(int socket, const Request& request)
{
    std::string payload;
    // The counts lead, telling the receiver how many strings follow. Folder "/", one argument "t"
    // and no variables make 8 + 5 + 5 = 18 bytes.
    const std::uint32_t argc = std::uint32_t(request.arguments.size());
    const std::uint32_t envc = std::uint32_t(request.environment.size());
    payload.append(reinterpret_cast<const char*>(&argc), sizeof argc);
    payload.append(reinterpret_cast<const char*>(&envc), sizeof envc);
    appendString(payload, request.cwd);
    for (const std::string& argument : request.arguments)
        appendString(payload, argument);
    for (const std::string& variable : request.environment)
        appendString(payload, variable);
    if (payload.size() > maxPayload)
        return false;

    // The header carries the three descriptors; the payload follows as plain bytes.
    const std::uint32_t header[2] = {magic, std::uint32_t(payload.size())};
    iovec io{const_cast<std::uint32_t*>(header), sizeof header};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message = descriptorMessage(io, control);
    cmsghdr* attached = CMSG_FIRSTHDR(&message);
    attached->cmsg_level = SOL_SOCKET;
    attached->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE reserves; receiveRequest compares
    // against this exact value.
    attached->cmsg_len = CMSG_LEN(3 * sizeof(int));
    const int fds[3] = {0, 1, 2};
    std::memcpy(CMSG_DATA(attached), fds, sizeof fds);
    ssize_t sent;
    do
        sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    // A partly sent header is not resumed, as the descriptors go with the first bytes.
    if (sent != ssize_t(sizeof header))
        return false;
    return writeAll(socket, payload.data(), payload.size());
}

std::optional<Request> receiveRequest(int socket, int (&fds)[3])
{
    std::uint32_t header[2] = {};
    iovec io{header, sizeof header};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message = descriptorMessage(io, control);
    ssize_t got;
    do
        got = recvmsg(socket, &message, MSG_WAITALL | MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    const cmsghdr* attached = CMSG_FIRSTHDR(&message);
    // The header must be whole and carry exactly three descriptors before `fds` is filled.
    if (got != ssize_t(sizeof header) || header[0] != magic || header[1] > maxPayload || !attached ||
        attached->cmsg_level != SOL_SOCKET || attached->cmsg_type != SCM_RIGHTS ||
        attached->cmsg_len != CMSG_LEN(3 * sizeof(int)))
        return std::nullopt;
    std::memcpy(fds, CMSG_DATA(attached), sizeof fds);

    std::string payload(header[1], '\0');
    if (!readAll(socket, payload.data(), payload.size()))
        return std::nullopt;
    Reader reader(payload);
    std::uint32_t argc = 0;
    std::uint32_t envc = 0;
    Request request;
    // At least one argument is required, because the forked child takes its name from argv[0].
    if (!reader.number(argc) || !reader.number(envc) || argc == 0 || !reader.text(request.cwd))
        return std::nullopt;
    request.arguments.resize(argc);
    for (std::string& argument : request.arguments)
        if (!reader.text(argument))
            return std::nullopt;
    request.environment.resize(envc);
    for (std::string& variable : request.environment)
        if (!reader.text(variable))
            return std::nullopt;
    // Leftover bytes mean the counts and the payload disagree.
    if (!reader.atEnd())
        return std::nullopt;
    return request;
}

bool sendTaken(int socket)
{
    const char byte = 1;
    return writeAll(socket, &byte, 1);
}

bool receiveTaken(int socket)
{
    // A connection closed without the byte also gives false, on which the launcher tries again.
    char byte = 0;
    return readAll(socket, &byte, 1) && byte == 1;
}

bool sendStatus(int socket, int waitStatus)
{
    // The raw waitpid value, so the launcher can tell an exit from a signal: exit code 3 travels
    // as 768.
    const std::int32_t status = waitStatus;
    return writeAll(socket, &status, sizeof status);
}

std::optional<int> receiveStatus(int socket)
{
    std::int32_t status = 0;
    if (!readAll(socket, &status, sizeof status))
        return std::nullopt;
    return status;
}

} // namespace kairu::testfork
