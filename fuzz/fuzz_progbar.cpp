// libFuzzer target for the progress bar's property writers and its paint.
//
// Input: a sequence of operations on a TProgBar standing on a hidden TForm,
// each a selector byte followed by its arguments (missing bytes read as 0);
// at most maxOperations of them are applied, then the bar paints once more.
// Every write that repaints, and the last paint, must end in a paint or in one
// of the documented errors: the EMathError family when Max equals Min, and
// EOutOfResources for a bar whose bitmap would be too large. Sizes are drawn
// from small ones and from ones past the bitmap limits, never from the large
// but legal ones that would only make the run slow. A paint never changes a
// pixel of the form outside the bar, and the bar painted in bands of a few
// rows leaves the same pixels as the bar painted whole.
#include <QApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Forms.h"
#include "KVT_ProgBar.h"
#include "ProgBarTesting.h"

#include "support/FuzzSupport.h"

namespace {

constexpr int maxOperations = 64;
constexpr int formWidth = 160, formHeight = 90;
constexpr TColor sentinel = static_cast<TColor>(0x123456);

using kvt::fuzz::Require;

// The shared reader, with the bar's own kinds of value.
class Input : public kvt::fuzz::Input {
public:
    using kvt::fuzz::Input::Input;
    // Small whole numbers, any bit pattern, or a value at an edge.
    double Number()
    {
        switch (Byte() % 3) {
        case 0: return static_cast<std::int8_t>(Byte());
        case 1: {
            const std::uint64_t bits = Qword();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        default: {
            static const double edges[] = {std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN(),
                                           1e308,
                                           -1e308,
                                           -0.0,
                                           1e11,
                                           5e-324,
                                           100,
                                           0.5};
            return edges[Byte() % std::size(edges)];
        }
        }
    }
    // A bar size: small (negative included), or one past the bitmap limits.
    int Size()
    {
        const int v = Int16();
        if (v >= -16 && v <= 1024)
            return v;
        static const int tooLarge[] = {TBitmap::MaxDimension + 1, 100000, INT_MAX, 8193};
        return tooLarge[static_cast<unsigned>(v) % std::size(tooLarge)];
    }
    std::string Text()
    {
        std::string s(Byte() % 24, '\0');
        for (char& c : s)
            c = static_cast<char>(Byte());
        return s;
    }
};

// A legal bar of thousands of pixels a side, painted at a device scale of 4
// on every timer step, is correct but slow: the surface goes back to scale 1
// when the bar's device pixels would pass a few million.
// The device pixels one paint of the bar writes, about.
long long devicePixels(TProgBar* Bar)
{
    TCustomForm* form = Bar->ParentForm();
    const long long scale = form == nullptr ? 1 : form->Surface()->Scale();
    // Sides beyond any bitmap's are cut, so the product stays small.
    const long long width = std::clamp(Bar->Width(), 0, 1 << 16), height = std::clamp(Bar->Height(), 0, 1 << 16);
    return width * height * scale * scale;
}

void keepPaintsSmall(TProgBar* Bar)
{
    TCustomForm* form = Bar->ParentForm();
    if (form != nullptr && form->Surface()->Scale() > 1 && devicePixels(Bar) > (1LL << 22))
        form->Surface()->SetScale(1);
}

struct Files {
    std::string Picture, Missing, Directory;
};
Files files;

void writePicture(const std::string& Path)
{
    // A 3 x 2 24-bit bottom-up bitmap, rows padded to four bytes.
    const std::uint8_t bmp[] = {'B', 'M', 78,  0, 0, 0, 0,   0,   0,   0, 54, 0, 0,   0,   40,  0, 0, 0, 3,   0,
                                0,   0,   2,   0, 0, 0, 1,   0,   24,  0, 0,  0, 0,   0,   24,  0, 0, 0, 0,   0,
                                0,   0,   0,   0, 0, 0, 0,   0,   0,   0, 0,  0, 0,   0,   255, 0, 0, 0, 255, 0,
                                0,   0,   255, 0, 0, 0, 255, 255, 255, 0, 0,  0, 128, 128, 128, 0, 0, 0};
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// Operations that end in a paint; the documented errors are the expected ends.
template <typename F>
void guarded(F&& Operation)
{
    try {
        Operation();
    } catch (const EMathError&) {
    } catch (const EOutOfResources&) {
    }
}

void apply(Input& In, TProgBar* Bar, int& HandlerDepth)
{
    switch (In.Byte() % 27) {
    case 0: guarded([&] { Bar->SetValue(In.Number()); }); break;
    case 1: guarded([&] { Bar->SetMin(In.Number()); }); break;
    case 2: guarded([&] { Bar->SetMax(In.Number()); }); break;
    case 3: {
        const int which = In.Byte() % 4, v = In.Byte() % 8 == 0 ? In.Int32() : static_cast<std::int8_t>(In.Byte());
        guarded([&] {
            switch (which) {
            case 0: Bar->SetMarginLeft(v); break;
            case 1: Bar->SetMarginTop(v); break;
            case 2: Bar->SetMarginRight(v); break;
            default: Bar->SetMarginBottom(v); break;
            }
        });
        break;
    }
    case 4: {
        const int left = static_cast<std::int8_t>(In.Byte()) * 2, top = static_cast<std::int8_t>(In.Byte());
        const int w = In.Size(), h = In.Size();
        guarded([&] { Bar->SetBounds(left, top, w, h); });
        keepPaintsSmall(Bar);
        break;
    }
    case 5: guarded([&] { Bar->SetDirection(static_cast<TDirection>(In.Byte() % 4)); }); break;
    case 6: guarded([&] { Bar->SetColorMapMode(static_cast<TColorMapping>(In.Byte() % 3)); }); break;
    case 7: guarded([&] { Bar->SetShowColorGradient(In.Byte() & 1); }); break;
    case 8: guarded([&] { Bar->SetGridDist(In.Byte() % 4 == 0 ? In.Int32() : In.Byte() % 16); }); break;
    case 9: {
        const int which = In.Byte() % 5;
        const TColor c = In.Int32();
        guarded([&] {
            switch (which) {
            case 0: Bar->SetColorMin(c); break;
            case 1: Bar->SetColorMax(c); break;
            case 2: Bar->SetColorBackGnd(c); break;
            case 3: Bar->SetColorMargin(c); break;
            default: Bar->SetColorGrid(c); break;
            }
        });
        break;
    }
    case 10: {
        const int index = In.Byte() % 2 ? In.Int32() : In.Int16();
        Bar->SetColorMap(index, In.Int32()); // never repaints
        break;
    }
    case 11: guarded([&] { Bar->SetFrameStyleInner(static_cast<TFrameStyle>(In.Byte() % 6)); }); break;
    case 12: guarded([&] { Bar->SetFrameStyleOuter(static_cast<TFrameStyle>(In.Byte() % 6)); }); break;
    case 13: guarded([&] { Bar->SetColorScheme(static_cast<TColorScheme>(In.Byte() % 2)); }); break;
    case 14: guarded([&] { Bar->SetTextAngle(In.Byte() % 2 ? In.Int32() : In.Int16()); }); break;
    case 15:
        guarded([&] { Bar->SetTextDecPlaces(In.Byte() % 2 ? In.Int32() : static_cast<std::int8_t>(In.Byte())); });
        break;
    case 16: guarded([&] { Bar->SetTextPosX(In.Int16()); }); break;
    case 17: guarded([&] { Bar->SetTextPosY(In.Int16()); }); break;
    case 18: guarded([&] { Bar->SetTextAlignment(static_cast<TAlignment>(In.Byte() % 3)); }); break;
    case 19: guarded([&] { Bar->SetTextVisible(In.Byte() & 1); }); break;
    case 20: {
        // The bar's font: a change shows at the next paint.
        static const char* const faces[] = {"Times New Roman", "Arial", "MS Sans Serif",
                                            "Courier New",     "",      "NoSuchFace"};
        const int which = In.Byte() % 4;
        const int height = In.Int16() % 400;
        const TFontStyles style = TFontStyles::FromBits(In.Byte() & 0x0F);
        const char* face = faces[In.Byte() % std::size(faces)];
        guarded([&] {
            switch (which) {
            case 0: Bar->Font()->SetHeight(height); break;
            case 1: Bar->Font()->SetStyle(style); break;
            case 2: Bar->Font()->SetName(face); break;
            default: Bar->Font()->SetColor(In.Int32()); break;
            }
        });
        break;
    }
    case 21: {
        const std::string* names[] = {&files.Picture, &files.Missing, &files.Directory};
        const std::string name = In.Byte() % 4 == 0 ? std::string() : *names[In.Byte() % 3];
        guarded([&] { Bar->SetBackGroundImg(name); });
        break;
    }
    case 22: guarded([&] { Bar->SetVisible(In.Byte() & 1); }); break;
    // The busy block over any geometry, at any step of its travel.
    case 24:
        guarded([&] {
            Bar->SetBusy(In.Byte() & 1);
            // Every step paints the whole bar: a large one takes fewer, so an input stays quick.
            const long long budget = std::max(1LL, (1LL << 24) / std::max(devicePixels(Bar), 1LL));
            for (long long steps = std::min<long long>(In.Byte() % 128, budget); steps > 0; --steps)
                win32::SendMessageA(Bar->TimerWindow(), win32::WM_TIMER, TProgBar::BusyTimerId, 0);
        });
        break;
    case 25: guarded([&] { Bar->SetTextFormat(In.Text()); }); break;
    // The form's surface at a device scale (as on a HiDPI screen).
    case 26: {
        const int scale = In.Byte() % 5; // 0 is brought to 1
        if (TCustomForm* form = Bar->ParentForm())
            guarded([&] { form->Surface()->SetScale(scale); });
        keepPaintsSmall(Bar);
        break;
    }
    default: {
        // A handler that changes the text, or writes the bar once (a nested paint).
        switch (In.Byte() % 3) {
        case 0: Bar->SetOnShowValue(nullptr); break;
        case 1: Bar->SetOnShowValue([text = In.Text()](TObject*, std::string& Value) { Value += text; }); break;
        default:
            Bar->SetOnShowValue([Bar, &HandlerDepth, angle = In.Int16()](TObject*, std::string&) {
                if (HandlerDepth > 0)
                    return;
                ++HandlerDepth;
                Bar->SetTextAngle(angle); // errors here leave the outer paint, as they would in a program
                --HandlerDepth;
            });
            break;
        }
        break;
    }
    }
}

// A bar whose bands the run chooses: 0 paints it whole, -1 leaves the
// choice to the bar.
class BandedBar : public TProgBar {
public:
    using TProgBar::TProgBar;
    void Paint() override
    {
        const kvt::ForcedBandRows forced(Rows);
        TProgBar::Paint();
    }
    int Rows = -1;
};

// The form's device pixels, after a paint over the sentinel.
std::vector<std::uint32_t> paintedOverSentinel(TForm* Form, TProgBar* Bar)
{
    TCanvas* surface = Form->Surface()->Canvas();
    surface->Brush()->SetStyle(bsSolid);
    surface->Brush()->SetColor(sentinel);
    surface->FillRect({0, 0, formWidth, formHeight});
    guarded([&] { Bar->Paint(); });
    const TBitmap* bitmap = Form->Surface();
    const std::size_t count = static_cast<std::size_t>(bitmap->Width()) * bitmap->Height() * bitmap->Scale() *
        static_cast<std::size_t>(bitmap->Scale());
    return {bitmap->PixelData(), bitmap->PixelData() + count};
}

// The form's device pixels outside the bar hold the sentinel.
void requireOnlyTheBarPainted(TForm* Form, TProgBar* Bar)
{
    const TBitmap* surface = Form->Surface();
    const int s = surface->Scale(), w = surface->Width() * s, h = surface->Height() * s;
    const long long left = Bar->Left(), top = Bar->Top();
    const long long right = left + std::max(Bar->Width(), 0), bottom = top + std::max(Bar->Height(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x / s >= left && x / s < right && y / s >= top && y / s < bottom)
                continue;
            Require(surface->PixelData()[y * w + x] == ColorToPixel(sentinel));
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Forms make native windows and text goes through Qt, so an application
    // must exist; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvt_fuzz_progbar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    files = {(dir / "picture.bmp").string(), (dir / "missing.bmp").string(), dir.string()};
    writePicture(files.Picture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(formWidth);
    form->SetClientHeight(formHeight);
    auto* bar = new BandedBar(form.get());
    bar->SetName("PBar1");
    guarded([&] { bar->SetParent(form.get()); });

    Input in(data, size);
    int handlerDepth = 0;
    for (int i = 0; i < maxOperations && !in.AtEnd(); ++i)
        apply(in, bar, handlerDepth);

    paintedOverSentinel(form.get(), bar);
    requireOnlyTheBarPainted(form.get(), bar);
    // Whole and in bands of one to eight rows (a tall bar in at most 32
    // bands, which keeps the run quick). A handler that writes the bar has
    // done so by now, so both paints start from the same state.
    bar->Rows = 0;
    const std::vector<std::uint32_t> whole = paintedOverSentinel(form.get(), bar);
    bar->Rows = std::max(1 + static_cast<int>(size % 8), std::max(bar->Height(), 0) / 32);
    Require(paintedOverSentinel(form.get(), bar) == whole);
    return 0;
}
