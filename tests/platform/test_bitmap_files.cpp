// Windows bitmap files of every depth and compression load; cut files do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <Graphics.h>

namespace {

TEST(BitmapFiles, EveryDepthAndCompressionLoads)
{
    const std::filesystem::path folder = std::filesystem::path(KVT_SOURCE_DIR) / "fuzz" / "corpus" / "bitmap";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        TBitmap bitmap;
        if (name.rfind("truncated", 0) == 0) {
            EXPECT_THROW(bitmap.LoadFromFile(entry.path().string()), EInvalidGraphic) << name;
            continue;
        }
        EXPECT_NO_THROW(bitmap.LoadFromFile(entry.path().string())) << name;
        EXPECT_GT(bitmap.Width(), 0) << name;
        ++loaded;
    }
    EXPECT_GE(loaded, 10);
}

} // namespace
