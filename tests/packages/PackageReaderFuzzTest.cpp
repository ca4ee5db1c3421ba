/*
 * Feeds 1500 damaged inputs, derived from one good package and its manifest text, to
 * FuzzPackageReader and expects an empty fault text for each. Mutator draws both the kind and the
 * place of an edit from one running state, so the sequence of its calls decides which inputs are
 * tested. The undamaged package goes first, so that a fault there is not mistaken for the effect
 * of a mutation.
 */
#include "tests/packages/PackageReaderFuzz.h"

#include <gtest/gtest.h>

#include "tests/packages/PackageSamples.h"

namespace velmora {
namespace {

// A fixed-seed generator, so a failing mutation is the same on every run.
class Mutator {
public:
    explicit Mutator(unsigned seed) : state(seed * 2654435761u + 7) {}
    // Gives 0 to bound - 1, and 0 for a bound of 0. The low 8 bits are dropped because they repeat
    // with short periods in a generator that wraps at a power of two.
    unsigned Next(unsigned bound) {
        state = state * 1664525u + 1013904223u;
        return bound == 0 ? 0 : (state >> 8) % bound;
    }

    std::string Mutate(std::string bytes) {
        int edits = 1 + static_cast<int>(Next(4));
        // A cut at position 0 empties the string, and the edits must stop there because no byte is
        // left to index.
        for (int i = 0; i < edits && !bytes.empty(); ++i) {
            std::size_t at = Next(static_cast<unsigned>(bytes.size()));
            switch (Next(5)) {
                case 0:
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << Next(8)));
                    break;
                case 1:
                    bytes[at] = static_cast<char>(Next(256));
                    break;
                case 2:
                    bytes.resize(at);
                    break;
                case 3:
                    bytes.insert(at, 1 + Next(16), static_cast<char>(Next(256)));
                    break;
                default: {
                    // Large values in a header field (sizes and offsets are 4 bytes).
                    if (at + 4 <= bytes.size()) {
                        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(0xff);
                    }
                }
            }
        }
        return bytes;
    }

private:
    unsigned state;
};

TEST(PackageReaderFuzz, SurvivesMutationsOfAGoodPackageAndItsManifest) {
    PackageSamples samples(300, 500);
    const std::string good = samples.Good();
    const std::string manifest = samples.ManifestText();
    ASSERT_EQ(FuzzPackageReader(reinterpret_cast<const std::uint8_t*>(good.data()), good.size()),
              "");
    Mutator mutator(11);
    for (int run = 0; run < 1500; ++run) {
        // Runs 3, 7, 11 and so on damage the bare manifest text, so the direct Parse call gets
        // near-valid JSON instead of archive bytes.
        const std::string& seed = run % 4 == 3 ? manifest : good;
        std::string bytes = mutator.Mutate(seed);
        std::string fault =
            FuzzPackageReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ASSERT_EQ(fault, "") << "mutation run " << run;
    }
}

}  // namespace
}  // namespace velmora
