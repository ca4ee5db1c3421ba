// velmora-icon: draws the game's placeholder icon for the desktop entry (a panel in the game's
// colours with the feather of its first tool) and writes it as a PNG. The build runs it when it
// makes the installed tree, so the icon is made like the other placeholder art, not kept in the
// repository.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "shell/ToolIcons.h"

namespace fs = std::filesystem;
using namespace velmora;
using velmora::scene_building::FeatherIcon;
using velmora::scene_building::glyphAccent;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "Usage: velmora-icon --out FILE [--size N]\n"
    "\n"
    "Draws the game's icon, N x N pixels (default 256, from 16 to 1024), and writes it to FILE\n"
    "as a PNG with a transparent background.\n";

RectTransform* Centred(const char* name, GameObject* parent, float side) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({side, side});
    return rect;
}

// The icon as a small scene: a rounded panel (#141A2A, a rim in the accent) and the feather.
void BuildIcon(int size) {
    const float side = static_cast<float>(size);
    Camera* camera =
        GameObject::Create(std::string(Camera::MainCameraName))->AddComponent<Camera>();
    camera->backgroundColor = Color::Clear();
    GameObject* root = GameObject::CreateWith<RectTransform>("Icon");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->referenceResolution = {side, side};
    Image* panel = Centred("Panel", root, side * 0.94f)->gameObject().AddComponent<Image>();
    panel->color = Color(0.078f, 0.102f, 0.165f, 1);
    panel->cornerRadius = side * 0.19f;
    panel->rimWidth = std::max(1.0f, side * 0.03f);
    panel->rimColor = glyphAccent;
    Image* feather = Centred("Feather", root, side * 0.72f)->gameObject().AddComponent<Image>();
    feather->sprite = std::make_shared<Sprite>(FeatherIcon());
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    int size = 256;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(Usage.data(), stdout);
            return 0;
        }
        if ((arg == "--out" || arg == "--size") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (arg == "--out") {
                out = value;
                continue;
            }
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            if (error == std::errc() && end == value.data() + value.size() && size >= 16 &&
                size <= 1024) {
                continue;
            }
        }
        std::fprintf(stderr, "velmora-icon: cannot use %s\n%s", argv[i], Usage.data());
        return ExitUsage;
    }
    if (out.empty()) {
        std::fprintf(stderr, "velmora-icon: --out is needed\n%s", Usage.data());
        return ExitUsage;
    }
    Engine engine;
    Screen::SetSize(size, size);
    BuildIcon(size);
    engine.Frame(0);  // the canvas takes the screen's size in its first frame
    PngScreenshot camera;
    const std::string error = camera.Capture(out);
    if (!error.empty()) {
        std::fprintf(stderr, "velmora-icon: %s\n", error.c_str());
        return ExitFailure;
    }
    return 0;
}
