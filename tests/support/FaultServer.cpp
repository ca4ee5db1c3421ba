/*
 * Runs an HTTP server on a background thread and gives its clients answers that are broken on
 * purpose. Loop accepts a connection, Serve reads its request and settles which answer is due, and
 * Answer writes it, all on that one thread, so a client being held delays the next. The test's
 * thread shares the queue and default mode with it under modesMutex, and the stop flag and request
 * count as atomics. Waiting for a connection and holding one both go in short slices, so that the
 * stop flag is noticed soon.
 */
#include "tests/support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cassert>
#include <cstring>
#include <ostream>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int PollMilliseconds = 20;
constexpr std::size_t MaximumRequestSize = 8192;
constexpr std::chrono::milliseconds RequestTimeout{1000};

// Clamps the time left to between 0 and 20 ms: 500 ms left gives 20, 7 gives 7, a passed deadline
// gives 0. A negative value must not reach poll, which would take it as waiting forever.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left < PollMilliseconds ? left : PollMilliseconds);
}

// The request line's path, or "" when no whole request head arrived in time.
std::string ReadRequestPath(int client) {
    std::string request;
    Clock::time_point deadline = Clock::now() + RequestTimeout;
    char buffer[1024];
    // The blank line that ends the head may arrive split over two reads, so all the text so far is
    // searched each time.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MaximumRequestSize) {
        if (Clock::now() >= deadline) return "";
        pollfd wait{client, POLLIN, 0};
        // A slice that passes without data goes back to the deadline check.
        if (::poll(&wait, 1, MillisecondsLeft(deadline)) <= 0) continue;
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return "";
        request.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = request.find(' ');
    // With no first space, end becomes npos too, so one test covers both. In "GET /package
    // HTTP/1.1" the spaces are at 3 and 12, which gives the 8 characters from 4, "/package".
    std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos) return "";
    return request.substr(start + 1, end - start - 1);
}

// Whatever is passed as extra must be whole header lines, each with its own line ending, because
// the blank line that closes the head follows directly.
std::string Head(std::string_view status, std::string_view extra = {}) {
    return "HTTP/1.1 " + std::string(status) + "\r\nConnection: close\r\n" + std::string(extra) +
           "\r\n";
}

std::string LengthHeader(std::size_t length) {
    return "Content-Length: " + std::to_string(length) + "\r\n";
}

std::string Status(std::string_view status) {
    // The status doubles as the body: "404 Not Found" and its newline go out with a Content-Length
    // of 14.
    std::string text = std::string(status) + "\n";
    return Head(status, LengthHeader(text.size())) + text;
}

std::string Redirect(std::string_view location) {
    return Head("302 Found", "Location: " + std::string(location) + "\r\n" + LengthHeader(0));
}

void ResetAndClose(int client) {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset
    // instead of the usual orderly end.
    linger abort{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(client);
}

}  // namespace

std::string_view FaultModeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::Ok:
            return "Ok";
        case FaultMode::NotFound:
            return "NotFound";
        case FaultMode::ServerError:
            return "ServerError";
        case FaultMode::Unavailable:
            return "Unavailable";
        case FaultMode::ResetMidBody:
            return "ResetMidBody";
        case FaultMode::StallBeforeFirstByte:
            return "StallBeforeFirstByte";
        case FaultMode::StallMidBody:
            return "StallMidBody";
        case FaultMode::SlowTrickle:
            return "SlowTrickle";
        case FaultMode::TruncatedBody:
            return "TruncatedBody";
        case FaultMode::ShortBodyWithoutLength:
            return "ShortBodyWithoutLength";
        case FaultMode::WrongBytes:
            return "WrongBytes";
        case FaultMode::RedirectLoop:
            return "RedirectLoop";
        case FaultMode::RedirectToFile:
            return "RedirectToFile";
        case FaultMode::CaptivePortalPage:
            return "CaptivePortalPage";
        case FaultMode::EmptyBody:
            return "EmptyBody";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

void PrintTo(FaultMode mode, std::ostream* out) {
    *out << FaultModeName(mode);
}

FaultServer::FaultServer(std::string body) : FaultServer(std::move(body), Limits{}) {}

FaultServer::FaultServer(std::string body, Limits limits) : body(std::move(body)), limits(limits) {
    // The parameter has been moved from by now, so the member must be named through this. A body
    // of one byte would have an empty half.
    assert(this->body.size() >= 2 && "the faults that cut the body in half need a body to cut");
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    assert(listener >= 0 && "cannot make a socket");
    int reuse = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    [[maybe_unused]] int bound =
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    assert(bound == 0 && "cannot bind 127.0.0.1");
    [[maybe_unused]] int listening = ::listen(listener, 16);
    assert(listening == 0 && "cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, since Loop uses the listener at once.
    thread = std::thread([this] { Loop(); });
}

FaultServer::~FaultServer() {
    // The flag has to be set before the join, or Loop might not end. The listener is closed only
    // after it, so the thread never polls a closed descriptor.
    stopping = true;
    thread.join();
    ::close(listener);
}

std::string FaultServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void FaultServer::Enqueue(FaultMode mode) {
    std::lock_guard lock(modesMutex);
    queued.push_back(mode);
}

void FaultServer::SetDefaultMode(FaultMode mode) {
    std::lock_guard lock(modesMutex);
    defaultMode = mode;
}

FaultMode FaultServer::NextMode() {
    std::lock_guard lock(modesMutex);
    if (queued.empty()) return defaultMode;
    FaultMode mode = queued.front();
    queued.pop_front();
    return mode;
}

void FaultServer::Loop() {
    // At the limit the thread ends but the listener stays open until destruction, so later clients
    // may connect and get no answer.
    while (!stopping && requests < limits.maxRequests) {
        pollfd wait{listener, POLLIN, 0};
        if (::poll(&wait, 1, PollMilliseconds) <= 0) continue;
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Serve(client);
    }
}

// The hold limit is split for the send timeout: 3500 ms becomes 3 s and 500000 µs. A limit of zero
// would mean no timeout.
void FaultServer::Serve(int client) {
    // A client that stops reading must not hold the server beyond its limit either.
    timeval sendLimit{static_cast<time_t>(limits.holdLimit.count() / 1000),
                      static_cast<suseconds_t>(limits.holdLimit.count() % 1000 * 1000)};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    std::string path = ReadRequestPath(client);
    // A connection without a readable request is not counted and uses up no queued mode.
    if (path.empty()) {
        ::close(client);
        return;
    }
    // Counted before anything is sent, so a client that has its answer finds itself in Requests().
    ++requests;
    if (path.starts_with("/loop/")) {
        // "/loop/a" leads to "/loop/b", and any other path under "/loop/" leads to "/loop/a".
        Send(client, Redirect(path == "/loop/a" ? "/loop/b" : "/loop/a"));
        ::close(client);
        return;
    }
    Answer(client, NextMode());
}

void FaultServer::Answer(int client, FaultMode mode) {
    const std::string_view whole = body;
    // Rounds down: a body of 5 bytes has a half of 2.
    const std::string_view half = whole.substr(0, whole.size() / 2);
    switch (mode) {
        case FaultMode::Ok:
            Send(client, Head("200 OK", LengthHeader(whole.size())) + std::string(whole));
            break;
        case FaultMode::NotFound:
            Send(client, Status("404 Not Found"));
            break;
        case FaultMode::ServerError:
            Send(client, Status("500 Internal Server Error"));
            break;
        case FaultMode::Unavailable:
            Send(client, Status("503 Service Unavailable"));
            break;
        case FaultMode::ResetMidBody:
            Send(client, Head("200 OK", LengthHeader(whole.size())) + std::string(half));
            ResetAndClose(client);
            // Returns rather than breaks, because the descriptor is already closed and its number
            // may have been reused by another thread.
            return;
        case FaultMode::StallBeforeFirstByte:
            Hold(client);
            break;
        case FaultMode::StallMidBody:
            if (Send(client, Head("200 OK", LengthHeader(whole.size())) + std::string(half))) {
                Hold(client);
            }
            break;
        case FaultMode::SlowTrickle: {
            if (!Send(client, Head("200 OK", LengthHeader(whole.size())))) break;
            Clock::time_point deadline = Clock::now() + limits.holdLimit;
            // With the default limits, at most 150 bytes go out (3000 ms at 20 ms each); a longer
            // body ends short of its announced length.
            for (std::size_t i = 0; i < whole.size() && !stopping && Clock::now() < deadline; ++i) {
                if (!Send(client, whole.substr(i, 1))) break;
                std::this_thread::sleep_for(limits.trickleInterval);
            }
            break;
        }
        case FaultMode::TruncatedBody:
            // Sends the same bytes as ResetMidBody, but ends with an ordinary close.
            Send(client, Head("200 OK", LengthHeader(whole.size())) + std::string(half));
            break;
        case FaultMode::ShortBodyWithoutLength:
            // Without a length the close itself marks the body's end, so the client has no sign in
            // the headers that half is missing.
            Send(client, Head("200 OK") + std::string(half));
            break;
        case FaultMode::WrongBytes: {
            std::string wrong(whole);
            // XOR with a nonzero value is sure to change the byte, while the length stays right.
            wrong[wrong.size() / 2] = static_cast<char>(wrong[wrong.size() / 2] ^ 0x5a);
            Send(client, Head("200 OK", LengthHeader(wrong.size())) + wrong);
            break;
        }
        case FaultMode::RedirectLoop:
            Send(client, Redirect("/loop/a"));
            break;
        case FaultMode::RedirectToFile:
            Send(client, Redirect("file:///etc/hostname"));
            break;
        case FaultMode::CaptivePortalPage: {
            // What a hotel or airport network answers before its sign-in: a success status
            // with a page of its own in place of the file that was asked for.
            const std::string page =
                "<!DOCTYPE html><html><head><title>Sign in</title></head>"
                "<body><form action=\"/login\"><button>Connect</button></form></body></html>\n";
            Send(client,
                 Head("200 OK", "Content-Type: text/html\r\n" + LengthHeader(page.size())) + page);
            break;
        }
        case FaultMode::EmptyBody:
            Send(client, Head("200 OK", LengthHeader(0)));
            break;
    }
    ::close(client);
}

// Keeps the connection open without a word until the client gives up, the hold limit passes
// or the server stops.
void FaultServer::Hold(int client) {
    Clock::time_point deadline = Clock::now() + limits.holdLimit;
    char buffer[256];
    while (!stopping && Clock::now() < deadline) {
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, MillisecondsLeft(deadline)) <= 0) continue;
        // Input is read and dropped; left unread, it would make poll return at once every time.
        // Zero or an error means the client has gone, and the caller closes the socket.
        if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
    }
}

bool FaultServer::Send(int client, std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error instead of a SIGPIPE that could end the test program.
        ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace velmora
