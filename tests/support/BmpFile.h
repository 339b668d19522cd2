#pragma once
// Small Windows bitmap files made on the spot for tests.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <Graphics.h>

namespace kvt::test {

// A 24-bit bottom-up bitmap of W x H pixels; Colors holds rows top first.
inline std::vector<std::uint8_t> bmpBytes(int W, int H, const std::vector<TColor>& Colors)
{
    const int rowSize = (W * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowSize * H), fileSize = 54 + dataSize;
    std::vector<std::uint8_t> b(fileSize, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(W));
    put32(22, static_cast<std::uint32_t>(H));
    b[26] = 1;  // planes
    b[28] = 24; // bits per pixel
    put32(34, dataSize);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TColor c = Colors[static_cast<std::size_t>((H - 1 - y) * W + x)];
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowSize + x * 3);
            b[at] = static_cast<std::uint8_t>(c >> 16); // blue
            b[at + 1] = static_cast<std::uint8_t>(c >> 8);
            b[at + 2] = static_cast<std::uint8_t>(c);
        }
    return b;
}

// A file in the test's temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& Name, const std::vector<std::uint8_t>& Bytes)
        : FPath(std::filesystem::temp_directory_path() / ("kvt_test_" + std::to_string(::getpid()) + "_" + Name))
    {
        std::ofstream out(FPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(FPath); }
    std::string Path() const { return FPath.string(); }

private:
    std::filesystem::path FPath;
};

} // namespace kvt::test
