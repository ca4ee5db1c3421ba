// libFuzzer target; its body is fuzz::SavedValuesEntry in fuzz/FuzzEntries.h, which the
// regression test of saved inputs runs as well.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = velmora::fuzz::SavedValuesEntry(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
