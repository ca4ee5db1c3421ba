/*
 * Paints a balance table into an SDL surface in memory through a software renderer and saves that
 * surface as a PNG, so no window is opened. WriteBalancePlot clears the canvas, writes the title
 * and legend, then goes through the episodes from left to right: a Panel turns levels and win
 * rates into pixels, DrawAxes lays down the grid, and DrawModel puts each model's curve over it.
 * Legend and curves take their colour from the same model index, which is what ties them together.
 */
#include "BalancePlot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <system_error>
#include <vector>

#include "platform/desktop/SdlTextPainter.h"

namespace fs = std::filesystem;

namespace velmora {

namespace {

constexpr int panelWidth = 520;
constexpr int plotHeight = 620;
// Margins in pixels. They leave 520 - 70 - 20 = 430 across and 620 - 110 - 80 = 430 down for the
// curves; the title and the legend have to fit into the top one.
constexpr int left = 70, right = 20, top = 110, bottom = 80;

struct Rgb {
    Uint8 r, g, b;
};
// Random, greedy, planner, then any further model.
constexpr Rgb modelColors[] = {
    {150, 150, 150}, {242, 160, 61}, {29, 147, 186}, {224, 86, 155}, {90, 170, 90}};

// The colours wrap round, so a sixth model would get the first one's grey again.
Rgb ColorOf(std::size_t model) {
    return modelColors[model % (sizeof modelColors / sizeof modelColors[0])];
}

struct Panel {
    int x0;
    int levels;
    // Spreads the levels, counted from 1, evenly between the side margins. With 11 levels in the
    // first panel, level 1 lands at 70, level 2 at 113 and level 11 at 500. A single level is
    // centred, which also avoids a division by zero.
    int XOf(int level) const {
        const int width = panelWidth - left - right;
        return x0 + left + (levels > 1 ? (level - 1) * width / (levels - 1) : width / 2);
    }
    // Pixel rows grow downwards, so the rate is turned over: 1.0 gives 110, 0.5 gives 325 and 0
    // gives 540. Adding 0.5 before the cast rounds to the nearest pixel.
    static int YOf(double rate) {
        return top + static_cast<int>((1.0 - rate) * (plotHeight - top - bottom) + 0.5);
    }
};

// Nine copies of the line, each shifted by at most one pixel, make a stroke about three pixels
// thick.
void ThickLine(SDL_Renderer* renderer, int x1, int y1, int x2, int y2) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            SDL_RenderDrawLine(renderer, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    }
}

void DrawAxes(SDL_Renderer* renderer, SdlTextPainter& text, const Panel& panel, int episode,
              const Color& ink) {
    for (int step = 0; step <= 4; ++step) {
        const double rate = step / 4.0;
        // The 0% line is the level axis and is drawn dark; the other grid lines stay pale behind
        // the curves.
        const Uint8 shade = step == 0 ? 60 : 220;
        SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
        SDL_RenderDrawLine(renderer, panel.x0 + left, Panel::YOf(rate),
                           panel.x0 + panelWidth - right, Panel::YOf(rate));
        text.PaintCentred(std::to_string(step * 25) + "%", 15, panel.x0 + left - 30,
                          Panel::YOf(rate), ink);
    }
    SDL_SetRenderDrawColor(renderer, 60, 60, 60, 255);
    SDL_RenderDrawLine(renderer, panel.x0 + left, top, panel.x0 + left, Panel::YOf(0));
    for (int level = 1; level <= panel.levels; ++level) {
        SDL_RenderDrawLine(renderer, panel.XOf(level), Panel::YOf(0), panel.XOf(level),
                           Panel::YOf(0) + 6);
        text.PaintCentred(std::to_string(level), 15, panel.XOf(level), Panel::YOf(0) + 20, ink);
    }
    text.PaintCentred("Episode " + std::to_string(episode) + " - level", 17,
                      panel.x0 + (left + panelWidth - right) / 2, plotHeight - 28, ink);
}

void DrawModel(SDL_Renderer* renderer, const BalanceTable& table, const Panel& panel, int episode,
               std::size_t model) {
    const Rgb color = ColorOf(model);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    const std::string& name = table.Models()[model];
    std::vector<SDL_Point> points;
    // Side by side at each level, so that the interval bars of the models do not hide each other.
    const int offset = (static_cast<int>(model) - static_cast<int>(table.Models().size()) / 2) * 4;
    for (int level = 1; level <= panel.levels; ++level) {
        const BalanceRow* row = table.Find(episode, level, name);
        // A level without games has no rate to show. It gets no point, and the curve then runs
        // straight between its neighbours.
        if (row == nullptr || row->games == 0) continue;
        // With three models the offsets are -4, 0 and 4 pixels; with four they are -8, -4, 0 and
        // 4.
        const int x = panel.XOf(level) + offset;
        points.push_back({x, Panel::YOf(row->WinRate())});
        const Interval interval = row->WinInterval();
        SDL_RenderDrawLine(renderer, x, Panel::YOf(interval.low), x, Panel::YOf(interval.high));
        SDL_RenderDrawLine(renderer, x - 3, Panel::YOf(interval.low), x + 3,
                           Panel::YOf(interval.low));
        SDL_RenderDrawLine(renderer, x - 3, Panel::YOf(interval.high), x + 3,
                           Panel::YOf(interval.high));
    }
    // Comparing i + 1 with the size keeps an empty list from wrapping below zero; a single point
    // gets its mark but no line.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        ThickLine(renderer, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
    for (const SDL_Point& p : points) {
        const SDL_Rect mark{p.x - 4, p.y - 4, 9, 9};
        SDL_RenderFillRect(renderer, &mark);
    }
}

}  // namespace

Status WriteBalancePlot(const BalanceTable& table, int episodes, int levels, int games,
                        const fs::path& file) {
    // At least one panel wide, so that a run without episodes still asks for a surface of valid
    // size.
    const int width = panelWidth * std::max(episodes, 1);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, plotHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return Status::Failure(std::string("cannot make the picture: ") + SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return Status::Failure(std::string("cannot draw the picture: ") + SDL_GetError());
    }
    Status written = Status::Success();
    {
        // The painter works on the renderer, so this block ends its life before the renderer is
        // destroyed below.
        SdlTextPainter text(renderer);
        const Color ink{0.15f, 0.17f, 0.22f, 1};
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        text.PaintCentred("Win rate per level and player model (" + std::to_string(games) +
                              " games each, bars: 95% interval)",
                          22, width / 2, 28, ink);
        // The legend, one swatch per model, centred under the title.
        const int legendStep = 170;
        // Three models on a canvas 1560 wide start at 780 - 255 = 525, with swatches at 525, 695
        // and 865.
        const int legendX = width / 2 - static_cast<int>(table.Models().size()) * legendStep / 2;
        for (std::size_t model = 0; model < table.Models().size(); ++model) {
            const Rgb color = ColorOf(model);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
            const int x = legendX + static_cast<int>(model) * legendStep;
            const SDL_Rect swatch{x, 62, 28, 16};
            SDL_RenderFillRect(renderer, &swatch);
            text.PaintCentred(table.Models()[model], 17, x + 80, 70, ink);
        }
        for (int episode = 1; episode <= episodes; ++episode) {
            const Panel panel{(episode - 1) * panelWidth, levels};
            DrawAxes(renderer, text, panel, episode, ink);
            for (std::size_t model = 0; model < table.Models().size(); ++model) {
                DrawModel(renderer, table, panel, episode, model);
            }
        }
        // SDL may queue draw calls; presenting carries them out, so the surface holds the finished
        // picture before it is saved.
        SDL_RenderPresent(renderer);
        std::error_code error;
        // The error code is not looked at: if the folder could not be made, saving the PNG fails
        // and reports it.
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
        if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
            written = Failure(std::string("cannot write ") + file.string() + ": " + IMG_GetError(),
                              file.string());
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace velmora
