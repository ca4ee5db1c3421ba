// The package and manifest readers on arbitrary bytes (see PackageReaderFuzz.h for what a run
// checks). A fault the checks find aborts, so libFuzzer keeps the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/packages/PackageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = velmora::FuzzPackageReader(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "package reader fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
