// The pool of pixel buffers that bitmaps take and give back.
#include "GraphicsInternal.h"

#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kvt::graphics {

namespace {

// A new buffer of this many pixels or more (4 MB) is backed by huge pages
// where the kernel gives them only on request (transparent huge pages in
// "madvise" mode): a paint streaming through a 48 MB surface then walks 24
// page-table entries instead of 12 000, which costs it about a tenth.
constexpr std::size_t hugePagePixels = std::size_t{1} << 20;
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;

// Room for Pixels pixels, not yet touched, the huge pages within it asked
// for before the first write faults them in. Where that costs at most an
// eighth more, the allocation is sized to end on a huge page's edge, so that
// where the allocator maps it afresh and the kernel places it on such an
// edge its last page can be a huge one too. The kernel may refuse or give
// small pages: the buffer is the same either way.
std::vector<std::uint32_t> freshPixels(std::size_t Pixels)
{
    std::vector<std::uint32_t> buffer;
    if (Pixels < hugePagePixels)
        return buffer;
    // A little short of whole huge pages: with the allocator's header (a few
    // words) a fresh mapping of it is a whole number of them.
    constexpr std::size_t header = 64;
    const std::size_t bytes = Pixels * sizeof(std::uint32_t);
    const std::size_t whole = (bytes + header + hugePageBytes - 1) / hugePageBytes * hugePageBytes - header;
    buffer.reserve((whole - bytes <= bytes / 8 ? whole : bytes) / sizeof(std::uint32_t));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t end = start + buffer.capacity() * sizeof(std::uint32_t);
    // The pages the buffer touches, whole: where the allocator mapped it
    // afresh the advice then covers the whole mapping and leaves it whole.
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t first = start / page * page, last = (end + page - 1) / page * page;
    if (first < last)
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // a refusal leaves small pages
#endif
    return buffer;
}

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
        {
            std::lock_guard<std::mutex> lock(FMutex);
            if (fits(FLarge))
                return std::move(FLarge);
            // The smallest that fits: bars of several sizes painted in turn then
            // each find theirs, and a small one does not take a larger one's.
            auto best = FBuffers.end();
            for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it)
                if (fits(*it) && (best == FBuffers.end() || it->capacity() < best->capacity()))
                    best = it;
            if (best != FBuffers.end()) {
                std::vector<std::uint32_t> buffer = std::move(*best);
                FBuffers.erase(best);
                FKept -= buffer.capacity();
                return buffer;
            }
        }
        return freshPixels(Pixels);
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
