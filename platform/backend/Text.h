#pragma once
// Fonts and text: measuring and drawing strings in a font description on the
// framework's own pixel buffers.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE. The Qt layers reach it only
// through the backend's Qt side (qt/QtWidgets.h), never directly.
#if !defined(KVT_FRAMEWORK_PRIVATE) && !defined(KVT_BACKEND_THROUGH_QT_SIDE)
#error "backend/Text.h is private to the framework"
#endif

#include <cstdint>
#include <string>

#include "KvtPlatformExport.h"

namespace win32 {
struct LOGFONTA;
}

namespace kvt::backend {

// A string's cell in a font: the advance along its baseline and ascent plus
// descent, in whole pixels. Rotation does not change it.
struct TextCell {
    int Width = 0;
    int Height = 0;
};
KVT_PLATFORM_INTERNAL TextCell MeasureText(const win32::LOGFONTA& Font, const std::string& Text);

// A 32-bit buffer (0xAARRGGBB rows of Width pixels) and the part of it that
// may be touched, both in device pixels. Text is laid out in surface
// coordinates, Scale device pixels a unit (Eighths / 8 when that is given,
// for a fractional scale), and drawn at device resolution.
struct TextSurface {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
    int Scale = 1;
    int Eighths = 0; // 0: Scale * 8
};

struct TextRun {
    long long X = 0; // the first cell's top-left pixel, surface coordinates
    long long Y = 0;
    std::uint32_t Color = 0xFF000000u;
    bool Opaque = false; // fill the (turned) cell with Background first
    std::uint32_t Background = 0xFFFFFFFFu;
};

struct TextBox {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0; // half-open
};

// The box (surface coordinates) that DrawText of Text with its first cell at
// (X, Y) may change; empty when it would draw nothing.
KVT_PLATFORM_INTERNAL TextBox TextReach(const win32::LOGFONTA& Font, const std::string& Text, long long X, long long Y);

// Whether a clip cuts Text, drawn on Surface in Font, pixel by pixel as a
// buffer's own edge would: every glyph blended from a coverage map, each
// pixel from its own coverage alone, none filled as an outline (which a clip
// can fill a shade differently where it lies). Text that draws nothing is.
KVT_PLATFORM_INTERNAL bool TextCutByPixel(const TextSurface& Surface, const win32::LOGFONTA& Font,
                                          const std::string& Text);

// Draws Text laid along the font's escapement, the cell turned about the
// centre of the (X, Y) pixel. Returns the box (surface coordinates) that may
// have changed, before clipping: every pixel it changes lies in it.
KVT_PLATFORM_INTERNAL TextBox DrawText(const TextSurface& Surface, const win32::LOGFONTA& Font, const std::string& Text,
                                       const TextRun& Run);

} // namespace kvt::backend
