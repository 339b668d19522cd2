// The pool of pixel buffers that bitmaps take and give back.
#include "GraphicsInternal.h"

#include <mutex>

namespace kvt::graphics {

namespace {

// Pixel buffers of bitmaps that went, kept for the next ones: a bitmap made
// for every paint then reuses memory the process has already touched instead
// of faulting fresh pages in. Bounded in count and in size; a buffer is only
// handed out for a size it fits without much waste. A buffer keeps its
// length (and its pixels) while kept, so that a bitmap that paints every
// pixel can take it without a fill.
class PixelPool {
public:
    std::vector<std::uint32_t> Take(std::size_t Pixels)
    {
        if (Pixels == 0)
            return {}; // an emptied bitmap holds no buffer, not even a small one
        const auto fits = [Pixels](const std::vector<std::uint32_t>& B) {
            return B.capacity() >= Pixels && B.capacity() <= 2 * Pixels + slack;
        };
        std::lock_guard<std::mutex> lock(FMutex);
        if (fits(FLarge))
            return std::move(FLarge);
        // The smallest that fits: bars of several sizes painted in turn then
        // each find theirs, and a small one does not take a larger one's.
        auto best = FBuffers.end();
        for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it)
            if (fits(*it) && (best == FBuffers.end() || it->capacity() < best->capacity()))
                best = it;
        if (best == FBuffers.end())
            return {};
        std::vector<std::uint32_t> buffer = std::move(*best);
        FBuffers.erase(best);
        FKept -= buffer.capacity();
        return buffer;
    }
    void Give(std::vector<std::uint32_t>&& Buffer)
    {
        if (Buffer.capacity() < minPixels)
            return; // tiny ones cost little to make and fill
        if (Buffer.capacity() > budget) {
            // One large bitmap painted again and again (a bar the size of a
            // screen) would otherwise fault its whole buffer in at every
            // paint; the last such buffer is kept, no more.
            std::lock_guard<std::mutex> lock(FMutex);
            FLarge = std::move(Buffer);
            return;
        }
        std::lock_guard<std::mutex> lock(FMutex);
        while (!FBuffers.empty() && (FBuffers.size() == maxBuffers || FKept + Buffer.capacity() > budget)) {
            FKept -= FBuffers.back().capacity();
            FBuffers.pop_back();
        }
        FKept += Buffer.capacity();
        FBuffers.insert(FBuffers.begin(), std::move(Buffer));
    }

private:
    static constexpr std::size_t maxBuffers = 8;
    static constexpr std::size_t budget = 4 * 1024 * 1024; // pixels kept in all, 16 MB
    static constexpr std::size_t minPixels = 1024;
    static constexpr std::size_t slack = 4096;
    std::mutex FMutex;
    std::vector<std::vector<std::uint32_t>> FBuffers; // most recently given first
    std::size_t FKept = 0;
    std::vector<std::uint32_t> FLarge; // above the budget, at most MaxPixels
};

// Never destroyed, so bitmaps that outlive static destruction can still give.
PixelPool& pixelPool()
{
    static PixelPool* pool = new PixelPool;
    return *pool;
}

} // namespace

std::vector<std::uint32_t> takePixels(std::size_t Pixels) { return pixelPool().Take(Pixels); }

void givePixels(std::vector<std::uint32_t>&& Buffer) { pixelPool().Give(std::move(Buffer)); }

} // namespace kvt::graphics
