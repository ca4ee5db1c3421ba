#pragma once
// The GPU (or software) copies of the game's pictures for one SDL renderer: textures with
// pixels are uploaded and uploaded again when their revision changes (a video's picture);
// pictures known only by name are loaded once from data/pictures/<name>.png. A name with no
// file draws as a plain rectangle of its colour, which is how placeholder art looks.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace velmora {

class Texture;
class VideoOutput;

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Null when there is nothing to draw with (draw a plain rectangle then).
    SDL_Texture* Find(const std::shared_ptr<Texture>& texture, const std::string& pictureName);
    // The video's current picture, uploaded when its serial changed: its I420 planes into an
    // IYUV streaming texture when it has them, else its RGBA; null with neither.
    SDL_Texture* FindVideo(const std::shared_ptr<VideoOutput>& video);
    // Drops the copies of textures nobody holds any more; call once a frame.
    void DropUnused();
    // The picture file a name from scene data is drawn from; empty when there is none.
    static std::string NamedPictureFile(const std::string& name);

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
    };
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    SDL_Texture* LoadNamed(const std::string& name);

    SDL_Renderer* renderer;
    std::map<const Texture*, Uploaded> uploaded;
    std::map<std::string, SDL_Texture*> named;  // null: no such file
    struct UploadedVideo {
        std::weak_ptr<VideoOutput> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        int width = 0, height = 0;
        std::uint32_t format = 0;  // SDL_PIXELFORMAT_IYUV or SDL_PIXELFORMAT_RGBA32
    };
    std::map<const VideoOutput*, UploadedVideo> videos;
};

}  // namespace velmora
