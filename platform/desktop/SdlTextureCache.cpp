/*
 * Finds the SDL texture for a picture, a video frame or a picture name, creating it on first
 * request and handing the same one back while it still fits. Pictures with pixels and videos are
 * keyed by object address, with a weak reference beside the copy to tell whether its owner is
 * still alive. A change counter stored with the copy decides whether pixels are sent again. The
 * cache owns the textures it returns, so callers must not destroy them or keep them past
 * DropUnused.
 */
#include "platform/desktop/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/core/DataPath.h"
#include "platform/media/VideoOutput.h"
#include "platform/ui/Texture.h"

namespace velmora {

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures
// too.
SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, entry] : uploaded) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : videos) SDL_DestroyTexture(entry.texture);
    for (auto& [name, texture] : named) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

SDL_Texture* SdlTextureCache::Find(const std::shared_ptr<Texture>& texture,
                                   const std::string& pictureName) {
    // Pixels win over names. A texture without pixels is looked up by its own name, and
    // pictureName counts only when there is no texture object.
    if (texture && !texture->pixels().empty()) return Upload(texture);
    const std::string& name = texture ? texture->name() : pictureName;
    return name.empty() ? nullptr : LoadNamed(name);
}

SDL_Texture* SdlTextureCache::Upload(const std::shared_ptr<Texture>& texture) {
    Uploaded& entry = uploaded[texture.get()];
    // The address may have been reused by a new texture after the old one died.
    if (entry.texture != nullptr && entry.source.lock() != texture) {
        SDL_DestroyTexture(entry.texture);
        entry = Uploaded{};
    }
    const int w = texture->width(), h = texture->height();
    if (entry.texture == nullptr || entry.width != w || entry.height != h) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        entry.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        // The entry keeps a null texture here, so the next request tries the creation again.
        if (entry.texture == nullptr) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = w;
        entry.height = h;
        entry.revision = texture->revision() + 1;  // force the first upload
    }
    entry.source = texture;
    if (entry.revision != texture->revision()) {
        SDL_UpdateTexture(entry.texture, nullptr, texture->pixels().data(), w * 4);
        entry.revision = texture->revision();
    }
    return entry.texture;
}

SDL_Texture* SdlTextureCache::FindVideo(const std::shared_ptr<VideoOutput>& video) {
    if (!video) return nullptr;
    const VideoFrame& frame = video->frame();
    // The decoded planes go up as they are (the GPU converts them); RGBA only when a picture
    // has no planes.
    const bool planes = frame.HasPlanes();
    // Leaves before the map is touched, so a video with no picture yet gets no entry.
    if (!planes && !frame.HasPixels()) return nullptr;
    const std::uint32_t format = planes ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_RGBA32;
    UploadedVideo& entry = videos[video.get()];
    // Size and format are fixed when an SDL texture is created, so a change in either, such as
    // planes giving way to RGBA, needs a new one.
    if (entry.texture != nullptr && (entry.source.lock() != video || entry.width != frame.width ||
                                     entry.height != frame.height || entry.format != format)) {
        SDL_DestroyTexture(entry.texture);
        entry = UploadedVideo{};
    }
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                          frame.width, frame.height);
        if (entry.texture == nullptr) return nullptr;
        entry.source = video;
        entry.width = frame.width;
        entry.height = frame.height;
        entry.format = format;
        // Any value unlike the current serial forces the first upload: at serial 7 this stores 8,
        // the test below sees a difference, and 7 is stored after the upload.
        entry.serial = video->serial() + 1;
    }
    if (entry.serial != video->serial()) {
        if (planes) {
            SDL_UpdateYUVTexture(entry.texture, nullptr, frame.PlaneY(), frame.width,
                                 frame.PlaneU(), frame.ChromaWidth(), frame.PlaneV(),
                                 frame.ChromaWidth());
        } else {
            SDL_UpdateTexture(entry.texture, nullptr, frame.pixels.data(), frame.width * 4);
        }
        entry.serial = video->serial();
    }
    return entry.texture;
}

std::string SdlTextureCache::NamedPictureFile(const std::string& name) {
    // Names come from scene data; only plain file names are looked up.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return {};
    }
    std::string file = DataPath("pictures/" + name + ".png");
    std::error_code ec;
    // With the error code overload a failed lookup counts as no file instead of throwing.
    return std::filesystem::exists(file, ec) ? file : std::string();
}

SDL_Texture* SdlTextureCache::LoadNamed(const std::string& name) {
    auto it = named.find(name);
    if (it != named.end()) return it->second;
    SDL_Texture* loaded = nullptr;
    if (const std::string file = NamedPictureFile(name); !file.empty()) {
        loaded = IMG_LoadTexture(renderer, file.c_str());
        if (loaded != nullptr) SDL_SetTextureBlendMode(loaded, SDL_BLENDMODE_BLEND);
    }
    // Failures are stored as null too, so a missing file costs one disk lookup, and a file added
    // later is not noticed by this cache.
    named[name] = loaded;
    return loaded;
}

// Named pictures have no owner to outlive, so they stay until the destructor.
void SdlTextureCache::DropUnused() {
    for (auto it = videos.begin(); it != videos.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = videos.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = uploaded.begin(); it != uploaded.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = uploaded.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace velmora
