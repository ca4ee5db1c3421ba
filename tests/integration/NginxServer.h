#pragma once
// A private nginx serving one folder on 127.0.0.1, for the tests and benchmarks that download
// from a real web server. It runs in the foreground as one process (no master, no workers,
// no daemon), with its configuration, logs, pid file and temporary folders in a fresh folder of
// its own, so it needs no privileges and leaves nothing behind. It is stopped by its process id.
//
// Start() picks a free port, starts nginx and waits (bounded in attempts and time) until the
// port accepts connections; it returns "" or why nginx could not be had. The access log holds
// one line per answered request.
//
// Header only and free of the test framework, so a benchmark can use it as well.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

class NginxServer {
public:
    static constexpr const char* Program = "/usr/sbin/nginx";

    static bool Installed() { return ::access(Program, X_OK) == 0; }

    // root: the folder to serve; it must be readable and outlive the server.
    explicit NginxServer(std::filesystem::path root) : root(std::move(root)) {}
    ~NginxServer() { Stop(); }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    std::string Start() {
        if (!Installed()) return std::string(Program) + " is not installed";
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-nginx-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return "cannot make nginx's folder";
        prefix = pattern;
        std::error_code error;
        std::filesystem::create_directories(prefix / "temp", error);
        if (error) return "cannot make nginx's temporary folder";

        // A port found free can be taken by someone else before nginx binds it; a few tries.
        std::string why;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = FreePort();
            if (port == 0) return "no free port on 127.0.0.1";
            if (!WriteConfig()) return "cannot write nginx's configuration";
            why = Launch();
            if (why.empty()) return {};
        }
        return why;
    }

    // Ends nginx by its process id: a fast shutdown, then a kill if it lingers. Removes the
    // server's folder. Harmless when not running.
    void Stop() {
        EndProcess();
        if (!prefix.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(prefix, ignored);
            prefix.clear();
        }
    }

    std::uint16_t Port() const { return port; }
    // http://127.0.0.1:<port>/<path>
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
    }

    // The access log's lines so far (one per request nginx answered).
    std::vector<std::string> AccessLog() const { return Lines(prefix / "access.log"); }
    std::string ErrorLog() const {
        std::ifstream in(prefix / "error.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static std::uint16_t FreePort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        std::uint16_t found = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            found = ntohs(address.sin_port);
        }
        ::close(fd);
        return found;
    }

    static bool Accepts(std::uint16_t port) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool connected =
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    static std::vector<std::string> Lines(const std::filesystem::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

    bool WriteConfig() const {
        const std::string p = prefix.string();
        std::ofstream out(prefix / "nginx.conf", std::ios::trunc);
        out << "master_process off;\n"
               "daemon off;\n"
               "worker_processes 1;\n"
               "pid "
            << p
            << "/nginx.pid;\n"
               "error_log "
            << p
            << "/error.log warn;\n"
               "events { worker_connections 64; }\n"
               "http {\n"
               "  access_log "
            << p
            << "/access.log;\n"
               "  client_body_temp_path "
            << p
            << "/temp/body;\n"
               "  proxy_temp_path "
            << p
            << "/temp/proxy;\n"
               "  fastcgi_temp_path "
            << p
            << "/temp/fastcgi;\n"
               "  uwsgi_temp_path "
            << p
            << "/temp/uwsgi;\n"
               "  scgi_temp_path "
            << p
            << "/temp/scgi;\n"
               "  default_type application/octet-stream;\n"
               "  sendfile on;\n"
               "  server {\n"
               "    listen 127.0.0.1:"
            << port
            << ";\n"
               "    root "
            << root.string()
            << ";\n"
               "  }\n"
               "}\n";
        return out.good();
    }

    std::string Launch() {
        const std::string p = prefix.string();
        const std::string conf = (prefix / "nginx.conf").string();
        const std::string errorLog = (prefix / "error.log").string();
        const std::string output = (prefix / "stderr.log").string();
        pid = ::fork();
        if (pid < 0) return "cannot start nginx";
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec: the parent has threads.
            // nginx's own messages go to a file, not into the test's output.
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
            }
            ::execl(Program, Program, "-p", p.c_str(), "-c", conf.c_str(), "-e", errorLog.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Bounded: 100 looks 50 ms apart.
        for (int look = 0; look < 100; ++look) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return "nginx stopped at start: " + ErrorLog() + ReadAll(prefix / "stderr.log");
            }
            if (Accepts(port)) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EndProcess();
        return "nginx did not accept connections within 5 s";
    }

    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void EndProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        if (!Reap(std::chrono::seconds(5))) {
            ::kill(pid, SIGKILL);
            Reap(std::chrono::seconds(5));
        }
        pid = -1;
    }

    bool Reap(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || done < 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::filesystem::path root;
    std::filesystem::path prefix;
    std::uint16_t port = 0;
    pid_t pid = -1;
};

}  // namespace velmora
