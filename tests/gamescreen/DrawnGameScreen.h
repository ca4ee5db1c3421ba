#pragma once
// The real game screen, started as the menu starts it, drawn by the renderer the window uses
// and read back as pixels: for tests of what the player sees (an element that must not show,
// a picture that must not be a plain box, a text whose words must all lie inside its box).
// Each test gets a fresh engine, a fresh in-memory preference store, a language and a window
// size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/localization/Language.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "presentation/BlackScreen.h"
#include "shell/SceneRegistry.h"
#include "support/GoldenPicture.h"
#include "support/SeededGameFixture.h"

namespace velmora::testing {

// An RGBA picture, rows from the top.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<Uint8> rgba;

    const Uint8* At(int x, int y) const {
        return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    }
};

// A rectangle of whole pixels, from the picture's top-left corner, right and bottom excluded.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(const PixelBox& o, int slack) const {
        return o.left >= left - slack && o.right <= right + slack && o.top >= top - slack &&
               o.bottom <= bottom + slack;
    }
    bool Overlaps(const PixelBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PixelBox& b) {
    return out << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << ")";
}

struct ScreenCase {
    Language language;
    const char* languageName;
    int width;
    int height;
};

inline void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.languageName << " " << c.width << "x" << c.height;
}

inline std::string ScreenCaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    return std::string(info.param.languageName) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class DrawnGameScreen : public SeededGameFixture<ScreenCase> {
protected:
    // The opening takes a few thousand frames at most; a tap's effect a few hundred.
    static constexpr int startFrames = 20'000;
    static constexpr int tapFrames = 600;

    void SetUp() override {
        StartGame(GetParam().language, GetParam().width, GetParam().height,
                  "/tmp/velmora-drawn-XXXXXX");
    }

    // The game scene is up and its opening video plays.
    static bool InOpening() {
        const UIGameManager* screen = UIGameManager::single.get();
        return screen != nullptr && Shown(screen->skipButton.get()) && !GameManager::isStarted();
    }

    // The game runs and waits for the player's first choice.
    static bool ReadyForMove() {
        const UIGameManager* screen = UIGameManager::single.get();
        const Inventory* tools = Inventory::single.get();
        if (screen == nullptr || tools == nullptr || !GameManager::isStarted()) return false;
        if (Shown(screen->lockOverlap.get()) || !Shown(tools->holder)) return false;
        if (const BlackScreen* fades = BlackScreen::single.get()) {
            if (fades->blackOverlap && Shown(fades->blackOverlap->gameObject())) return false;
        }
        return true;
    }

    // The screen as it stands, drawn and read back.
    Shot Take() {
        if (!shot) shot = std::make_unique<PngScreenshot>();
        const auto file = folder / ("shot" + std::to_string(shots++) + ".png");
        Shot taken;
        const std::string error = shot->Capture(file);
        EXPECT_EQ(error, "");
        if (!error.empty()) return taken;
        golden::Picture loaded = golden::LoadWritten(file);
        if (!loaded.error.empty()) return taken;
        taken.width = loaded.width;
        taken.height = loaded.height;
        taken.rgba = std::move(loaded.rgba);
        std::filesystem::remove(file);
        return taken;
    }

    // Where an object's rectangle lies on the screen.
    static PixelBox BoxOf(const GameObject& object) {
        const RectTransform* rect = object.GetTransform<RectTransform>();
        const Camera* camera = Camera::main();
        if (rect == nullptr || camera == nullptr) return {};
        const auto corners = rect->GetWorldCorners();
        const Vector2 low = camera->WorldToScreenPoint(corners[0]).XY();
        const Vector2 high = camera->WorldToScreenPoint(corners[2]).XY();
        const int h = Screen::height();
        return {static_cast<int>(std::floor(std::min(low.x, high.x))),
                h - static_cast<int>(std::ceil(std::max(low.y, high.y))),
                static_cast<int>(std::ceil(std::max(low.x, high.x))),
                h - static_cast<int>(std::floor(std::min(low.y, high.y)))};
    }

    // Where an object and its shown children lie on the screen, together.
    static PixelBox CoverOf(const GameObject& object) {
        PixelBox cover = BoxOf(object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            const GameObject* child = object.GetChild(i);
            if (child == nullptr || !child->activeSelf()) continue;
            const PixelBox inner = CoverOf(*child);
            if (inner.Empty()) continue;
            if (cover.Empty()) {
                cover = inner;
                continue;
            }
            cover = {std::min(cover.left, inner.left), std::min(cover.top, inner.top),
                     std::max(cover.right, inner.right), std::max(cover.bottom, inner.bottom)};
        }
        return cover;
    }

    // The pixels where two pictures differ by more than tolerance in a channel, as their
    // bounding box (empty when they are the same), within area when one is given.
    static PixelBox Differing(const Shot& a, const Shot& b, int tolerance = 24,
                              const PixelBox* area = nullptr) {
        PixelBox found{a.width, a.height, 0, 0};
        const PixelBox all{0, 0, a.width, a.height};
        const PixelBox& in = area != nullptr ? *area : all;
        for (int y = std::max(0, in.top); y < std::min(a.height, in.bottom); ++y) {
            for (int x = std::max(0, in.left); x < std::min(a.width, in.right); ++x) {
                const Uint8* p = a.At(x, y);
                const Uint8* q = b.At(x, y);
                bool differs = false;
                for (int c = 0; c < 3; ++c) differs |= std::abs(int(p[c]) - int(q[c])) > tolerance;
                if (!differs) continue;
                found.left = std::min(found.left, x);
                found.top = std::min(found.top, y);
                found.right = std::max(found.right, x + 1);
                found.bottom = std::max(found.bottom, y + 1);
            }
        }
        return found.Empty() ? PixelBox{} : found;
    }

    // How a label is drawn: where its words lie (the pixels that change when its text is
    // cleared, with the label set to draw every line, so that a line its box drops shows where
    // it would lie), and whether its box drops a line (it draws differently set to draw every
    // line).
    struct LabelDrawing {
        PixelBox ink;
        PixelBox dropped;
    };
    LabelDrawing DrawingOf(Text& label) {
        const VerticalWrapMode mode = label.verticalOverflow;
        const std::string words = label.text;
        const Shot asSet = Take();
        label.verticalOverflow = VerticalWrapMode::Overflow;
        const Shot everyLine = Take();
        label.text.clear();
        const Shot without = Take();
        label.text = words;
        label.verticalOverflow = mode;
        return {Differing(everyLine, without, 40), Differing(asSet, everyLine, 40)};
    }

    int shots = 0;
};

inline const auto drawnScreenCases = ::testing::Values(
    ScreenCase{Language::English, "en", 1920, 1080}, ScreenCase{Language::English, "en", 1280, 720},
    ScreenCase{Language::Russian, "ru", 1920, 1080},
    ScreenCase{Language::Russian, "ru", 1280, 720});

}  // namespace velmora::testing
