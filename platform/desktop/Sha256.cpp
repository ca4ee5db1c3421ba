/*
 * Turns bytes into a SHA-256 digest in hex through one OpenSSL context, owned by the object from
 * constructor to destructor. The context is kept initialised between calls, so Update can follow
 * construction or FinishHex directly. The static helpers run a local object through the same
 * Update and FinishHex path.
 */
#include "platform/desktop/Sha256.h"

#include <openssl/evp.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace velmora {

Sha256::Sha256() : context(EVP_MD_CTX_new()) {
    assert(context != nullptr && "EVP_MD_CTX_new failed: out of memory");
    Restart();
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(context);
}

void Sha256::Restart() {
    [[maybe_unused]] int initialised = EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    assert(initialised == 1 && "OpenSSL has no SHA-256");
}

void Sha256::Update(const void* data, std::size_t size) {
    // Empty input leaves the digest unchanged, so data may be null when size is 0.
    if (size == 0) return;
    [[maybe_unused]] int updated = EVP_DigestUpdate(context, data, size);
    assert(updated == 1 && "EVP_DigestUpdate failed on an initialised SHA-256 context");
}

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    [[maybe_unused]] int finished = EVP_DigestFinal_ex(context, digest, &length);
    assert(finished == 1 && length == 32 && "EVP_DigestFinal_ex failed on a SHA-256 context");
    // A finalised context takes no more data until it is initialised again.
    Restart();

    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f gives '3', then 'f'.
        hex.push_back(Digits[digest[i] >> 4]);
        hex.push_back(Digits[digest[i] & 0xf]);
    }
    return hex;
}

std::string Sha256::HexOf(const void* data, std::size_t size) {
    Sha256 hash;
    hash.Update(data, size);
    return hash.FinishHex();
}

Result<std::string> Sha256::HexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Result<std::string>::Failure(file.string() +
                                            ": cannot open: " + std::strerror(errno));
    }
    Sha256 hash;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and ends the loop, so gcount, not the buffer's
        // size, says how much to hash.
        hash.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also sets failbit; only badbit tells a real read error from it.
    if (in.bad()) return Result<std::string>::Failure(file.string() + ": read failed");
    return Result<std::string>::Success(hash.FinishHex());
}

bool Sha256::SameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora
