#pragma once
// SHA-256 through OpenSSL's EVP interface, fed in pieces so that large files and transfers are
// hashed as their bytes go by. Digests are given as 64 lower-case hex digits, the form the
// manifests and the episode data carry.
//
// Threads: one object per thread; the static helpers may be called from any thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

struct evp_md_ctx_st;

namespace velmora {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* data, std::size_t size);
    // The digest of everything fed so far; the object starts over afterwards.
    std::string FinishHex();

    static std::string HexOf(const void* data, std::size_t size);
    static std::string HexOf(std::string_view bytes) { return HexOf(bytes.data(), bytes.size()); }
    static Result<std::string> HexOfFile(const std::filesystem::path& file);

    // Whether two hex digests name the same digest, whatever the case of their digits.
    static bool SameDigest(std::string_view a, std::string_view b);

private:
    void Restart();

    evp_md_ctx_st* context;
};

}  // namespace velmora
