// velmora-demo-content: makes the demo content packages, so a fresh clone plays end to end.
// For each episode it renders every clip the episode's data names (and the menu background
// clips in the first girl's package) as a labelled placeholder with ffmpeg, then packs them
// with the package writer into OUT/<the episode's package path>, where a file:// content
// server finds them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "content/packages/BundlesDownloadHandler.h"
#include "platform/core/DataPath.h"
#include "platform/desktop/ClipProbe.h"
#include "platform/desktop/PackageWriter.h"
#include "tools/velmora-demo-content/ClipRenderer.h"
#include "tools/velmora-demo-content/DemoClips.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::demo;

namespace {

// Returned once the command line has been accepted but the work fails; a refused command line
// returns ExitUsage, and both a finished run and --help return 0.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Both the default selection and the list of values --episode accepts. Signatures become file and
// folder names, so nothing outside this list reaches a path.
const std::vector<std::string> episodes = {"MirelEp1", "ZanneEp2", "SorelEp3"};

// A view of a whole literal, so data() ends in a null character, as fputs and fprintf's %s need.
constexpr std::string_view Usage =
    "Usage: velmora-demo-content [options]\n"
    "\n"
    "Renders the placeholder clips of the three episodes with the ffmpeg command-line tool\n"
    "(every move and loop clip named in data/episodes/*.json and the menu background clips) and\n"
    "packs each girl's clips into OUT/<bundleDownloadUrl>.\n"
    "\n"
    "Options:\n"
    "  --out DIR       folder of the packages (default: the demo content server folder)\n"
    "  --data DIR      the game's data folder (default: the source tree's data/)\n"
    "  --episode SIG   only this episode (MirelEp1, ZanneEp2, SorelEp3); may be repeated\n"
    "  --jobs N        ffmpeg processes at a time (default: one per processor)\n"
    "  --keep-clips    keep the rendered clips in OUT/.clips\n"
    "  --help          show this text\n";

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora-demo-content: %s\n", message.c_str());
    return ExitFailure;
}

struct Options {
    fs::path out = BundlesDownloadHandler::DemoPackagesFolder();
    std::string data = DataRoot();
    // Stays empty while parsing, which is how Parse knows that no --episode was given. Inside
    // Parse the bare name episodes means the file-level list, not this member.
    std::vector<std::string> episodes;
    // hardware_concurrency may return 0 when the count is unknown; max turns that into one
    // process.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool keepClips = false;
    bool help = false;  // --help was given: nothing else is read
};

// A refusal is placed at the option it is about.
Result<Options> Parse(const std::vector<std::string_view>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // Moves i on to the value, so the loop does not read it again as an option. At the end of
        // the list it returns an empty view, which is refused below just like an empty argument.
        auto value = [&]() -> std::string_view {
            return i + 1 < arguments.size() ? arguments[++i] : std::string_view();
        };
        // Captures argument, which is a copy of the list entry, so the refusal still names the
        // option after value() has moved i.
        auto refuse = [&argument](std::string text) {
            return Failure(std::move(text), std::string(argument));
        };
        if (argument == "--help") {
            // Returns at once, so what follows --help is not looked at, but what came before it
            // has already been checked: an unknown option ahead of --help is still refused.
            options.help = true;
            return Result<Options>::Success(std::move(options));
        }
        if (argument == "--keep-clips") {
            options.keepClips = true;
        } else if (argument == "--out" || argument == "--data" || argument == "--episode" ||
                   argument == "--jobs") {
            std::string_view given = value();
            if (given.empty()) return refuse(std::string(argument) + " needs a value");
            if (argument == "--out") options.out = fs::path(given);
            if (argument == "--data") options.data = std::string(given);
            if (argument == "--episode") {
                if (std::find(episodes.begin(), episodes.end(), given) == episodes.end()) {
                    return refuse("unknown episode " + std::string(given));
                }
                options.episodes.emplace_back(given);
            }
            if (argument == "--jobs") {
                // atoi needs a null-terminated text, which a view does not promise, hence the
                // copy. Text that does not start with a number gives 0 and fails the range test
                // below.
                int jobs = std::atoi(std::string(given).c_str());
                if (jobs < 1 || jobs > 256) return refuse("--jobs takes a number from 1 to 256");
                options.jobs = static_cast<unsigned>(jobs);
            }
        } else {
            return refuse("unknown option " + std::string(argument));
        }
    }
    if (options.episodes.empty()) options.episodes = episodes;
    return Result<Options>::Success(std::move(options));
}

}  // namespace

// Works in stages, each finished for all episodes before the next begins: read the data, render,
// then probe and pack. Cheap checks come first, and the first failure ends the run with a message.
int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // The views point into argv, which lives as long as main does. The program's own name is
    // skipped.
    const Result<Options> parsed = Parse(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "velmora-demo-content: %s\n%s", parsed.Error().c_str(), Usage.data());
        return ExitUsage;
    }
    const Options& options = parsed.Value();
    if (options.help) {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    // Shared by the filesystem calls below; passing it selects the overloads that report an error
    // here instead of throwing.
    std::error_code error;
    // Checked up front because every clip carries at least the frame counter, so without the font
    // no clip could be drawn.
    if (!fs::exists(ClipRenderer::fontFile, error)) {
        return Fail(std::string(ClipRenderer::fontFile) + ": missing (install fonts-dejavu-core)");
    }

    std::vector<DemoPackage> packages;
    // All episodes are read before any folder is touched, so a fault in the last one stops the run
    // while earlier clips and packages are still as they were.
    for (const std::string& signature : options.episodes) {
        Result<DemoPackage> package = ReadEpisode(options.data, signature);
        if (!package) return Fail(package.Error());
        packages.push_back(std::move(package.Value()));
    }

    // Every clip of every package in one batch, so the processors stay busy to the end.
    const fs::path clipsRoot = options.out / ".clips";
    std::vector<RenderJob> jobs;
    for (const DemoPackage& package : packages) {
        // One folder per episode, because clip names are unique within a package but two packages
        // may use the same name.
        const fs::path folder = clipsRoot / package.signature;
        // Clips kept by an earlier run are dropped first, so the folder does not mix them with the
        // new ones.
        fs::remove_all(folder, error);
        fs::create_directories(folder, error);
        if (error) return Fail(folder.string() + ": " + error.message());
        for (const DemoClip& clip : package.clips) {
            jobs.push_back({clip, folder / (clip.name + ".mp4")});
        }
    }
    // Returns after the started ffmpeg processes have ended, so the files are complete when they
    // are probed below. On failure the clips folder is left in place.
    if (Status rendered = ClipRenderer::RenderAll(jobs, options.jobs); !rendered) {
        return Fail(rendered.Error());
    }

    ClipProbe::QuietLibraryLog();
    for (const DemoPackage& package : packages) {
        std::vector<PackageWriterClip> clips;
        for (const DemoClip& clip : package.clips) {
            // Must be built the same way as the output path given to the render job above; nothing
            // else links a clip to its file.
            const fs::path file = clipsRoot / package.signature / (clip.name + ".mp4");
            // Frames, rate and duration are taken from the rendered file, not from the seconds
            // that were asked for, so the package describes what ffmpeg really wrote.
            Result<ClipFacts> facts = ClipProbe::Probe(file);
            if (!facts) return Fail(facts.Error());
            clips.push_back(
                {clip.name, file, facts.Value().frames, facts.Value().fps, facts.Value().duration});
        }
        // The package path may contain folders: "Mirel/mirel" needs OUT/Mirel to exist before the
        // writer opens its file. If a later package fails, those already written stay.
        const fs::path out = options.out / package.packagePath;
        fs::create_directories(out.parent_path(), error);
        if (error) return Fail(out.parent_path().string() + ": " + error.message());
        Result<PackageManifest> written = PackageWriter::Write(out, clips);
        if (!written) return Fail(written.Error());
        std::printf("velmora-demo-content: %s: %zu clips, %ju bytes, in %s\n",
                    package.signature.c_str(), clips.size(),
                    static_cast<std::uintmax_t>(fs::file_size(out, error)), out.c_str());
    }
    // Reached when all packages are written. The outcome is not looked at, so leftover clips do
    // not turn a finished run into a failure.
    if (!options.keepClips) fs::remove_all(clipsRoot, error);

    // The steady clock is not moved by changes to the system time, so the difference cannot come
    // out negative.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("velmora-demo-content: %zu clips rendered and packed in %.1f s\n", jobs.size(),
                seconds);
    return 0;
}
