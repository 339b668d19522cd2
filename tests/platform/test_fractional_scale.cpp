// Bitmaps at a fractional device scale (a light host's item at 1.25, 1.5,
// 1.75): each edge falls on device edge round(x * scale), so one-pixel rules
// are whole device pixels, rectangles that meet leave no gap and no overlap,
// and a whole scale gives exactly what it always did.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <Graphics.h>
#include <SysUtils.h>

using namespace std::string_literals;

namespace {

const std::map<TColor, char> legend{{clFuchsia, '.'}, {clBlack, 'K'}, {clLime, 'G'}, {clRed, 'R'}, {clBlue, 'B'}};

long long deviceWidth(const TBitmap& B) { return DeviceEdge(B.Width(), B.ScaleEighths()); }
long long deviceHeight(const TBitmap& B) { return DeviceEdge(B.Height(), B.ScaleEighths()); }

// Every device pixel of Bitmap, a legend character each.
std::string deviceMap(const TBitmap& Bitmap)
{
    const long long w = deviceWidth(Bitmap), h = deviceHeight(Bitmap);
    std::string out = "\n";
    for (long long y = 0; y < h; ++y) {
        for (long long x = 0; x < w; ++x) {
            auto it = legend.find(PixelToColor(Bitmap.PixelData()[y * w + x]));
            out += it == legend.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

std::string rows(std::initializer_list<const char*> Rows)
{
    std::string out = "\n";
    for (const char* r : Rows)
        out += r + "\n"s;
    return out;
}

// Each logical pixel of Logical (rows of legend characters) spread over the
// device pixels between its rounded edges at Eighths.
std::string spread(const std::vector<std::string>& Logical, int Eighths)
{
    std::string out = "\n";
    for (std::size_t y = 0; y < Logical.size(); ++y) {
        std::string row;
        for (std::size_t x = 0; x < Logical[y].size(); ++x)
            row.append(static_cast<std::size_t>(DeviceEdge(static_cast<long long>(x) + 1, Eighths) -
                                                DeviceEdge(static_cast<long long>(x), Eighths)),
                       Logical[y][x]);
        const long long repeat =
            DeviceEdge(static_cast<long long>(y) + 1, Eighths) - DeviceEdge(static_cast<long long>(y), Eighths);
        for (long long i = 0; i < repeat; ++i)
            out += row + "\n";
    }
    return out;
}

// A Width x Height bitmap at Eighths, filled with the sentinel.
void prepare(TBitmap& Bitmap, int Eighths, int Width, int Height)
{
    Bitmap.SetScaleEighths(Eighths);
    Bitmap.SetSize(Width, Height);
    TCanvas* c = Bitmap.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, Width, Height});
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clLime);
}

} // namespace

TEST(FractionalScale, EdgesRoundToDevicePixels)
{
    // Halves round up; a whole scale multiplies exactly, wherever the edge is.
    const struct {
        long long X;
        int Eighths;
        long long Device;
    } cases[] = {{0, 12, 0},
                 {1, 12, 2},
                 {2, 12, 3},
                 {3, 12, 5},
                 {1, 10, 1},
                 {2, 10, 3},
                 {3, 10, 4},
                 {1, 14, 2},
                 {2, 14, 4},
                 {3, 14, 5},
                 {-1, 12, -1},
                 {-3, 12, -4},
                 {7, 16, 14},
                 {-7, 24, -21},
                 {1LL << 40, 32, 1LL << 42},
                 {-(1LL << 40), 8, -(1LL << 40)}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceEdge(c.X, c.Eighths), c.Device) << c.X << " at " << c.Eighths;
}

TEST(FractionalScale, RulesAreWholeDevicePixelsAndFillsTile)
{
    // At 1.5 the logical columns 0..3 take 2, 1, 2, 1 device columns.
    TBitmap b;
    prepare(b, 12, 4, 3);
    ASSERT_EQ(deviceWidth(b), 6);
    ASSERT_EQ(deviceHeight(b), 5);
    b.Canvas()->Rectangle(0, 0, 4, 3);
    EXPECT_EQ(deviceMap(b), rows({"KKKKKK", "KKKKKK", "KKGGGK", "KKKKKK", "KKKKKK"}));

    // Neighbouring fills of every width meet without a gap or an overlap, at
    // each fractional scale: the device map is the logical one spread out.
    for (int eighths : {10, 12, 14}) {
        TBitmap t;
        prepare(t, eighths, 9, 2);
        const TColor colors[] = {clRed, clBlue, clLime};
        std::string logical;
        for (int x = 0, w = 1, i = 0; x < 9; x += w, ++w, ++i) {
            t.Canvas()->Brush()->SetColor(colors[i % 3]);
            t.Canvas()->FillRect({x, 0, std::min(x + w, 9), 2});
            logical.append(static_cast<std::size_t>(std::min(w, 9 - x)), "RBG"[i % 3]);
        }
        EXPECT_EQ(deviceMap(t), spread({logical, logical}, eighths)) << "at " << eighths;
    }
}

TEST(FractionalScale, LinesAndLineRunsAreSpreadLogicalPixels)
{
    for (int eighths : {10, 12, 14}) {
        TBitmap b;
        prepare(b, eighths, 7, 5);
        TCanvas* c = b.Canvas();
        c->MoveTo(0, 0);
        c->LineTo(7, 0); // row 0
        c->MoveTo(6, 4);
        c->LineTo(6, 0); // column 6, rows 4..1
        const TColor colors[] = {clRed, clBlue, clRed};
        c->VerticalLines(1, 1, 3, colors, 3);   // columns 1..3, rows 1..2
        c->HorizontalLines(3, 0, 4, colors, 2); // rows 3..4, columns 0..3
        c->Pen()->SetColor(clLime);
        c->SpacedVerticalLines(4, 1, 2, 1, 3);   // columns 4 and 5, rows 1..2
        c->SpacedHorizontalLines(3, 1, 1, 4, 6); // row 3, columns 4..5
        c->SetPixels(5, 4, clBlue);
        EXPECT_EQ(deviceMap(b),
                  spread({"KKKKKKK", //
                          ".RBRGGK", //
                          ".RBRGGK", //
                          "RRRRGGK", //
                          "BBBB.BK"},
                         eighths))
            << "at " << eighths;
        EXPECT_EQ(c->Pixels(5, 4), clBlue);
        EXPECT_EQ(c->Pixels(2, 1), clBlue);
    }
}

TEST(FractionalScale, PicturesAreCopiedOneForOneAndStretchedAtDeviceResolution)
{
    // A bitmap of the same scale is copied device pixel for device pixel.
    TBitmap source, target;
    prepare(source, 12, 3, 2);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect({1, 0, 2, 2});
    prepare(target, 12, 6, 2);
    target.Canvas()->Draw(2, 0, &source);
    EXPECT_EQ(deviceMap(target), spread({"...R..", "...R.."}, 12));

    // A 2 x 1 picture stretched over 4 x 1 pixels: at 1.5 each half takes 3
    // of the 6 device columns, though no logical edge lies between them.
    TBitmap picture;
    prepare(picture, 8, 2, 1);
    picture.Canvas()->SetPixels(0, 0, clRed);
    picture.Canvas()->SetPixels(1, 0, clBlue);
    TBitmap stretched;
    prepare(stretched, 12, 4, 1);
    stretched.Canvas()->StretchDraw({0, 0, 4, 1}, &picture);
    EXPECT_EQ(deviceMap(stretched), rows({"RRRBBB", "RRRBBB"}));
    // Mirrored, and the part within an area only.
    prepare(stretched, 12, 4, 1);
    stretched.Canvas()->StretchDraw({4, 0, 0, 1}, &picture, {0, 0, 1, 1});
    EXPECT_EQ(deviceMap(stretched), rows({"BB....", "BB...."}));
}

TEST(FractionalScale, ScaleChangesKeepThePictureAndCountDevicePixels)
{
    TBitmap b;
    prepare(b, 8, 4, 1);
    b.Canvas()->SetPixels(1, 0, clRed);
    b.Canvas()->SetPixels(3, 0, clBlue);
    b.SetScaleEighths(12);
    EXPECT_EQ(b.Scale(), 1); // the whole part
    EXPECT_EQ(deviceMap(b), spread({".R.B"}, 12));
    b.SetScale(2);
    EXPECT_EQ(b.ScaleEighths(), 16);
    EXPECT_EQ(deviceMap(b), spread({".R.B"}, 16));
    b.SetScaleEighths(1000);
    EXPECT_EQ(b.ScaleEighths(), TBitmap::MaxScale * 8);
    b.SetScaleEighths(-5);
    EXPECT_EQ(b.ScaleEighths(), 8);

    // At 1.5 a side may reach 43690 pixels: 65535 device pixels, no more.
    TBitmap big;
    big.SetScaleEighths(12);
    big.SetSize(43690, 1);
    EXPECT_EQ(deviceWidth(big), 65535);
    try {
        big.SetSize(43691, 1);
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Bitmap width of 43691 pixels at device scale 1.5 is too large (at most 43690)");
    }
    EXPECT_EQ(big.Width(), 43690);
}
