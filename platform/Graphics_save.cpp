#include "Graphics.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "backend/Backend.h"

// ---------------------------------------------------------------- bitmap files out

namespace {

void putLittleEndian(std::vector<std::uint8_t>& Out, std::uint32_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.push_back(static_cast<std::uint8_t>(Value >> (8 * i)));
}

void writeFile(const std::string& FileName, const std::vector<std::uint8_t>& Bytes)
{
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    if (!file || !file.flush())
        throw EFCreateError(Format(msg::FCreateError, {FileName, std::strerror(errno)}));
}

} // namespace

void TBitmap::SaveToFile(const std::string& FileName) const
{
    // Device pixels, one file pixel each; the size limits keep the products in int.
    const int width = static_cast<int>(DeviceEdge(FWidth, FEighths)),
              height = static_cast<int>(DeviceEdge(FHeight, FEighths));
    // Sizes stay far below 4 GiB: at most MaxPixels pixels of 3 bytes, rows padded to 4.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t headerBytes = 14 + 40;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    putLittleEndian(out, headerBytes + imageBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, headerBytes, 4);
    // Info header: positive height, so rows go bottom up.
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(out, 1, 2);  // planes
    putLittleEndian(out, 24, 2); // bits a pixel
    putLittleEndian(out, 0, 4);  // no compression
    putLittleEndian(out, imageBytes, 4);
    putLittleEndian(out, 2835, 4); // 72 dots an inch, as pixels a metre
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = FPixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x]));       // blue
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));  // green
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16)); // red
        }
        out.resize(out.size() + (rowBytes - static_cast<std::uint32_t>(width) * 3), 0);
    }
    writeFile(FileName, out);
}

void TBitmap::SaveToPngFile(const std::string& FileName) const
{
    if (Empty())
        throw EInvalidGraphic(Format(msg::EmptyBitmapSave, {FileName}));
    std::vector<std::uint8_t> bytes;
    if (!kvt::backend::EncodePng(FPixels.data(), static_cast<int>(DeviceEdge(FWidth, FEighths)),
                                 static_cast<int>(DeviceEdge(FHeight, FEighths)), bytes))
        throw EInvalidGraphic(std::string(msg::InvalidBitmap));
    writeFile(FileName, bytes);
}
