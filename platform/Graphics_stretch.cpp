// StretchDraw's pixels: nearest-neighbour sampling, through byte shuffles
// where the processor has them, and the last pictures kept stretched.
#include "GraphicsInternal.h"

#include <array>
#include <mutex>
#include <optional>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KVT_SHUFFLED_ROWS 1 // stretched rows through SSSE3 shuffles, when the processor has them
#endif

namespace kvt::graphics {

namespace {

#ifdef KVT_SHUFFLED_ROWS
int widestSampling() { return __builtin_cpu_supports("avx2") ? 8 : __builtin_cpu_supports("ssse3") ? 4 : 1; }
#endif

int& samplingPixels()
{
#ifdef KVT_SHUFFLED_ROWS
    static int pixels = widestSampling();
#else
    static int pixels = 1;
#endif
    return pixels;
}

// Samples destination rows from source rows through a fixed table of source
// columns. Where every four (eight) neighbouring destination pixels come from
// four (eight) neighbouring source pixels (a stretch that does not narrow the
// picture), and the processor can shuffle bytes (permute 32-bit lanes, AVX2),
// a group takes one load, one shuffle and one store instead of a lookup a
// pixel.
class RowSampler {
public:
    RowSampler(std::vector<std::uint32_t> ColumnOf, long long SourceWidth) : FColumnOf(std::move(ColumnOf))
    {
#ifdef KVT_SHUFFLED_ROWS
        if (samplingPixels() >= 8 && SourceWidth >= 8 && makeOctets(SourceWidth))
            return;
        if (samplingPixels() < 4 || SourceWidth < 4)
            return;
        for (std::size_t at = 0; at + 4 <= FColumnOf.size(); at += 4) {
            const auto [lo, hi] = std::minmax_element(FColumnOf.begin() + at, FColumnOf.begin() + at + 4);
            if (*hi - *lo > 3) {
                FGroups.clear(); // narrowed: one lookup a pixel
                return;
            }
            // The load stays inside the source row.
            Group g{std::min<std::uint32_t>(*lo, static_cast<std::uint32_t>(SourceWidth - 4)), {}};
            for (int k = 0; k < 4; ++k)
                for (int b = 0; b < 4; ++b)
                    g.Mask[4 * k + b] = static_cast<std::uint8_t>((FColumnOf[at + k] - g.First) * 4 + b);
            FGroups.push_back(g);
        }
#else
        (void)SourceWidth;
#endif
    }

    std::size_t Width() const { return FColumnOf.size(); }

    void Sample(const std::uint32_t* SrcRow, std::uint32_t* Dst) const
    {
        std::size_t i = 0;
#ifdef KVT_SHUFFLED_ROWS
        if (!FOctets.empty()) {
            permuteOctets(SrcRow, FOctets.data(), FOctets.size(), Dst);
            i = 8 * FOctets.size();
        } else if (!FGroups.empty()) {
            shuffleGroups(SrcRow, FGroups.data(), FGroups.size(), Dst);
            i = 4 * FGroups.size();
        }
#endif
        for (; i < FColumnOf.size(); ++i)
            Dst[i] = SrcRow[FColumnOf[i]];
    }

private:
    std::vector<std::uint32_t> FColumnOf;
#ifdef KVT_SHUFFLED_ROWS
    struct Group {
        std::uint32_t First;   // the first of the four source pixels loaded
        std::uint8_t Mask[16]; // which source byte each destination byte takes
    };
    __attribute__((target("ssse3"))) static void shuffleGroups(const std::uint32_t* SrcRow, const Group* Groups,
                                                               std::size_t Count, std::uint32_t* Dst)
    {
        for (std::size_t g = 0; g < Count; ++g, Dst += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(SrcRow + Groups[g].First));
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Groups[g].Mask));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst), _mm_shuffle_epi8(source, mask));
        }
    }
    std::vector<Group> FGroups; // empty: one lookup a pixel

    struct Octet {
        std::uint32_t First;    // the first of the eight source pixels loaded
        std::uint32_t Index[8]; // which of them each destination pixel takes
    };
    bool makeOctets(long long SourceWidth)
    {
        for (std::size_t at = 0; at + 8 <= FColumnOf.size(); at += 8) {
            const auto [lo, hi] = std::minmax_element(FColumnOf.begin() + at, FColumnOf.begin() + at + 8);
            if (*hi - *lo > 7) {
                FOctets.clear(); // narrowed: groups of four may still serve
                return false;
            }
            Octet o{std::min<std::uint32_t>(*lo, static_cast<std::uint32_t>(SourceWidth - 8)), {}};
            for (int k = 0; k < 8; ++k)
                o.Index[k] = FColumnOf[at + k] - o.First;
            FOctets.push_back(o);
        }
        return true;
    }
    __attribute__((target("avx2"))) static void permuteOctets(const std::uint32_t* SrcRow, const Octet* Octets,
                                                              std::size_t Count, std::uint32_t* Dst)
    {
        for (std::size_t g = 0; g < Count; ++g, Dst += 8) {
            const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(SrcRow + Octets[g].First));
            const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Octets[g].Index));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst), _mm256_permutevar8x32_epi32(source, index));
        }
    }
    std::vector<Octet> FOctets; // empty: groups of four, or one lookup a pixel
#endif
};

// Which columns of a source row of SourceWidth pixels the destination
// columns Lo..Hi take, for a picture stretched over Width columns from Left.
struct Columns {
    long long SourceWidth, Left, Width, Lo, Hi;
    bool MirrorX;
    int Sampling; // samplingPixels() when it was made
    bool operator==(const Columns&) const = default;
};

// The sampler of the last columns asked for, kept for the next time: a
// picture painted band by band samples the same columns in every band. At
// most one a thread, of at most a bitmap's width.
const RowSampler& columnSampler(const Columns& C)
{
    thread_local std::optional<std::pair<Columns, RowSampler>> last;
    if (last && last->first == C)
        return last->second;
    last.reset();
    // Nearest neighbour, sampling each destination pixel at its centre.
    std::vector<std::uint32_t> columnOf(static_cast<std::size_t>(C.Hi - C.Lo));
    for (long long x = C.Lo; x < C.Hi; ++x) {
        long long u = x - C.Left;
        if (C.MirrorX)
            u = C.Width - 1 - u;
        columnOf[static_cast<std::size_t>(x - C.Lo)] =
            static_cast<std::uint32_t>((2 * u + 1) * C.SourceWidth / (2 * C.Width));
    }
    last.emplace(C, RowSampler(std::move(columnOf), C.SourceWidth));
    return last->second;
}

// Samples the destination pixels xs x ys of a picture stretched over
// Width x Height pixels whose top-left pixel lies at (Left, Top), into rows of
// Stride pixels at Bits (buffer coordinates), mirrored as asked.
// Stream: each row sampled into a row of its own first, then streamed to
// Bits, so that no row is read back from memory.
void samplePixels(std::uint32_t* Bits, long long Stride, const TGraphic* Graphic, long long Left, long long Top,
                  long long Width, long long Height, bool MirrorX, bool MirrorY, Span xs, Span ys, bool Stream = false)
{
    // The source's device pixels, its rows end to end.
    const long long sw = DeviceEdge(Graphic->Width(), Graphic->ScaleEighths());
    const long long sh = DeviceEdge(Graphic->Height(), Graphic->ScaleEighths());
    const RowSampler& sampler = columnSampler({sw, Left, Width, xs.Lo, xs.Hi, MirrorX, samplingPixels()});
    const std::uint32_t* src = Graphic->PixelData();
    const std::uint32_t* previousSrcRow = nullptr;
    const std::uint32_t* previousDst = nullptr;
    // Kept from paint to paint, at most a bitmap's width.
    thread_local std::vector<std::uint32_t> row;
    if (Stream)
        row.resize(sampler.Width());
    for (long long y = ys.Lo; y < ys.Hi; ++y) {
        long long v = y - Top;
        if (MirrorY)
            v = Height - 1 - v;
        const std::uint32_t* srcRow = src + ((2 * v + 1) * sh / (2 * Height)) * sw;
        std::uint32_t* dst = Bits + y * Stride + xs.Lo;
        if (Stream) {
            if (srcRow != previousSrcRow) // enlarged: else the row above is this one
                sampler.Sample(srcRow, row.data());
            copyPixels(row.data(), dst, static_cast<long long>(sampler.Width()), true);
        } else if (srcRow == previousSrcRow) {
            std::copy_n(previousDst, sampler.Width(), dst);
        } else {
            sampler.Sample(srcRow, dst);
        }
        previousSrcRow = srcRow;
        previousDst = dst;
    }
    endStreaming(Stream);
}

// The last pictures stretched whole, by content id, size and mirroring: a
// bar stretches the same picture to the same rectangle paint after paint,
// and copying rows of the finished picture costs less than sampling them.
// Two entries of at most maxPixels each, so the memory held stays bounded.
// A larger stretch is sampled each time: it belongs to a bar painted in
// bands, and its source rows stay in the cache while a kept stretch of that
// size would not.
class StretchCache {
public:
    static constexpr long long maxPixels = 1LL << 19; // 2 MB an entry

    // Copies the pixels xs x ys (relative to the stretched picture's top-left
    // corner at Left, Top) to Bits, making the stretched picture first if it
    // is not kept. Returns false, drawing nothing, when the picture is not to be kept.
    bool Draw(std::uint32_t* Bits, long long Stride, const TGraphic* Graphic, long long Left, long long Top,
              long long Width, long long Height, bool MirrorX, bool MirrorY, Span xs, Span ys)
    {
        const std::uint64_t id = Graphic->ContentId();
        if (id == 0 || Width * Height > maxPixels)
            return false;
        std::lock_guard<std::mutex> lock(FMutex);
        Entry* e = nullptr;
        for (Entry& c : FEntries)
            if (c.Id == id && c.Width == Width && c.Height == Height && c.MirrorX == MirrorX && c.MirrorY == MirrorY)
                e = &c;
        if (e == nullptr) {
            std::swap(FEntries[0], FEntries[1]); // the older one goes
            e = &FEntries[0];
            *e = Entry{id, Width, Height, MirrorX, MirrorY, std::move(e->Pixels)};
            e->Pixels.resize(static_cast<std::size_t>(Width * Height));
            samplePixels(e->Pixels.data(), Width, Graphic, 0, 0, Width, Height, MirrorX, MirrorY, {0, Width},
                         {0, Height});
        } else if (e != &FEntries[0]) {
            std::swap(FEntries[0], FEntries[1]);
            e = &FEntries[0];
        }
        for (long long y = ys.Lo; y < ys.Hi; ++y) {
            const std::uint32_t* from = e->Pixels.data() + (y - Top) * Width + (xs.Lo - Left);
            std::copy(from, from + (xs.Hi - xs.Lo), Bits + y * Stride + xs.Lo);
        }
        return true;
    }

private:
    struct Entry {
        std::uint64_t Id = 0;
        long long Width = 0, Height = 0;
        bool MirrorX = false, MirrorY = false;
        std::vector<std::uint32_t> Pixels;
    };
    std::mutex FMutex;
    std::array<Entry, 2> FEntries; // most recently used first
};

// Never destroyed, like the pixel pool.
StretchCache& stretchCache()
{
    static StretchCache* cache = new StretchCache;
    return *cache;
}

} // namespace

int StretchSamplingPixels() { return samplingPixels(); }

void SetStretchSamplingPixels(int Pixels)
{
#ifdef KVT_SHUFFLED_ROWS
    samplingPixels() = std::min(Pixels >= 8 ? 8 : Pixels >= 4 ? 4 : 1, widestSampling());
#else
    (void)Pixels;
#endif
}

bool stretchPixels(const TDrawTarget& t, const TRect& R, TGraphic* Graphic, const Span* AreaX, const Span* AreaY)
{
    const long long dw = static_cast<long long>(R.Right) - R.Left, dh = static_cast<long long>(R.Bottom) - R.Top;
    // A rectangle given right to left (or bottom to top) mirrors the picture.
    const long long left = std::min<long long>(R.Left, R.Right), top = std::min<long long>(R.Top, R.Bottom);
    const long long w = dw < 0 ? -dw : dw, h = dh < 0 ? -dh : dh;
    DeviceRect d = deviceRect(t, left, top, left + w, top + h);
    if (AreaX != nullptr)
        d = {std::max(d.Left, deviceEdge(t, AreaX->Lo)), std::max(d.Top, deviceEdge(t, AreaY->Lo)),
             std::min(d.Right, deviceEdge(t, AreaX->Hi)), std::min(d.Bottom, deviceEdge(t, AreaY->Hi))};
    if (d.Empty())
        return false;
    // The picture is stretched over the device pixels, at their resolution.
    const long long stride = deviceStride(t);
    const long long dLeft = deviceEdge(t, left + t.Origin.X), dTop = deviceEdge(t, top + t.Origin.Y);
    const long long dWidth = deviceEdge(t, left + t.Origin.X + w) - dLeft;
    const long long dHeight = deviceEdge(t, top + t.Origin.Y + h) - dTop;
    const Span xs{d.Left, d.Right}, ys{d.Top, d.Bottom};
    if (!stretchCache().Draw(t.Bits, stride, Graphic, dLeft, dTop, dWidth, dHeight, dw < 0, dh < 0, xs, ys))
        samplePixels(t.Bits, stride, Graphic, dLeft, dTop, dWidth, dHeight, dw < 0, dh < 0, xs, ys,
                     streamsArea(t, (d.Right - d.Left) * (d.Bottom - d.Top)));
    return true;
}

} // namespace kvt::graphics
