/*
 * Serves the files of one folder over HTTP on the loopback address, from a single background
 * thread that handles one client at a time and closes each connection after its answer. The
 * constructor opens the listener and starts the thread, which accepts, reads the request head,
 * counts the path and replies. The destructor raises a flag the thread polls, then joins it. The
 * path counts are shared with callers under a mutex.
 */
#include "tests/scenario/PackageServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds each wait in poll, so the accept loop sees the stop flag within about 20 ms when idle.
constexpr int pollMilliseconds = 20;
constexpr std::size_t maximumHead = 8192;
constexpr std::chrono::milliseconds headTimeout{1000};

// The request line's path, or "" when no whole request head arrived in time.
std::string ReadPath(int client) {
    std::string head;
    // One deadline covers the whole head rather than each read, so a client sending a byte at a
    // time cannot hold the only thread for long.
    const Clock::time_point deadline = Clock::now() + headTimeout;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < maximumHead) {
        if (Clock::now() >= deadline) return "";
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, pollMilliseconds) <= 0) continue;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return "";
        head.append(buffer, static_cast<std::size_t>(got));
    }
    if (head.rfind("GET ", 0) != 0) return "";
    // For "GET /a.zip HTTP/1.1" the search from index 4 finds the space at 10, and the 6
    // characters between are "/a.zip".
    const std::size_t end = head.find(' ', 4);
    return end == std::string::npos ? "" : head.substr(4, end - 4);
}

// Plain segments of letters, digits, "_", "-" and "." below the folder; no "..".
bool PlainPath(std::string_view path) {
    // A bare "/" is too short to name a file and is refused.
    if (path.size() < 2 || path[0] != '/' || path.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : path.substr(1)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!plain) return false;
    }
    return true;
}

void SendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

PackageServer::PackageServer(std::filesystem::path folder, int maxRequests)
    : folder(std::move(folder)), maxRequests(maxRequests) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        listener = -1;
        return;
    }
    port = ntohs(address.sin_port);
    // Started last, since the loop uses the listener at once.
    thread = std::thread([this] { Loop(); });
}

PackageServer::~PackageServer() {
    stopping = true;
    if (thread.joinable()) thread.join();
    if (listener >= 0) ::close(listener);
}

std::string PackageServer::Url() const {
    return listener < 0 ? "" : "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::map<std::string, int> PackageServer::RequestsByPath() const {
    std::lock_guard lock(pathsMutex);
    return paths;
}

void PackageServer::Loop() {
    // Only requests with a readable path count towards the limit.
    while (!stopping && requests.load() < maxRequests) {
        pollfd wait{listener, POLLIN, 0};
        if (::poll(&wait, 1, pollMilliseconds) <= 0) continue;
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        Serve(client);
        ::close(client);
    }
}

void PackageServer::Serve(int client) {
    const std::string path = ReadPath(client);
    if (path.empty()) return;
    ++requests;
    {
        std::lock_guard lock(pathsMutex);
        ++paths[path];
    }
    std::string body;
    bool found = false;
    std::error_code error;
    // The leading slash is dropped because joining an absolute path would replace the folder. With
    // the error code given, a failed lookup yields false and so a 404, not an exception.
    if (PlainPath(path) && std::filesystem::is_regular_file(folder / path.substr(1), error)) {
        std::ifstream file(folder / path.substr(1), std::ios::binary);
        if (file) {
            std::ostringstream bytes;
            bytes << file.rdbuf();
            body = bytes.str();
            found = true;
        }
    }
    const std::string status = found ? "200 OK" : "404 Not Found";
    if (!found) body = status + "\n";
    SendAll(client, "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
}

}  // namespace velmora
