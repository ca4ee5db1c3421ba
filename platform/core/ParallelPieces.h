#pragma once
// Splitting a run of work items [0, count) over the processor's cores, for pixel work that
// must finish within a frame: the first slice runs on the calling thread, the others on
// threads of their own, and the call returns once all are done.

#include <algorithm>
#include <thread>
#include <vector>

namespace velmora {

// At most this many slices (the cores, up to 8).
inline int MaxPieces() {
    static const int pieces =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    return pieces;
}

// How many slices [0, count) is cut into when each must hold at least minPiece items: small
// jobs stay on the calling thread, where starting threads would cost more than they save.
inline int PiecesFor(int count, int minPiece) {
    return std::clamp(count / std::max(minPiece, 1), 1, MaxPieces());
}

// Rows of a picture per slice: enough pixels (64 K) that a thread is worth starting.
inline int MinRowsPerPiece(int width) {
    return std::max(1, (1 << 16) / std::max(width, 1));
}

// Runs work(begin, end) for each of pieces slices of [0, count). A thread that cannot be
// started leaves its slice to the calling thread. The slices never overlap; work that computes
// each output the same way whatever the split gives results that do not depend on the cores.
template <class Work>
void RunPieces(int count, int pieces, const Work& work) {
    auto begin = [&](int piece) {
        return static_cast<int>(static_cast<long long>(count) * piece / pieces);
    };
    // Joined on every way out, a throwing slice on this thread included.
    struct Threads {
        std::vector<std::thread> list;
        ~Threads() {
            for (std::thread& t : list) t.join();
        }
    } threads;
    threads.list.reserve(static_cast<std::size_t>(pieces > 1 ? pieces - 1 : 0));
    int inlineFrom = pieces;
    for (int piece = 1; piece < pieces; ++piece) {
        try {
            threads.list.emplace_back(
                [&work, b = begin(piece), e = begin(piece + 1)] { work(b, e); });
        } catch (...) {
            inlineFrom = piece;
            break;
        }
    }
    work(0, begin(1));
    for (int piece = inlineFrom; piece < pieces; ++piece) work(begin(piece), begin(piece + 1));
}

}  // namespace velmora
