// libFuzzer target for Windows bitmap decoding.
//
// Input: the bytes are a bitmap file. They are loaded with
// TBitmap::LoadFromMemory and, for inputs of up to 64 KiB, also through a file
// with LoadFromFile; both must agree, pixel for pixel. A load must end in a
// bitmap or in EInvalidGraphic (or EFOpenError, should the scratch file be unreadable); a
// failed load leaves the picture as it was. A decoded picture keeps to the
// size limits and is drawn and stretched (enlarged, shrunk and mirrored)
// without touching anything outside its target.
//
// Every pixel of a loaded picture is opaque and the two loads give the same
// pixels: a pixel the file does not write (run-length data that ends early)
// is black, never whatever the heap held.
#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Graphics.h"

#include "support/FuzzSupport.h"

namespace {

using kvt::fuzz::Require;

std::filesystem::path scratchFile()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kvt_fuzz_bitmap_" + std::to_string(::getpid()) + ".bmp");
    return path;
}

// A 2 x 1 picture that a failed load must leave alone.
void setSentinel(TBitmap& Bitmap)
{
    Bitmap.SetSize(2, 1);
    Bitmap.Canvas()->SetPixels(0, 0, clRed);
    Bitmap.Canvas()->SetPixels(1, 0, clBlue);
}

bool isSentinel(const TBitmap& Bitmap)
{
    return Bitmap.Width() == 2 && Bitmap.Height() == 1 && Bitmap.PixelData()[0] == ColorToPixel(clRed) &&
        Bitmap.PixelData()[1] == ColorToPixel(clBlue);
}

enum class Outcome { Loaded, Invalid, Unreadable };

Outcome load(TBitmap& Bitmap, const std::uint8_t* Data, std::size_t Size, bool ThroughFile)
{
    try {
        if (ThroughFile) {
            {
                std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
            }
            Bitmap.LoadFromFile(scratchFile().string());
        } else {
            Bitmap.LoadFromMemory(Data, Size);
        }
        return Outcome::Loaded;
    } catch (const EInvalidGraphic&) {
        Require(isSentinel(Bitmap));
        return Outcome::Invalid;
    } catch (const EFOpenError&) {
        Require(ThroughFile && isSentinel(Bitmap)); // the scratch file could not be had
        return Outcome::Unreadable;
    }
}

void checkPicture(TBitmap& Picture)
{
    const int w = Picture.Width(), h = Picture.Height();
    Require(w > 0 && h > 0 && w <= TBitmap::MaxDimension && h <= TBitmap::MaxDimension);
    Require(static_cast<long long>(w) * h <= TBitmap::MaxPixels);
    const std::uint32_t* pixels = Picture.PixelData();
    Require(std::all_of(pixels, pixels + static_cast<std::size_t>(w) * h,
                        [](std::uint32_t P) { return (P >> 24) == 0xFF; }));

    // Drawn onto a target with a sentinel border that must survive.
    constexpr int size = 40, border = 4;
    TBitmap target;
    target.SetSize(size, size);
    const TRect areas[] = {
        {border, border, size - border, size - border},    // shrunk or enlarged
        {size - border, size - border, border, border},    // mirrored both ways
        {border, border, border + 1, border + 1},          // one pixel
        {-1000, border, size - border, size - border + 1}, // mostly off the target
    };
    for (const TRect& area : areas) {
        TCanvas* c = target.Canvas();
        c->Brush()->SetColor(clLime);
        c->FillRect({0, 0, size, size});
        c->StretchDraw(area, &Picture, {border, border, size - border, size - border});
        c->StretchDraw(area, &Picture);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= std::max(std::min(area.Left, area.Right), 0) &&
                    x < std::max(area.Left, area.Right) && y >= std::max(std::min(area.Top, area.Bottom), 0) &&
                    y < std::max(area.Top, area.Bottom);
                if (!inside)
                    Require(c->Pixels(x, y) == clLime);
            }
    }
    target.Canvas()->Draw(border - w / 2, border - h / 2, &Picture);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Decoding goes through Qt's image reader; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBitmap fromMemory;
    setSentinel(fromMemory);
    const Outcome memory = load(fromMemory, data, size, false);
    if (size <= 64 * 1024) {
        TBitmap fromFile;
        setSentinel(fromFile);
        const Outcome file = load(fromFile, data, size, true);
        Require(file == memory || file == Outcome::Unreadable);
        if (file == Outcome::Loaded) {
            Require(fromFile.Width() == fromMemory.Width() && fromFile.Height() == fromMemory.Height());
            const std::size_t count = static_cast<std::size_t>(fromFile.Width()) * fromFile.Height();
            Require(std::equal(fromFile.PixelData(), fromFile.PixelData() + count, fromMemory.PixelData()));
        }
    }
    if (memory == Outcome::Loaded)
        checkPicture(fromMemory);
    return 0;
}
