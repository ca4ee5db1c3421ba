#include "platform/desktop/SdlUiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer)
    : renderer(renderer), textures(renderer), text(renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlUiRenderer::Draw(const std::vector<DrawCommand>& commands, int screenHeight,
                         Color background) {
    SDL_SetRenderDrawColor(renderer, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    SDL_RenderClear(renderer);
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Label) {
            text.Paint(c, screenHeight);
        } else {
            DrawTriangles(c, screenHeight);
        }
    }
    textures.DropUnused();
    text.EndFrame();
}

void SdlUiRenderer::DrawTriangles(const DrawCommand& c, int screenHeight) {
    SDL_Texture* texture = textures.FindVideo(c.video);
    if (texture == nullptr) texture = textures.Find(c.texture, c.pictureName);
    const SDL_Color color{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(c.vertices.size());
    for (const DrawVertex& v : c.vertices) {
        // The draw list counts from the lower-left corner with v up; SDL from the top-left.
        vertices.push_back({{v.screen.x, static_cast<float>(screenHeight) - v.screen.y},
                            color,
                            {v.uv.x, 1.0f - v.uv.y}});
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

}  // namespace velmora
