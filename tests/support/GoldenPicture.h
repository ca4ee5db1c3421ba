#pragma once
// Pictures held against the goldens kept in tests/goldens: a PNG read back as RGBA, the share
// of pixels two pictures have alike, and the check of a written picture against its golden
// (or, with VELMORA_UPDATE_GOLDENS=1, writing it as the new golden). Header-only: only the
// test programs that link SDL2_image include it.
//
// A pixel counts as the same when no channel differs by more than channelTolerance; a picture
// matches when at least matchingShare of its pixels are the same. The text rasteriser and the
// scaler may round a glyph's edge differently on another machine; a changed word or a moved
// box changes far more pixels than that leaves.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::testing::golden {

namespace fs = std::filesystem;

constexpr int channelTolerance = 8;
constexpr double matchingShare = 0.9995;

// The sample of the menu's screens kept at the window's canvas size, in walk order, and the
// golden each is kept as.
inline const std::vector<std::string> windowSample = {"main-menu", "settings", "cards"};
constexpr int windowWidth = 1920;
constexpr int windowHeight = 1080;
inline std::string WindowSampleName(const std::string& screen) {
    return "screens-1920/" + screen + "-en";
}

inline fs::path Folder() {
    return fs::path(VELMORA_SOURCE_DIR) / "tests" / "goldens";
}

inline bool Updating() {
    const char* update = std::getenv("VELMORA_UPDATE_GOLDENS");
    return update != nullptr && std::string(update) == "1";
}

// An RGBA picture read from a PNG file; error says why when it does not load.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Uint8> rgba;
    std::string error;

    static Picture Load(const fs::path& file) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            picture.error = IMG_GetError();
            return picture;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (converted == nullptr) {
            picture.error = SDL_GetError();
            return picture;
        }
        picture.width = converted->w;
        picture.height = converted->h;
        picture.rgba.resize(static_cast<std::size_t>(picture.width * picture.height * 4));
        for (int y = 0; y < picture.height; ++y) {
            const auto* row = static_cast<const Uint8*>(converted->pixels) + y * converted->pitch;
            std::copy(row, row + picture.width * 4,
                      picture.rgba.begin() + static_cast<std::ptrdiff_t>(y * picture.width * 4));
        }
        SDL_FreeSurface(converted);
        return picture;
    }
};

// Loads a picture the test itself wrote: failing to load it fails the test.
inline Picture LoadWritten(const fs::path& file) {
    Picture picture = Picture::Load(file);
    EXPECT_EQ(picture.error, "") << file;
    return picture;
}

struct Difference {
    int worst = 0;  // the largest difference of one channel
    double sameShare = 0;
};

// Pictures of different sizes have nothing alike.
inline Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) return d;
    const std::size_t pixels = a.rgba.size() / 4;
    std::size_t same = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int most = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            most = std::max(most, std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c])));
        }
        d.worst = std::max(d.worst, most);
        if (most <= channelTolerance) ++same;
    }
    d.sameShare = pixels == 0 ? 0 : static_cast<double>(same) / static_cast<double>(pixels);
    return d;
}

// Holds the picture written at `actual` against the golden `name` (a path below the goldens
// folder, without ".png"); with VELMORA_UPDATE_GOLDENS=1 the picture becomes the golden. A
// picture that does not match is kept in the temporary folder to be looked at. When measured is
// given it receives how far the picture is from its golden.
inline void Check(const fs::path& actual, const std::string& name, Difference* measured = nullptr) {
    const fs::path golden = Folder() / (name + ".png");
    std::error_code ec;
    if (Updating()) {
        fs::create_directories(golden.parent_path(), ec);
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << "cannot write " << golden << ": " << ec.message();
        std::printf("wrote %s\n", golden.c_str());
        return;
    }
    ASSERT_TRUE(fs::exists(golden))
        << "no golden " << golden << "; run the test with VELMORA_UPDATE_GOLDENS=1 to write "
        << "it, look at it, and keep it in the repository";
    const Picture expected = Picture::Load(golden);
    const Picture shown = Picture::Load(actual);
    ASSERT_TRUE(expected.error.empty()) << golden << ": " << expected.error;
    ASSERT_TRUE(shown.error.empty()) << actual << ": " << shown.error;
    ASSERT_EQ(shown.width, expected.width) << name;
    ASSERT_EQ(shown.height, expected.height) << name;
    const Difference d = Compare(shown, expected);
    if (measured != nullptr) *measured = d;
    if (d.sameShare < matchingShare) {
        const fs::path kept =
            fs::temp_directory_path() / "velmora-goldens-failed" / (name + ".png");
        fs::create_directories(kept.parent_path(), ec);
        fs::copy_file(actual, kept, fs::copy_options::overwrite_existing, ec);
        ADD_FAILURE() << name << " differs from its golden: " << (1 - d.sameShare) * 100
                      << "% of pixels off by more than " << channelTolerance << " (worst "
                      << d.worst << "); the picture is kept at " << kept;
    }
}

}  // namespace velmora::testing::golden
