#pragma once
// A small HTTP server that hands out the files of a folder, as a content server does, and
// counts what it was asked for. It listens on 127.0.0.1 on a port the system picks, serves one
// connection at a time on one thread and is bounded: at most maxRequests answers, a request
// head that does not arrive within a second is dropped, and the destructor stops it within one
// poll interval. Only plain paths inside the folder are served; anything else is a 404.

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

class PackageServer {
public:
    explicit PackageServer(std::filesystem::path folder, int maxRequests = 64);
    ~PackageServer();
    PackageServer(const PackageServer&) = delete;
    PackageServer& operator=(const PackageServer&) = delete;

    // "http://127.0.0.1:<port>/"; empty when the server could not listen.
    std::string Url() const;
    // Requests answered so far, in all and by path ("/Mirel/mirel").
    int Requests() const { return requests.load(); }
    std::map<std::string, int> RequestsByPath() const;

private:
    void Loop();
    void Serve(int client);

    const std::filesystem::path folder;
    const int maxRequests;
    int listener = -1;
    unsigned short port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    mutable std::mutex pathsMutex;
    std::map<std::string, int> paths;
    std::thread thread;
};

}  // namespace velmora
