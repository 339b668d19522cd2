#pragma once
// The demo's five progress bars with the values of the demo's stored layout,
// on a plain form, with a computed background picture, for the benchmarks and
// the memory check. Needs the application object.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <FormReader.h>
#include <Forms.h>
#include <KVT_Pack.h>
#include <KVT_ProgBar.h>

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

// The demo window's own values and its five bars as its stored layout gives
// them, on a plain form: the event binding (PBar1's OnShowValue) is set in
// code, and the picture's name stands in for "bakgnd.bmp".
inline constexpr std::string_view demoBarsDefinition = R"dfm(object BenchForm: TForm
  BorderStyle = bsDialog
  Caption = 'KVT Progress Bar Demo'
  ClientHeight = 651
  ClientWidth = 532
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 120
  TextHeight = 16
  object PBar1: TProgBar
    Left = 56
    Top = 64
    Width = 433
    Height = 289
    BackGroundImg = '@PICTURE@'
    ColorBackGnd = clMaroon
    ColorMapMode = cgmStretch
    ColorGrid = clNavy
    ColorMargin = clSilver
    ColorScheme = csBWG
    ColorMin = clLime
    ColorMax = clYellow
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -30
    Font.Name = 'Times New Roman'
    Font.Pitch = fpFixed
    Font.Style = [fsBold, fsItalic]
    FrameStyleOuter = fsRaised
    FrameStyleInner = fsLowered
    GridDist = 0
    MarginBottom = 14
    MarginLeft = 24
    MarginRight = 8
    MarginTop = 38
    Max = 100.000000000000000000
    ParentFont = False
    Direction = dirRightward
    ShowColorGradient = True
    TextAlignment = taCenter
    TextAngle = 45
    TextDecPlaces = 0
    TextPosX = 216
    TextPosY = 160
    TextVisible = True
    Value = 70.000000000000000000
  end
  object PBar2: TProgBar
    Left = 496
    Top = 64
    Width = 25
    Height = 289
    ColorBackGnd = clSilver
    ColorMapMode = cgmStretch
    ColorGrid = clBtnFace
    ColorMargin = clSilver
    ColorScheme = csBWG
    ColorMin = clBlue
    ColorMax = clRed
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    FrameStyleOuter = fsRaised
    FrameStyleInner = fsNone
    GridDist = 10
    MarginBottom = 4
    MarginLeft = 4
    MarginRight = 4
    MarginTop = 80
    Max = 500.000000000000000000
    ParentFont = False
    Direction = dirUpward
    ShowColorGradient = False
    TextAlignment = taRightJustify
    TextAngle = 90
    TextDecPlaces = 0
    TextPosX = 12
    TextPosY = 6
    TextVisible = True
    Value = 350.000000000000000000
  end
  object PBar3: TProgBar
    Left = 8
    Top = 64
    Width = 41
    Height = 289
    ColorBackGnd = clSilver
    ColorMapMode = cgmStretch
    ColorGrid = clBlack
    ColorMargin = clSilver
    ColorScheme = csBWG
    ColorMin = clBlue
    ColorMax = clRed
    FrameStyleOuter = fsRaised
    FrameStyleInner = fsLowered
    GridDist = 0
    MarginBottom = 4
    MarginLeft = 29
    MarginRight = 4
    MarginTop = 20
    Max = 500.000000000000000000
    Direction = dirUpward
    ShowColorGradient = True
    TextAlignment = taCenter
    TextAngle = 0
    TextDecPlaces = 1
    TextPosX = 20
    TextPosY = 10
    TextVisible = True
    Value = 350.000000000000000000
  end
  object PBar4: TProgBar
    Left = 8
    Top = 8
    Width = 257
    Height = 44
    ColorBackGnd = clSilver
    ColorMapMode = cgmStretch
    ColorGrid = clBlack
    ColorMargin = clSilver
    ColorScheme = csBWG
    ColorMin = clBlue
    ColorMax = clRed
    FrameStyleOuter = fsNone
    FrameStyleInner = fsNone
    GridDist = 0
    MarginBottom = 4
    MarginLeft = 4
    MarginRight = 0
    MarginTop = 4
    Max = 500.000000000000000000
    Direction = dirRightward
    ShowColorGradient = True
    TextAlignment = taCenter
    TextAngle = 0
    TextDecPlaces = 0
    TextPosX = 10
    TextPosY = 10
    TextVisible = False
    Value = 350.000000000000000000
  end
  object PBar5: TProgBar
    Left = 264
    Top = 8
    Width = 257
    Height = 44
    ColorBackGnd = clSilver
    ColorMapMode = cgmStretch
    ColorGrid = clBlack
    ColorMargin = clSilver
    ColorScheme = csBWG
    ColorMin = clBlue
    ColorMax = clLime
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    FrameStyleOuter = fsNone
    FrameStyleInner = fsNone
    GridDist = 0
    MarginBottom = 4
    MarginLeft = 0
    MarginRight = 4
    MarginTop = 4
    Max = 500.000000000000000000
    ParentFont = False
    Direction = dirRightward
    ShowColorGradient = True
    TextAlignment = taCenter
    TextAngle = 0
    TextDecPlaces = 0
    TextPosX = 10
    TextPosY = 10
    TextVisible = False
    Value = 350.000000000000000000
  end
end
)dfm";

inline std::string definitionWithPicture(const std::string& Picture)
{
    std::string text(demoBarsDefinition);
    const std::string placeholder = "@PICTURE@";
    text.replace(text.find(placeholder), placeholder.size(), Picture);
    return text;
}

// The five bars, as the demo shows them before any user action. The form is
// never shown: paints land in its surface, which is what the demo copies
// to the screen.
class DemoScene {
public:
    DemoScene()
        : FDir(std::filesystem::temp_directory_path() / ("kvt_bench_" + std::to_string(::getpid())))
    {
        RegisterKvtPack();
        std::filesystem::create_directories(FDir);
        writePictureFile(PicturePath());
        const std::string text = definitionWithPicture(PicturePath().string());
        FForm.reset(dynamic_cast<TForm*>(CreateComponentFromText(text, nullptr)));
        if (!FForm)
            throw std::runtime_error("the bench definition made no form");
        for (int i = 0; i < 5; ++i) {
            FBars[i] = dynamic_cast<TProgBar*>(FForm->FindComponent("PBar" + std::to_string(i + 1)));
            if (FBars[i] == nullptr)
                throw std::runtime_error("no PBar" + std::to_string(i + 1));
        }
        // The demo's PBar1ShowValue.
        FBars[0]->SetOnShowValue([](TObject*, std::string& ValueText) { ValueText += " %"; });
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
    std::unique_ptr<TForm> FForm;
    std::array<TProgBar*, 5> FBars{};
};

} // namespace kvt::bench
