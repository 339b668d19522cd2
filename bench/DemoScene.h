#pragma once
// The demo window, with a computed background picture, whose five progress
// bars the benchmarks and the memory check paint. Needs the application object.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <Forms.h>
#include <KVT_Pack.h>
#include <KVT_ProgBar.h>

#include "mainfrm.h"

namespace kvt::bench {

inline constexpr int pictureSize = 256;

// A 256 x 256 24-bit bottom-up Windows bitmap of smooth colour ramps.
inline void writePictureFile(const std::filesystem::path& Path)
{
    constexpr int rowBytes = pictureSize * 3; // already a multiple of 4
    std::vector<std::uint8_t> file(54 + rowBytes * pictureSize, 0);
    auto put32 = [&](std::size_t At, std::uint32_t V) {
        for (int i = 0; i < 4; ++i)
            file[At + i] = static_cast<std::uint8_t>(V >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, pictureSize);
    put32(22, pictureSize);
    file[26] = 1;
    file[28] = 24;
    put32(34, rowBytes * pictureSize);
    for (int row = 0; row < pictureSize; ++row)
        for (int x = 0; x < pictureSize; ++x) {
            std::uint8_t* p = &file[54 + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x) * 3];
            p[0] = static_cast<std::uint8_t>(row);           // blue
            p[1] = static_cast<std::uint8_t>((x + row) / 2); // green
            p[2] = static_cast<std::uint8_t>(255 - x);       // red
        }
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Path.string());
}

// The five bars, as the demo shows them before any user action. The form is
// never shown: paints land in its surface, which is what the demo copies
// to the screen.
class DemoScene {
public:
    DemoScene() : FDir(std::filesystem::temp_directory_path() / ("kvt_bench_" + std::to_string(::getpid())))
    {
        // The demo window itself, made from a folder holding its picture.
        RegisterKvtPack();
        RegisterMainForm();
        std::filesystem::create_directories(FDir);
        writePictureFile(PicturePath());
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(FDir);
        TForm1* form = nullptr;
        Application->CreateForm(form);
        FForm.reset(form);
        std::filesystem::current_path(previous);
        FBars = {form->PBar1, form->PBar2, form->PBar3, form->PBar4, form->PBar5};
        if (FBars[0]->BackGroundImg().empty())
            throw std::runtime_error("PBar1's picture did not load");
    }
    ~DemoScene()
    {
        FForm.reset();
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    TForm* Form() const { return FForm.get(); }
    // PBar1..PBar5 at index 0..4.
    TProgBar* Bar(int Index) const { return FBars[static_cast<std::size_t>(Index)]; }
    std::filesystem::path PicturePath() const { return FDir / "bakgnd.bmp"; }

private:
    std::filesystem::path FDir;
    std::unique_ptr<TForm1> FForm;
    std::array<TProgBar*, 5> FBars{};
};

} // namespace kvt::bench
