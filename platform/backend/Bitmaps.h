#pragma once
// Bitmap files in and out: the framework keeps its own pixels and asks the
// backend only to decode and encode files' bytes.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE. The Qt layers reach it only
// through the backend's Qt side (qt/QtWidgets.h), never directly.
#if !defined(KVT_FRAMEWORK_PRIVATE) && !defined(KVT_BACKEND_THROUGH_QT_SIDE)
#error "backend/Bitmaps.h is private to the framework"
#endif

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvt::backend {

struct DecodedImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xffRRGGBB, rows top to bottom
};

// Decodes a Windows bitmap file held in memory. Other formats are refused.
// Returns false with a reason when the data is no bitmap of at most MaxPixels
// and MaxDimension a side; the declared size is checked before decoding.
// Pixels the file does not write (run-length data that ends early) are black.
bool DecodeBmp(std::span<const std::uint8_t> File, long long MaxPixels, int MaxDimension, DecodedImage& Out,
               std::string& Error);

// Encodes Width x Height pixels (0xAARRGGBB rows, alpha ignored) as a PNG
// file's bytes. Returns false when the toolkit cannot.
bool EncodePng(const std::uint32_t* Pixels, int Width, int Height, std::vector<std::uint8_t>& Out);

} // namespace kvt::backend
