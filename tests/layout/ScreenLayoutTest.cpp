// The layout check on every screen of the game (the walk of autoplay/ScreenTour), in English and
// Russian, at 1920x1080, 1280x720 and the ultrawide 2560x1080. Each screen is named
// "<screen>-<language>-<width>x<height>" ("guide-page-2-ru-1280x720"); a fault fails the
// test unless an entry of data/layouts/layout-exceptions.json covers it, and every entry says
// why. An entry that covers nothing on any screen is listed at the end, so it can go once the
// fault it names is fixed.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "autoplay/ScreenTour.h"
#include "content/localization/Language.h"
#include "content/packages/CachedVideos.h"
#include "platform/desktop/RenderedLayoutCheck.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Screen.h"

namespace velmora::testing {
namespace {

struct Shape {
    Language language;
    const char* languageName;
    int width;
    int height;
};

std::string ShapeName(const Shape& s) {
    return std::string(s.languageName) + "-" + std::to_string(s.width) + "x" +
           std::to_string(s.height);
}

void PrintTo(const Shape& s, std::ostream* out) {
    *out << ShapeName(s);
}

// The exceptions used by any case of the run, to name the stale ones at the end.
std::set<const LayoutException*>& UsedExceptions() {
    static std::set<const LayoutException*> used;
    return used;
}
// The shapes walked in this run; the stale ones are named only when all were.
int& ShapesWalked() {
    static int walked = 0;
    return walked;
}
constexpr int allShapes = 6;

const LayoutExceptions& Exceptions() {
    static const Result<LayoutExceptions> loaded =
        LayoutExceptions::Load(LayoutExceptions::DefaultFile());
    EXPECT_EQ(loaded.Error(), "");
    static const LayoutExceptions none;
    return loaded.Ok() ? loaded.Value() : none;
}

class ScreenLayout : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        Preferences::SetString("Lang", EnumToJson(GetParam().language));
        CachedVideos::Clear();
        Screen::SetSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        CachedVideos::Clear();
        Preferences::Install(std::move(previousStore));
    }

    std::unique_ptr<PreferenceStore> previousStore;
};

TEST_P(ScreenLayout, EveryScreenLaysOutWithinTheRules) {
    const LayoutExceptions& exceptions = Exceptions();
    RenderedLayoutCheck check;
    ASSERT_TRUE(check.Ready()) << "the DejaVu fonts are needed to measure texts";
    const std::string shape = ShapeName(GetParam());
    std::vector<std::string> open;
    ScreenTourOptions tour;
    tour.atScreen = [&](const std::string& screen) {
        const std::string name = screen + "-" + shape;
        for (const LayoutFault& fault : CheckLayout(check.Snapshot())) {
            if (const LayoutException* e = exceptions.Covering(name, fault)) {
                UsedExceptions().insert(e);
            } else {
                open.push_back(name + ": " + Describe(fault));
            }
        }
    };
    const ScreenTourResult result = RunScreenTour(tour);
    ASSERT_TRUE(result.finished) << result.problem;
    ++ShapesWalked();
    EXPECT_EQ(std::set<std::string>(result.screens.begin(), result.screens.end()),
              std::set<std::string>(ScreenTourNames().begin(), ScreenTourNames().end()))
        << "the walk must reach every screen";
    std::string listed;
    for (const std::string& line : open) listed += "\n  " + line;
    EXPECT_TRUE(open.empty()) << open.size() << " layout faults on " << shape
                              << " that no exception covers:" << listed;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Values(Shape{Language::English, "en", 1920, 1080},
                                           Shape{Language::Russian, "ru", 1920, 1080},
                                           Shape{Language::English, "en", 1280, 720},
                                           Shape{Language::Russian, "ru", 1280, 720},
                                           Shape{Language::English, "en", 2560, 1080},
                                           Shape{Language::Russian, "ru", 2560, 1080}),
                         [](const auto& info) {
                             std::string name = ShapeName(info.param);
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// Runs after the cases of the run: names the exceptions none of them needed.
class StaleExceptionReport : public ::testing::Environment {
public:
    void TearDown() override {
        if (ShapesWalked() < allShapes) return;  // not every shape was walked
        for (const LayoutException& e : Exceptions().All()) {
            if (UsedExceptions().count(&e) == 0) {
                std::printf("layout exception no longer needed: %s on %s (%s)\n", e.element.c_str(),
                            e.screen.c_str(), e.reason.c_str());
            }
        }
    }
};

const auto* const staleReport = ::testing::AddGlobalTestEnvironment(new StaleExceptionReport);

}  // namespace
}  // namespace velmora::testing
