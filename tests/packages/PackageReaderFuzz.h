#pragma once
// One run of the package and manifest readers on arbitrary bytes: the body of the fuzz target
// and of the mutation test beside it. Whatever the bytes, the readers must return (a package
// or an error), never read outside the file, and a package they accept must serve every clip
// from inside its mapping.
//
// A libFuzzer build calls it from
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       return velmora::FuzzPackageReader(data, size), 0;
//   }

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/desktop/ZipContentPackage.h"
#include "platform/services/PackageManifest.h"

namespace velmora {

// What a run found, for the test's own checks: "" when the readers behaved, else the fault.
inline std::string FuzzPackageReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)PackageManifest::Parse(bytes);

    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velmora-fuzz-" + std::to_string(::getpid()) + ".pkg");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (HashCheck check : {HashCheck::Skip, HashCheck::Verify}) {
        auto opened = ZipContentPackage::Open(file, check);
        if (!opened) {
            if (opened.Error().empty()) return "a failure without a text";
            continue;
        }
        const ZipContentPackage& package = *opened.Value();
        const ClipView whole = package.MappedBytes();
        for (const ManifestClip& entry : package.Clips()) {
            std::optional<PackageClip> clip = package.FindClip(entry.name);
            if (!clip) return "a listed clip is not found: " + entry.name;
            if (clip->bytes.size != entry.size) return "a clip's size differs: " + entry.name;
            if (clip->bytes.data < whole.data ||
                clip->bytes.data + clip->bytes.size > whole.data + whole.size) {
                return "a clip lies outside the file: " + entry.name;
            }
            // Touch every byte, so a sanitizer sees any read past the mapping.
            unsigned sum = 0;
            for (std::size_t i = 0; i < clip->bytes.size; ++i) sum += clip->bytes.data[i];
            (void)sum;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {};
}

}  // namespace velmora
