#include "backend/Backend.h"

#include "QtWidgets.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <bit>

namespace kvt::backend {

bool ApplicationExists() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void AtApplicationExit(void (*Routine)())
{
    if (QCoreApplication::instance() == nullptr)
        return;
    // Qt keeps every registration; one is enough.
    qRemovePostRoutine(Routine);
    qAddPostRoutine(Routine);
}

std::optional<std::int32_t> PaletteSysColor(const QPalette& Palette, QPalette::ColorGroup Group, int Index)
{
    struct Role {
        bool Fixed; // the group is the entry's own, not the one asked for
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    constexpr QPalette::ColorGroup any = QPalette::Active;
    // System colour index to the palette role that plays its part.
    static const Role roles[] = {
        {false, any, QPalette::Button},                        // 0 scroll bar
        {false, any, QPalette::Dark},                          // 1 desktop
        {false, any, QPalette::Highlight},                     // 2 active caption
        {true, QPalette::Inactive, QPalette::Mid},             // 3 inactive caption
        {false, any, QPalette::Window},                        // 4 menu
        {false, any, QPalette::Base},                          // 5 window
        {false, any, QPalette::WindowText},                    // 6 window frame
        {false, any, QPalette::WindowText},                    // 7 menu text
        {false, any, QPalette::Text},                          // 8 window text
        {false, any, QPalette::HighlightedText},               // 9 caption text
        {false, any, QPalette::Window},                        // 10 active border
        {false, any, QPalette::Window},                        // 11 inactive border
        {false, any, QPalette::Mid},                           // 12 application workspace
        {false, any, QPalette::Highlight},                     // 13 highlight
        {false, any, QPalette::HighlightedText},               // 14 highlight text
        {false, any, QPalette::Button},                        // 15 button face
        {false, any, QPalette::Dark},                          // 16 button shadow
        {true, QPalette::Disabled, QPalette::Text},            // 17 grey text
        {false, any, QPalette::ButtonText},                    // 18 button text
        {true, QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
        {false, any, QPalette::Light},                         // 20 button highlight
        {false, any, QPalette::Shadow},                        // 21 3D dark shadow
        {false, any, QPalette::Midlight},                      // 22 3D light
        {false, any, QPalette::ToolTipText},                   // 23 info text
        {false, any, QPalette::ToolTipBase},                   // 24 info background
    };
    if (Index < 0 || Index >= static_cast<int>(std::size(roles)))
        return std::nullopt;
    const Role& role = roles[Index];
    const QColor c = Palette.color(role.Fixed ? role.Group : Group, role.Role);
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

std::optional<std::int32_t> PaletteSysColor(int Index)
{
    if (!ApplicationExists())
        return std::nullopt;
    return PaletteSysColor(QGuiApplication::palette(), QPalette::Active, Index);
}

namespace {

std::uint32_t readLe32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t readLe16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

constexpr std::uint32_t plainRows = 0, rle8 = 1, rle4 = 2, bitFields = 3, alphaBitFields = 6;

// What a bitmap file's headers claim, read before any decoder allocates for it.
struct BmpHeader {
    long long Width = 0, Height = 0;
    bool TopDown = false;
    std::uint32_t DataOffset = 0;
    std::uint32_t HeaderSize = 0;
    std::uint32_t BitsPerPixel = 0;
    std::uint32_t Compression = plainRows;
    std::uint32_t ColorsUsed = 0;
};

bool readHeader(const std::uint8_t* Data, std::size_t Size, BmpHeader& Header)
{
    if (Size < 26 || Data[0] != 'B' || Data[1] != 'M')
        return false;
    Header.DataOffset = readLe32(Data + 10);
    Header.HeaderSize = readLe32(Data + 14);
    if (Header.HeaderSize == 12) { // OS/2 core header: 16-bit sizes, never compressed
        Header.Width = readLe16(Data + 18);
        Header.Height = readLe16(Data + 20);
        Header.BitsPerPixel = readLe16(Data + 24);
        return true;
    }
    if (Header.HeaderSize < 40 || Size < 50)
        return false;
    Header.Width = static_cast<std::int32_t>(readLe32(Data + 18));
    Header.Height = static_cast<std::int32_t>(readLe32(Data + 22));
    if (Header.Height < 0) { // top-down rows; a long long holds -INT32_MIN
        Header.Height = -Header.Height;
        Header.TopDown = true;
    }
    Header.BitsPerPixel = readLe16(Data + 28);
    Header.Compression = readLe32(Data + 30);
    Header.ColorsUsed = readLe32(Data + 46);
    return true;
}

// Bytes the file must hold for its pixel rows when they have a fixed length,
// and 0 when run-length rows leave it open. Called with checked dimensions
// only (each at most 2^31, bits per pixel at most 32), so nothing overflows.
unsigned long long requiredSize(const BmpHeader& Header)
{
    if (Header.Compression == rle8 || Header.Compression == rle4)
        return 0;
    const unsigned long long rowBytes =
        (static_cast<unsigned long long>(Header.Width) * Header.BitsPerPixel + 31) / 32 * 4;
    return Header.DataOffset + rowBytes * static_cast<unsigned long long>(Header.Height);
}

constexpr std::uint32_t black = 0xFF000000u;

// The palette of an indexed file as 0xffRRGGBB; indices beyond it read black.
std::vector<std::uint32_t> readPalette(const std::uint8_t* Data, std::size_t Size, const BmpHeader& Header)
{
    const std::size_t entries = std::size_t{1} << Header.BitsPerPixel;
    std::size_t count = Header.ColorsUsed == 0 ? entries : std::min<std::size_t>(Header.ColorsUsed, entries);
    const std::size_t start = 14 + static_cast<std::size_t>(Header.HeaderSize);
    const std::size_t entrySize = Header.HeaderSize == 12 ? 3 : 4; // the core header's entries have no pad byte
    count = start < Size ? std::min(count, (Size - start) / entrySize) : 0;
    std::vector<std::uint32_t> palette(entries, black);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = Data + start + i * entrySize;
        palette[i] = black | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    return palette;
}

// Run-length rows (4 or 8 bits an index), bottom row first. Every pixel the
// runs do not reach stays black: rows after an early end of data, the rest of
// a row after its end-of-line, what a delta skips. Each step reads at least
// two bytes, so the work is bounded by the file's length.
void decodeRle(const std::uint8_t* Data, std::size_t Size, const BmpHeader& Header, DecodedImage& Out)
{
    const std::vector<std::uint32_t> palette = readPalette(Data, Size, Header);
    const bool four = Header.Compression == rle4;
    const long long w = Header.Width, h = Header.Height;
    Out.Width = static_cast<int>(w);
    Out.Height = static_cast<int>(h);
    Out.Pixels.assign(static_cast<std::size_t>(w * h), black);
    long long x = 0, y = 0; // y counts rows from the bottom
    auto put = [&](std::uint32_t Index) {
        if (x < w && y < h)
            Out.Pixels[static_cast<std::size_t>((h - 1 - y) * w + x)] = palette[Index];
        ++x;
    };
    std::size_t at = Header.DataOffset;
    while (at + 2 <= Size && y < h) {
        const std::uint32_t count = Data[at], value = Data[at + 1];
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating nibbles
            const long long n = std::min<long long>(count, std::max<long long>(w - x, 0));
            for (long long i = 0; i < n; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            x += count - n;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (at + 2 > Size)
                break;
            x += Data[at];
            y += Data[at + 1];
            at += 2;
        } else { // value indices as they are, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (bytes > Size - at)
                break;
            for (std::uint32_t i = 0; i < value && x < w; ++i) {
                const std::uint8_t b = Data[at + (four ? i / 2 : i)];
                put(four ? (i % 2 == 0 ? b >> 4 : b & 15) : b);
            }
            at += bytes + bytes % 2; // indices past the row's end are dropped
        }
    }
}

// Widens a channel of a pixel to 0..255 with rounding: the mask's largest
// value becomes 255 (a 5-bit 31 gives 255, not 248).
std::uint32_t channel(std::uint32_t Pixel, std::uint32_t Mask)
{
    if (Mask == 0)
        return 0;
    const int shift = std::countr_zero(Mask);
    const std::uint64_t m = Mask >> shift, v = (Pixel & Mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + m / 2) / m);
}

// Rows of a fixed length: palette indices of 1, 4 or 8 bits, 24-bit colours,
// 16-bit (5 bits a channel unless bit fields say otherwise) and 32-bit ones.
// The header checks made sure that the file holds every row.
bool decodeRows(const std::uint8_t* Data, std::size_t Size, const BmpHeader& Header, DecodedImage& Out,
                std::string& Error)
{
    const std::uint32_t bpp = Header.BitsPerPixel;
    const bool five = bpp == 16; // x1r5g5b5 without bit fields
    std::uint32_t red = five ? 0x7C00 : 0xFF0000, green = five ? 0x03E0 : 0xFF00, blue = five ? 0x1F : 0xFF;
    if (Header.Compression != plainRows) {
        if (Size < 66) {
            Error = "bitmap colour masks missing";
            return false;
        }
        red = readLe32(Data + 54);
        green = readLe32(Data + 58);
        blue = readLe32(Data + 62);
    }
    const std::vector<std::uint32_t> palette =
        bpp <= 8 ? readPalette(Data, Size, Header) : std::vector<std::uint32_t>();
    const long long w = Header.Width, h = Header.Height;
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * bpp + 31) / 32 * 4;
    Out.Width = static_cast<int>(w);
    Out.Height = static_cast<int>(h);
    Out.Pixels.resize(static_cast<std::size_t>(w * h));
    for (long long row = 0; row < h; ++row) {
        const std::uint8_t* p = Data + Header.DataOffset + static_cast<std::size_t>(row) * rowBytes;
        std::uint32_t* out = Out.Pixels.data() + static_cast<std::size_t>((Header.TopDown ? row : h - 1 - row) * w);
        for (long long x = 0; x < w; ++x) {
            if (bpp <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bpp; // the first pixel in the high bits
                const std::uint32_t index = (p[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                out[x] = palette[index];
            } else if (bpp == 24) {
                const std::uint8_t* q = p + x * 3;
                out[x] = black | (q[2] << 16) | (q[1] << 8) | q[0];
            } else {
                const std::uint32_t v = bpp == 16 ? readLe16(p + x * 2) : readLe32(p + x * 4);
                out[x] = black | (channel(v, red) << 16) | (channel(v, green) << 8) | channel(v, blue);
            }
        }
    }
    return true;
}

} // namespace

bool EncodePng(const std::uint32_t* Pixels, int Width, int Height, std::vector<std::uint8_t>& Out)
{
    // Wraps the pixels without copying; QImage only reads them here.
    const QImage image(reinterpret_cast<const uchar*>(Pixels), Width, Height, static_cast<qsizetype>(Width) * 4,
                       QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return false;
    Out.assign(bytes.begin(), bytes.end());
    return true;
}

bool DecodeBmp(std::span<const std::uint8_t> File, long long MaxPixels, int MaxDimension, DecodedImage& Out,
               std::string& Error)
{
    const std::uint8_t* Data = File.data();
    const std::size_t Size = File.size();
    BmpHeader header;
    if (Data == nullptr || !readHeader(Data, Size, header)) {
        Error = "not a Windows bitmap";
        return false;
    }
    // Everything below is checked before anything is decoded or allocated.
    const long long w = header.Width, h = header.Height;
    if (w <= 0 || h <= 0) {
        Error = "bitmap of " + std::to_string(w) + " x " + std::to_string(h) + " pixels has no picture";
        return false;
    }
    if (w > MaxDimension || h > MaxDimension || w * h > MaxPixels) {
        Error = "bitmap of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
            std::to_string(MaxPixels) + " pixels or " + std::to_string(MaxDimension) + " a side";
        return false;
    }
    const std::uint32_t bpp = header.BitsPerPixel, compression = header.Compression;
    const bool runLength = (compression == rle8 && bpp == 8) || (compression == rle4 && bpp == 4);
    const bool masked = (bpp == 16 || bpp == 32) && (compression == bitFields || compression == alphaBitFields);
    const bool plain =
        compression == plainRows && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
    if (!runLength && !masked && !plain) {
        Error = "bitmap of " + std::to_string(bpp) + " bits a pixel with compression " + std::to_string(compression) +
            " is not supported";
        return false;
    }
    if (runLength && header.TopDown) {
        Error = "run-length bitmap with top-down rows";
        return false;
    }
    if (header.DataOffset > Size || requiredSize(header) > Size) {
        Error = "bitmap data ends early";
        return false;
    }
    if (runLength) {
        // A run covers at most 255 pixels with two bytes; a file that could
        // not cover its picture with runs is refused rather than decoded to
        // a mostly empty picture of a size its few bytes do not justify.
        const unsigned long long dataBytes = Size - header.DataOffset;
        if (static_cast<unsigned long long>(w * h) > dataBytes * 128) {
            Error = "run-length bitmap of " + std::to_string(w) + " x " + std::to_string(h) + " pixels holds only " +
                std::to_string(dataBytes) + " bytes of data";
            return false;
        }
        decodeRle(Data, Size, header, Out);
        return true;
    }
    return decodeRows(Data, Size, header, Out, Error);
}

} // namespace kvt::backend
