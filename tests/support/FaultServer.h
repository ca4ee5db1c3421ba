#pragma once
// A small HTTP server for download tests that answers each request with a chosen fault. It
// listens on 127.0.0.1 on a port the system picks, serves one connection at a time on one
// thread, and is bounded: at most Limits::maxRequests requests, no connection held longer than
// Limits::holdLimit, and the destructor stops it within one poll interval.
//
// Every request is answered from a queue of modes (Enqueue), or with the default mode once the
// queue is empty (Ok unless changed). Redirect targets ("/loop/...") are answered by the
// redirect itself and take nothing from the queue. Every answer closes its connection.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace velmora {

enum class FaultMode {
    Ok,                      // 200 with the whole body
    NotFound,                // 404
    ServerError,             // 500
    Unavailable,             // 503
    ResetMidBody,            // half the body, then a TCP reset
    StallBeforeFirstByte,    // reads the request, answers nothing
    StallMidBody,            // headers and half the body, then nothing
    SlowTrickle,             // headers, then one byte per trickle interval
    TruncatedBody,           // announces the whole length, sends half, closes
    ShortBodyWithoutLength,  // no Content-Length, half the body, closes
    WrongBytes,              // the whole length, one byte changed
    RedirectLoop,            // 302 between two addresses, forever
    RedirectToFile,          // 302 to a file:// address
    CaptivePortalPage,       // 200 with a small HTML sign-in page instead of the body
    EmptyBody,               // 200 with Content-Length 0
};

std::string_view FaultModeName(FaultMode mode);
// Test parameters print by name rather than as bytes.
void PrintTo(FaultMode mode, std::ostream* out);

class FaultServer {
public:
    struct Limits {
        int maxRequests = 256;
        std::chrono::milliseconds holdLimit{3000};
        std::chrono::milliseconds trickleInterval{20};
    };

    explicit FaultServer(std::string body);
    FaultServer(std::string body, Limits limits);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::uint16_t Port() const { return port; }
    std::string Url(std::string_view path = "/package") const;
    const std::string& Body() const { return body; }

    void Enqueue(FaultMode mode);
    void SetDefaultMode(FaultMode mode);
    // Requests answered so far, redirect targets included.
    int Requests() const { return requests.load(); }

private:
    void Loop();
    void Serve(int client);
    FaultMode NextMode();
    void Answer(int client, FaultMode mode);
    void Hold(int client);
    bool Send(int client, std::string_view bytes);

    const std::string body;
    const Limits limits;
    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::mutex modesMutex;
    std::deque<FaultMode> queued;
    FaultMode defaultMode = FaultMode::Ok;
    std::thread thread;
};

}  // namespace velmora
