// Saving bitmaps (BMP and PNG) and grabbing a form's client area: what tools
// use in place of the backend.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "Forms.h"
#include "StdCtrls.h"

namespace {

// Rows top first; the odd width makes every BMP row carry padding.
//   R G B
//   W K Y
constexpr int pictureWidth = 3, pictureHeight = 2;
const TColor picture[pictureHeight][pictureWidth] = {{clRed, clLime, clBlue}, {clWhite, clBlack, clYellow}};

std::unique_ptr<TBitmap> makePicture()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(pictureWidth, pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            bitmap->Canvas()->SetPixels(x, y, picture[y][x]);
    return bitmap;
}

std::string tempPath(const std::string& Name)
{
    return (std::filesystem::temp_directory_path() / ("kvt_save_" + std::to_string(::getpid()) + "_" + Name)).string();
}

TEST(BitmapSave, BmpRoundTripsWithPaddedBottomUpRows)
{
    const std::string path = tempPath("picture.bmp");
    makePicture()->SaveToFile(path);
    // 14 + 40 header bytes, then two rows of 9 pixel bytes padded to 12.
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 2 * 12);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    ASSERT_EQ(loaded.Width(), pictureWidth);
    ASSERT_EQ(loaded.Height(), pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            EXPECT_EQ(loaded.Canvas()->Pixels(x, y), picture[y][x]) << x << "," << y;
    std::filesystem::remove(path);
}

TEST(BitmapSave, PngHoldsTheSamePixels)
{
    const std::string path = tempPath("picture.png");
    makePicture()->SaveToPngFile(path);
    const QImage image(QString::fromStdString(path), "PNG");
    ASSERT_EQ(image.width(), pictureWidth);
    ASSERT_EQ(image.height(), pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const QRgb rgb = image.pixel(x, y);
            EXPECT_EQ(static_cast<TColor>(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16), picture[y][x])
                << x << "," << y;
        }
    std::filesystem::remove(path);
}

TEST(BitmapSave, FailuresNameTheFile)
{
    const std::string unwritable = tempPath("no_such_folder") + "/picture";
    const auto bitmap = makePicture();
    for (const std::string ext : {".bmp", ".png"}) {
        try {
            if (ext == ".bmp")
                bitmap->SaveToFile(unwritable + ext);
            else
                bitmap->SaveToPngFile(unwritable + ext);
            ADD_FAILURE() << ext << " saved into a missing folder";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot create file \"" + unwritable + ext + "\". No such file or directory");
        }
    }
    TBitmap empty;
    EXPECT_THROW(empty.SaveToPngFile(tempPath("empty.png")), EInvalidGraphic);
    EXPECT_FALSE(std::filesystem::exists(tempPath("empty.png")));
}

TEST(FormImage, IsTheSurfaceWithWindowedControlsOnTop)
{
    TForm form(nullptr);
    form.SetClientWidth(60);
    form.SetClientHeight(40);
    form.SetColor(clLime);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    box->SetBounds(30, 0, 30, 20);
    form.Show();
    Application->ProcessMessages();

    const auto image = form.GetFormImage();
    ASSERT_EQ(image->Width(), 60);
    ASSERT_EQ(image->Height(), 40);
    // Left of the box and below it the form's own colour shows.
    for (const auto& [x, y] : {std::pair{0, 0}, {29, 19}, {59, 39}, {10, 30}})
        EXPECT_EQ(image->Canvas()->Pixels(x, y), clLime) << x << "," << y;
    // The surface under the box is lime too, but the grab shows the box's widget.
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 60; ++x)
            differing += image->Canvas()->Pixels(x, y) != form.Surface()->Canvas()->Pixels(x, y);
    EXPECT_GT(differing, 0);
}

} // namespace
