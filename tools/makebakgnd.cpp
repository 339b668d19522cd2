// makebakgnd OUT.bmp — writes the demo's background picture: 256 × 256 pixels,
// 24 bits, a dusk sky over rolling hills, computed so the repository carries
// its recipe and not only its bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Channels run from 0 to 255 but stay doubles, so the blends stack without rounding until main
// writes the bytes.
struct Rgb {
    double r, g, b;
};

// Linear in each channel: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep it
// within 0 to 1.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb pixelAt(int x, int y)
{
    const double u = x / 255.0, v = y / 255.0;
    // The exponent holds the blue longer: halfway down, 0.5^1.6 is about 0.33, a third of the way
    // to orange.
    Rgb sky = mix({40, 60, 140}, {250, 170, 110}, std::pow(v, 1.6));
    // A low sun with a soft halo.
    const double dx = u - 0.68, dy = v - 0.62, d = std::sqrt(dx * dx + dy * dy);
    sky = mix(sky, {255, 235, 180}, std::exp(-d * d * 60) * 0.9);
    // Two ranges of hills, the nearer one darker.
    const double far = 0.70 + 0.05 * std::sin(u * 9.0 + 1.0) + 0.03 * std::sin(u * 23.0);
    // The sines keep this between 0.72 and 0.88, so the division by 1 - nearHill below never meets
    // zero.
    const double nearHill = 0.80 + 0.06 * std::sin(u * 5.0 + 2.5) + 0.02 * std::sin(u * 31.0 + 0.7);
    if (v > nearHill)
        return mix({40, 70, 40}, {15, 35, 20}, (v - nearHill) / (1 - nearHill));
    // Reached only when v <= nearHill, so far < v <= nearHill and the quotient stays between 0 and
    // 1.
    if (v > far)
        return mix({80, 90, 110}, {60, 80, 70}, (v - far) / (nearHill - far + 1e-9));
    return sky;
}

// Writes v low byte first, as BMP headers need: 256 becomes 0, 1, 0, 0. The caller guarantees four
// bytes from at.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makebakgnd OUT.bmp\n");
        return 2;
    }
    // BMP rows are padded to multiples of 4 bytes; 768 already is one, but another size may need
    // padding.
    constexpr int size = 256, rowBytes = size * 3;
    std::vector<std::uint8_t> file(54 + rowBytes * size, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, 54);
    put32(file, 14, 40);
    put32(file, 18, size);
    put32(file, 22, size);
    file[26] = 1;
    file[28] = 24;
    put32(file, 34, rowBytes * size);
    for (int row = 0; row < size; ++row) { // bottom-up rows
        const int y = size - 1 - row;
        for (int x = 0; x < size; ++x) {
            const Rgb c = pixelAt(x, y);
            std::uint8_t* p = &file[54 + static_cast<std::size_t>(row) * rowBytes + x * 3];
            // BMP stores each pixel as blue, green, red.
            p[0] = static_cast<std::uint8_t>(std::lround(std::fmin(255, c.b)));
            p[1] = static_cast<std::uint8_t>(std::lround(std::fmin(255, c.g)));
            p[2] = static_cast<std::uint8_t>(std::lround(std::fmin(255, c.r)));
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open makes the write fail too, so one test covers both.
    return out ? 0 : 1;
}
