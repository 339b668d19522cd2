// Windows bitmap files of every depth and compression load; cut files do not.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <Graphics.h>

#include "BmpFile.h"
#include "PixelMap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr TColor RGB(int R, int G, int B) { return R | (G << 8) | (B << 16); }

// Every corpus file that loads shows what Qt's own reader shows, pixel for
// pixel: row order, the order of pixels in a byte, palettes of either header.
TEST(BitmapFiles, EveryDepthAndCompressionLoads)
{
    const std::filesystem::path folder = std::filesystem::path(KVT_SOURCE_DIR) / "fuzz" / "corpus" / "bitmap";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        TBitmap bitmap;
        if (name.rfind("truncated", 0) == 0 || name.rfind("refused", 0) == 0) {
            EXPECT_THROW(bitmap.LoadFromFile(entry.path().string()), EInvalidGraphic) << name;
            continue;
        }
        ASSERT_NO_THROW(bitmap.LoadFromFile(entry.path().string())) << name;
        const QImage qt(QString::fromStdString(entry.path().string()), "BMP");
        ASSERT_FALSE(qt.isNull()) << name;
        ASSERT_EQ(bitmap.Width(), qt.width()) << name;
        ASSERT_EQ(bitmap.Height(), qt.height()) << name;
        // Qt leaves the pixels run-length data does not write as it finds
        // them (this reader makes them black), and widens 5- and 6-bit
        // channels by a shift (this reader repeats the high bits).
        const bool runLength = name.find("rle") != std::string::npos;
        const int channelMask = name.rfind("16bpp", 0) == 0 ? 0xF8 : 0xFF;
        std::string differences;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                const QRgb want = qt.pixel(x, y);
                const TColor got = bitmap.Canvas()->Pixels(x, y);
                if (runLength && got == clBlack)
                    continue;
                const auto masked = [channelMask](int R, int G, int B) {
                    return RGB(R & channelMask, G & channelMask, B & channelMask);
                };
                if (masked(got & 0xFF, got >> 8 & 0xFF, got >> 16 & 0xFF) !=
                    masked(qRed(want), qGreen(want), qBlue(want)))
                    differences += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        // Qt carries a run past the row's end on into the next row; this reader drops it.
        const std::map<std::string, std::string> known{{"8bpp_rle8_delta.bmp", " (0,2)"}};
        EXPECT_EQ(differences, known.contains(name) ? known.at(name) : "") << name << ": pixels unlike Qt's";
        ++loaded;
    }
    EXPECT_GE(loaded, 15);
}

void put16(Bytes& B, std::size_t At, std::uint32_t V)
{
    B[At] = static_cast<std::uint8_t>(V);
    B[At + 1] = static_cast<std::uint8_t>(V >> 8);
}

void put32(Bytes& B, std::size_t At, std::uint32_t V)
{
    put16(B, At, V & 0xFFFF);
    put16(B, At + 2, V >> 16);
}

// A bitmap file with a 40-byte header, then Extra (masks or palette), then Data.
Bytes bmp(std::int32_t W, std::int32_t H, int Bpp, std::uint32_t Compression, const Bytes& Extra, const Bytes& Data)
{
    const std::uint32_t offset = 54 + static_cast<std::uint32_t>(Extra.size());
    Bytes b(offset + Data.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, offset + static_cast<std::uint32_t>(Data.size()));
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(W));
    put32(b, 22, static_cast<std::uint32_t>(H));
    b[26] = 1;
    put16(b, 28, static_cast<std::uint32_t>(Bpp));
    put32(b, 30, Compression);
    put32(b, 34, static_cast<std::uint32_t>(Data.size()));
    std::copy(Extra.begin(), Extra.end(), b.begin() + 54);
    std::copy(Data.begin(), Data.end(), b.begin() + offset);
    return b;
}

// 256 entries, none of them black, so that black shows a pixel the file left alone.
Bytes fullPalette()
{
    Bytes p;
    for (int i = 0; i < 256; ++i)
        p.insert(p.end(), {static_cast<std::uint8_t>(i), 200, static_cast<std::uint8_t>(255 - i), 0});
    return p;
}

TColor paletteColor(int Index) { return RGB(255 - Index, 200, Index); }

// The heap is filled with other bytes while these run (MALLOC_PERTURB_ in
// their CTest entry; the sanitizer build fills fresh blocks itself), so a
// pixel nobody wrote does not pass for black by luck.
TEST(BitmapFiles, RunLengthPixelsTheFileDoesNotWriteAreBlack)
{
    struct Case {
        const char* Name;
        std::uint32_t Compression;         // 1: 8 bits an index, 2: 4 bits
        Bytes Data;                        // rows bottom first
        std::vector<std::string> Expected; // rows top first
    };
    const Case cases[] = {
        {"data ends after the bottom row", 1, {4, 1, 0, 0}, {"....", "....", "aaaa"}},
        {"end of bitmap in mid row", 1, {2, 2, 0, 1}, {"....", "....", "bb.."}},
        {"end of line leaves the rest of the row", 1, {1, 3, 0, 0, 2, 1, 0, 0, 4, 2}, {"bbbb", "aa..", "c..."}},
        {"delta skips pixels", 1, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"....", "...b", "a..."}},
        {"absolute run cut by the end of data", 1, {2, 3, 0, 4, 1, 2}, {"....", "....", "cc.."}},
        {"run past the row's end is dropped", 1, {6, 1, 0, 0, 2, 2, 0, 1}, {"....", "bb..", "aaaa"}},
        {"absolute run past the row's end", 1, {0, 6, 1, 2, 3, 1, 2, 3, 0, 0, 1, 3}, {"....", "c...", "abca"}},
        {"4-bit runs and an absolute run", 2, {4, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}, {"....", "cab.", "abab"}},
    };
    const std::map<TColor, char> legend = {
        {clBlack, '.'}, {paletteColor(1), 'a'}, {paletteColor(2), 'b'}, {paletteColor(3), 'c'}};
    for (const Case& c : cases) {
        const Bytes file = bmp(4, 3, c.Compression == 1 ? 8 : 4, c.Compression, fullPalette(), c.Data);
        for (int load = 0; load < 2; ++load) { // a second load sees the first one's freed memory
            TBitmap bitmap;
            ASSERT_NO_THROW(bitmap.LoadFromMemory(file.data(), file.size())) << c.Name;
            ASSERT_EQ(bitmap.Width(), 4);
            ASSERT_EQ(bitmap.Height(), 3);
            EXPECT_EQ(kvt::test::joined(kvt::test::pixelMap(bitmap.Canvas(), 0, 0, 4, 3, legend)),
                      kvt::test::joined(c.Expected))
                << c.Name;
        }
    }
}

// Rows read from where the file header says they start, even inside the
// headers: every pixel comes from the file, none from the heap.
TEST(BitmapFiles, RowsStartingInsideTheHeadersAreReadFromThere)
{
    Bytes file = bmp(2, 1, 24, 0, {}, Bytes(8, 0));
    put32(file, 10, 16); // inside the header size (28 00 00 00), then the width (02 00 00 00)
    TBitmap bitmap;
    ASSERT_NO_THROW(bitmap.LoadFromMemory(file.data(), file.size()));
    EXPECT_EQ(bitmap.PixelData()[0], 0xFF020000u); // bytes 00 00 02: red 2
    EXPECT_EQ(bitmap.PixelData()[1], 0xFF000000u); // bytes 00 00 00
}

// Channels of fewer than 8 bits are widened to the whole range, rounded:
// (v * 255 + m / 2) / m for a channel whose largest value is m.
TEST(BitmapFiles, NarrowChannelsAreWidenedToTheFullRange)
{
    struct Case {
        const char* Name;
        int Bpp;
        std::uint32_t Compression;
        Bytes Masks;
        std::uint32_t Pixel;
        TColor Expected;
    };
    auto masks = [](std::uint32_t R, std::uint32_t G, std::uint32_t B) {
        Bytes m(12);
        put32(m, 0, R);
        put32(m, 4, G);
        put32(m, 8, B);
        return m;
    };
    const Bytes m565 = masks(0xF800, 0x07E0, 0x001F), m10 = masks(0x3FF00000, 0x000FFC00, 0x000003FF);
    const Case cases[] = {
        {"555 white", 16, 0, {}, 0x7FFF, RGB(255, 255, 255)},
        {"555 halves and ones", 16, 0, {}, (16u << 10) | (1u << 5) | 30u, RGB(132, 8, 247)},
        {"555 black, top bit ignored", 16, 0, {}, 0x8000, RGB(0, 0, 0)},
        {"565 white", 16, 3, m565, 0xFFFF, RGB(255, 255, 255)},
        {"565 six-bit green", 16, 3, m565, (16u << 11) | (32u << 5) | 1u, RGB(132, 130, 8)},
        {"565 smallest green", 16, 3, m565, 1u << 5, RGB(0, 4, 0)},
        {"32-bit with 10-bit fields", 32, 3, m10, (1023u << 20) | (512u << 10) | 1u, RGB(255, 128, 0)},
    };
    for (const Case& c : cases) {
        Bytes data(4, 0);
        put32(data, 0, c.Pixel);
        const Bytes file = bmp(1, 1, c.Bpp, c.Compression, c.Masks, data);
        TBitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadFromMemory(file.data(), file.size())) << c.Name;
        EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), c.Expected) << c.Name;
    }
}

// Declared sizes are checked before anything is decoded, in arithmetic that
// cannot overflow, and the refusal says why.
TEST(BitmapFiles, DeclaredSizesBeyondTheLimitsOrTheDataAreRefused)
{
    const Bytes kilobyte(1024, 0);
    struct Case {
        const char* Name;
        Bytes File;
        const char* Reason;
    };
    const Case cases[] = {
        {"row size times height beyond 64 bits", bmp(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, {}, kilobyte), "is larger than"},
        {"wider than any side", bmp(65536, 1, 24, 0, {}, Bytes(65536 * 3)), "65536 x 1 pixels is larger"},
        {"side too long for run-length data", bmp(65536, 1024, 8, 1, fullPalette(), kilobyte), "is larger than"},
        {"run-length picture its data cannot cover", bmp(8192, 8192, 8, 1, fullPalette(), kilobyte),
         "holds only 1024 bytes"},
        {"top-down run-length rows", bmp(4, -3, 8, 1, fullPalette(), {0, 1}), "top-down"},
        {"no height", bmp(4, 0, 24, 0, {}, {}), "has no picture"},
        {"negative width", bmp(-4, 3, 24, 0, {}, kilobyte), "has no picture"},
        {"rows cut short", bmp(4, 3, 24, 0, {}, Bytes(35)), "ends early"},
        {"bit-field masks missing", bmp(4, 1, 16, 3, {}, Bytes(8)), "masks"},
        {"unknown compression", bmp(4, 1, 24, 9, {}, Bytes(12)), "not supported"},
        {"no bitmap", Bytes{'P', 'N', 'G', 0}, "not a Windows bitmap"},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(2, 1);
        try {
            bitmap.LoadFromMemory(c.File.data(), c.File.size());
            ADD_FAILURE() << c.Name << ": loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << c.Name << ": " << e.Message();
        }
        EXPECT_EQ(bitmap.Width(), 2) << c.Name;
    }
}

TEST(BitmapFiles, LoadErrorsNameTheFileAndTheReason)
{
    TBitmap bitmap;
    const std::string missing = (std::filesystem::temp_directory_path() / "kvt_no_such_picture.bmp").string();
    try {
        bitmap.LoadFromFile(missing);
        ADD_FAILURE() << "loaded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\": No such file or directory");
    }
    const kvt::test::TempFile cut("cut.bmp", bmp(4, 3, 24, 0, {}, Bytes(30)));
    try {
        bitmap.LoadFromFile(cut.Path());
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image \"" + cut.Path() + "\" is not valid: bitmap data ends early");
    }
}

// Only a regular file is read: a FIFO with no writer would block the open
// and the read for good, a device never ends.
TEST(BitmapFiles, SpecialFilesAreRefusedWithoutWaiting)
{
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("kvt_test_" + std::to_string(::getpid()) + "_fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const std::string& name : {fifo.string(), folder, std::string("/dev/zero"), std::string("/dev/null")}) {
        TBitmap bitmap;
        bitmap.SetSize(2, 1);
        try {
            bitmap.LoadFromFile(name);
            ADD_FAILURE() << name << ": loaded";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\": not a regular file");
        }
        EXPECT_EQ(bitmap.Width(), 2) << name;
    }
    std::filesystem::remove(fifo);
}

// A side beyond the limit is named alone: with SetWidth the height is still
// the old one and says nothing about what was asked.
TEST(BitmapFiles, TooLargeSizesNameWhatIsTooLarge)
{
    TBitmap bitmap;
    struct Case {
        int Width, Height;
        const char* Message;
    };
    const Case cases[] = {
        {70000, 0, "Bitmap width of 70000 pixels is too large (at most 65535)"},
        {10, 70000, "Bitmap height of 70000 pixels is too large (at most 65535)"},
        {60000, 60000, "Bitmap of 60000 x 60000 pixels is too large"},
    };
    for (const Case& c : cases) {
        try {
            bitmap.SetSize(c.Width, c.Height);
            ADD_FAILURE() << c.Message;
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

} // namespace
