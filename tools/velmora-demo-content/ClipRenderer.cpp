#include "tools/velmora-demo-content/ClipRenderer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

extern char** environ;

namespace velmora::demo {
namespace {

constexpr int width = 320;
constexpr int height = 180;
constexpr int framesPerSecond = 10;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string DrawText(const std::string& text, int size, const std::string& y) {
    return std::string("drawtext=fontfile=") + ClipRenderer::fontFile + ":text='" + text +
           "':fontcolor=white:fontsize=" + std::to_string(size) + ":x=(w-tw)/2:y=" + y;
}

std::string Box(int x, int y, int w, int h, const char* colour, const std::string& thickness) {
    return "drawbox=x=" + std::to_string(x) + ":y=" + std::to_string(y) +
           ":w=" + std::to_string(w) + ":h=" + std::to_string(h) + ":color=" + colour +
           ":t=" + thickness;
}

// A simple figure through the five zones (soles to neck): a chain of soft squares along the
// body, thicker at the trunk, a head beyond the neck, and a ring of the accent colour on each
// zone where the game puts its mark. Every number is computed here from the clip's points.
std::string Figure(const std::vector<FigurePoint>& zones) {
    if (zones.size() != 5) return "";
    struct Pixel {
        double x, y;
    };
    std::vector<Pixel> p;
    for (const FigurePoint& zone : zones) p.push_back({zone.x * width, zone.y * height});
    std::string filter;
    auto square = [&](double x, double y, int side, const char* colour) {
        filter += Box(static_cast<int>(x) - side / 2, static_cast<int>(y) - side / 2, side, side,
                      colour, "fill") +
                  ",";
    };
    // Legs (soles to thighs), then hips to chest, then the neck.
    const int thickness[4] = {10, 16, 20, 10};
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / 4));
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            square(p[i].x + dx * t, p[i].y + dy * t, thickness[i], "0xC4BCD4");
        }
    }
    // The head, one neck length on from the underarms: round, in rows of two pixels, and of
    // the body's colour, so that it reads as the figure's head and not as a box of its own.
    const double hx = p[4].x + (p[4].x - p[3].x) * 0.8, hy = p[4].y + (p[4].y - p[3].y) * 0.8;
    constexpr int headRadius = 11;
    for (int dy = -headRadius; dy < headRadius; dy += 2) {
        const double middle = dy + 1.0;
        const int half = static_cast<int>(
            std::lround(std::sqrt(std::max(0.0, headRadius * headRadius - middle * middle))));
        if (half <= 0) continue;
        filter += Box(static_cast<int>(hx) - half, static_cast<int>(hy) + dy, half * 2, 2,
                      "0xC4BCD4", "fill") +
                  ",";
    }
    for (const Pixel& zone : p) {
        filter += Box(static_cast<int>(zone.x) - 8, static_cast<int>(zone.y) - 8, 16, 16,
                      "0x1D93BA@0.9", "2") +
                  ",";
    }
    return filter;
}

// Starts ffmpeg with these arguments, its input from /dev/null.
Result<pid_t> Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = "ffmpeg";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    int code = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0) {
        return Result<pid_t>::Failure(std::string("cannot start ffmpeg: ") + std::strerror(code));
    }
    return Result<pid_t>::Success(child);
}

std::string ExitText(int status) {
    if (WIFEXITED(status)) return "ffmpeg exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "ffmpeg ended by signal " + std::to_string(WTERMSIG(status));
    return "ffmpeg ended oddly";
}

}  // namespace

std::vector<std::string> ClipRenderer::Arguments(const RenderJob& job) {
    const DemoClip& clip = job.clip;
    const std::string seconds = Number(clip.seconds);
    std::string filter = Figure(clip.zones);
    int line = 0;
    for (const std::string& text : clip.lines) {
        filter += DrawText(LabelText(text), line == 0 ? 22 : 18, std::to_string(30 + 34 * line));
        filter += ',';
        ++line;
    }
    // A running frame number shows that the picture plays and how far it has got.
    filter += DrawText("frame %{frame_num}", 14, "h-28");
    return {"-hide_banner",
            "-loglevel",
            "error",
            "-nostdin",
            "-y",
            "-f",
            "lavfi",
            "-i",
            "color=c=" + clip.colour + ":s=" + std::to_string(width) + "x" +
                std::to_string(height) + ":r=" + std::to_string(framesPerSecond) + ":d=" + seconds,
            "-f",
            "lavfi",
            "-i",
            "sine=frequency=" + std::to_string(clip.toneHertz) +
                ":sample_rate=22050:duration=" + seconds,
            "-vf",
            filter,
            "-c:v",
            "libx264",
            "-preset",
            "ultrafast",
            "-tune",
            "stillimage",
            "-crf",
            "32",
            "-pix_fmt",
            "yuv420p",
            "-threads",
            "1",
            "-c:a",
            "aac",
            "-b:a",
            "24k",
            "-ac",
            "1",
            "-movflags",
            "+faststart",
            "-shortest",
            job.output.string()};
}

Status ClipRenderer::RenderAll(const std::vector<RenderJob>& jobs, unsigned parallel) {
    if (parallel == 0) parallel = 1;
    std::map<pid_t, std::size_t> running;
    // The first failure, placed at its clip; the jobs running then are still waited for.
    std::optional<Failure> failure;
    std::size_t next = 0;
    while ((next < jobs.size() && !failure) || !running.empty()) {
        while (!failure && next < jobs.size() && running.size() < parallel) {
            const Result<pid_t> child = Spawn(Arguments(jobs[next]));
            if (!child) {
                failure = Failure::At(jobs[next].clip.name, child.Error());
                break;
            }
            running.emplace(child.Value(), next++);
        }
        if (running.empty()) break;
        int status = 0;
        // Only the children started here are waited for, one of them at a time.
        pid_t ended = -1;
        for (;;) {
            ended = ::waitpid(-1, &status, 0);
            if (ended >= 0 || errno != EINTR) break;
        }
        if (ended < 0) return Status::Failure(std::string("waitpid: ") + std::strerror(errno));
        auto found = running.find(ended);
        if (found == running.end()) continue;
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && !failure) {
            failure = Failure::At(jobs[found->second].clip.name, ExitText(status));
        }
        running.erase(found);
    }
    if (failure) return *failure;
    return Status::Success();
}

}  // namespace velmora::demo
