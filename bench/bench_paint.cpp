// Paint costs of the demo's progress bars, its colour selector and (where it
// is built) the demo window, each set against two references
// measured in the same run: the floor, one memset and one memcpy of a 32-bit
// bitmap of the same size (what any off-screen paint and copy must at least
// do), and the peer, a Fusion-styled QProgressBar of the same size rendered
// into a QImage. A table of medians and ratios closes the run.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_paint [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <KVT_Colsel.h>
#include <KvtProgBarWidget.h>

#include "DemoScene.h"
#include "mainfrm.h"

namespace {

using kvt::bench::DemoScene;

// ---------------------------------------------------------------- references

// One memset and one memcpy of Pixels 32-bit pixels: clearing an off-screen
// bitmap and copying it to its surface.
class Floor {
public:
    explicit Floor(long long Pixels)
        : FOffscreen(static_cast<std::size_t>(Pixels)), FSurface(static_cast<std::size_t>(Pixels))
    {
    }
    void Step()
    {
        benchmark::DoNotOptimize(FOffscreen.data());
        std::memset(FOffscreen.data(), 0xFF, FOffscreen.size() * 4);
        std::memcpy(FSurface.data(), FOffscreen.data(), FSurface.size() * 4);
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::uint32_t> FOffscreen, FSurface;
};

QStyle* fusionStyle()
{
    static QStyle* const style = [] {
        QStyle* s = QStyleFactory::create("Fusion");
        s->setParent(qApp); // goes with the application object
        return s;
    }();
    return style;
}

// A QProgressBar of the bar's size and orientation showing its text; every
// step changes the value, so the render cannot be a cached one.
class PeerBar {
public:
    explicit PeerBar(const TProgBar* Bar)
        : FImage(Bar->Width(), Bar->Height(), QImage::Format_ARGB32_Premultiplied),
          FLow(static_cast<int>(Bar->Value())), FRange(static_cast<int>(Bar->Max() - Bar->Min()))
    {
        FBar.setStyle(fusionStyle());
        const bool vertical = Bar->Direction() == dirUpward || Bar->Direction() == dirDownward;
        FBar.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        FBar.setRange(0, FRange);
        FBar.setTextVisible(true);
        FBar.resize(Bar->Width(), Bar->Height());
        FBar.setValue(FLow);
    }
    void Step()
    {
        // A new value and text at every step, cycling through the range.
        FBar.setValue(FBar.value() >= FRange ? 0 : FBar.value() + 1);
        FBar.render(&FImage);
        benchmark::DoNotOptimize(FImage.constBits());
    }

private:
    QProgressBar FBar;
    QImage FImage;
    int FLow, FRange;
};

long long area(const TProgBar* Bar) { return static_cast<long long>(Bar->Width()) * Bar->Height(); }

std::string sizeText(long long W, long long H) { return std::to_string(W) + "x" + std::to_string(H); }

// ---------------------------------------------------------------- cases

// One row of the closing table: its own benchmark and the references, by name.
struct Case {
    std::string Name;
    std::string Size;
    std::string Floor;   // benchmark name of its floor
    std::string Peer;    // benchmark name of its peer, empty when there is none
    std::string Compare; // another case's benchmark this one is held against
    int Items = 1;       // times shown per item: a case of many bars shows them per bar
};
std::vector<Case> cases;

std::unique_ptr<DemoScene> scene;

void addBenchmark(const std::string& Name, std::function<void(benchmark::State&)> Body)
{
    benchmark::RegisterBenchmark(Name.c_str(), [Body](benchmark::State& State) {
        Body(State);
    })->Unit(benchmark::kMicrosecond);
}

void addFloor(const std::string& Name, long long Pixels)
{
    addBenchmark(Name, [Pixels](benchmark::State& State) {
        Floor floor(Pixels);
        for (auto _ : State)
            floor.Step();
    });
}

// Paints PBar1 over and over, with Setup applied before and Restore after.
void addPBar1Variant(const std::string& Name, std::function<void(TProgBar*)> Setup,
                     std::function<void(TProgBar*)> Restore)
{
    addBenchmark(Name, [Setup, Restore](benchmark::State& State) {
        TProgBar* bar = scene->Bar(0);
        Setup(bar);
        for (auto _ : State)
            bar->Paint();
        Restore(bar);
    });
}

void registerBarCases()
{
    for (int i = 0; i < 5; ++i) {
        const TProgBar* bar = scene->Bar(i);
        const std::string name = bar->Name() + (i == 0 ? " full Paint" : " Paint");
        addBenchmark(name + "/ours", [i](benchmark::State& State) {
            TProgBar* b = scene->Bar(i);
            for (auto _ : State)
                b->Paint();
        });
        addFloor(name + "/floor", area(bar));
        addBenchmark(name + "/peer", [i](benchmark::State& State) {
            PeerBar peer(scene->Bar(i));
            for (auto _ : State)
                peer.Step();
        });
        cases.push_back({name, sizeText(bar->Width(), bar->Height()), name + "/floor", name + "/peer", ""});
    }
}

void registerScrollChange()
{
    const std::string name = "ScrollBar1 change (5 bars)";
    long long pixels = 0;
    for (int i = 0; i < 5; ++i)
        pixels += area(scene->Bar(i));
    // What the demo's ScrollBar1Change does, the position alternating.
    addBenchmark(name + "/ours", [](benchmark::State& State) {
        int position = 350;
        for (auto _ : State) {
            position = position == 350 ? 351 : 350;
            scene->Bar(0)->SetValue(position / 5.0);
            for (int i = 1; i < 5; ++i)
                scene->Bar(i)->SetValue(position);
        }
        for (int i = 1; i < 5; ++i)
            scene->Bar(i)->SetValue(350);
        scene->Bar(0)->SetValue(70);
    });
    addFloor(name + "/floor", pixels);
    addBenchmark(name + "/peer", [](benchmark::State& State) {
        std::vector<std::unique_ptr<PeerBar>> peers;
        for (int i = 0; i < 5; ++i)
            peers.push_back(std::make_unique<PeerBar>(scene->Bar(i)));
        for (auto _ : State)
            for (auto& peer : peers)
                peer->Step();
    });
    cases.push_back({name, "sum " + std::to_string(pixels) + " px", name + "/floor", name + "/peer", ""});
}

void registerPBar1Variants()
{
    const TProgBar* bar = scene->Bar(0);
    const std::string size = sizeText(bar->Width(), bar->Height());
    const std::string floor = "PBar1 full Paint/floor", peer = "PBar1 full Paint/peer";

    addPBar1Variant(
        "Solid bar (PBar1, no gradient)/ours", [](TProgBar* B) { B->SetShowColorGradient(false); },
        [](TProgBar* B) { B->SetShowColorGradient(true); });
    cases.push_back({"Solid bar (PBar1, no gradient)", size, floor, peer, ""});

    // The full and the long bar show the same text, so that only the bar's
    // length tells them apart (a twelve-digit value takes longer to draw).
    const auto sameText = [](TProgBar* B) { B->SetOnShowValue([](TObject*, std::string& T) { T = "100 %"; }); };
    const auto demoText = [](TProgBar* B) { B->SetOnShowValue([](TObject*, std::string& T) { T += " %"; }); };
    addPBar1Variant(
        "Full bar (PBar1, Value = Max)/ours", [sameText](TProgBar* B) { sameText(B), B->SetValue(B->Max()); },
        [demoText](TProgBar* B) { demoText(B), B->SetValue(70); });
    cases.push_back({"Full bar (PBar1, Value = Max)", size, floor, peer, ""});

    addPBar1Variant(
        "Long bar (PBar1, Value = 1e9 x range)/ours",
        [sameText](TProgBar* B) { sameText(B), B->SetValue(B->Min() + 1e9 * (B->Max() - B->Min())); },
        [demoText](TProgBar* B) { demoText(B), B->SetValue(70); });
    cases.push_back({"Long bar (PBar1, Value = 1e9 x range)", size, floor, peer, "Full bar (PBar1, Value = Max)/ours"});
}

// ---------------------------------------------------------------- sweeps

// Values that change at every paint, cycling through more texts than any
// text cache of the backend holds, so that no case is helped by a text it
// drew a moment ago.
constexpr int pbar1Sweep = 101; // 0..100: "0 %" .. "100 %"

void registerSweepCases()
{
    const TProgBar* bar = scene->Bar(0);
    const std::string size = sizeText(bar->Width(), bar->Height());
    addBenchmark("PBar1 new value/ours", [](benchmark::State& State) {
        TProgBar* b = scene->Bar(0);
        int value = 70;
        for (auto _ : State) {
            value = (value + 1) % pbar1Sweep;
            b->SetValue(value);
        }
        b->SetValue(70);
    });
    cases.push_back({"PBar1 new value", size, "PBar1 full Paint/floor", "PBar1 full Paint/peer", ""});

    // The same with the demo window shown: Qt's copy of the bar to the
    // window's backing store counts too.
    addBenchmark("PBar1 new value, window shown/ours", [](benchmark::State& State) {
        TProgBar* b = scene->Bar(0);
        scene->Form()->Show();
        QApplication::processEvents();
        int value = 70;
        for (auto _ : State) {
            value = (value + 1) % pbar1Sweep;
            b->SetValue(value);
            QApplication::processEvents();
        }
        scene->Form()->Hide();
        QApplication::processEvents();
        b->SetValue(70);
    });
    cases.push_back({"PBar1 new value, window shown", size, "PBar1 full Paint/floor", "", "PBar1 new value/ours"});

    // The demo's ScrollBar1Change over positions 0..500 in steps of 7: 501
    // positions before one comes back, and PBar1's rounded fifth differs
    // from one step to the next.
    const std::string name = "ScrollBar1 sweep (5 bars)";
    long long pixels = 0;
    for (int i = 0; i < 5; ++i)
        pixels += area(scene->Bar(i));
    addBenchmark(name + "/ours", [](benchmark::State& State) {
        int position = 350;
        for (auto _ : State) {
            position = (position + 7) % 501;
            scene->Bar(0)->SetValue(position / 5.0);
            for (int i = 1; i < 5; ++i)
                scene->Bar(i)->SetValue(position);
        }
        for (int i = 1; i < 5; ++i)
            scene->Bar(i)->SetValue(350);
        scene->Bar(0)->SetValue(70);
    });
    cases.push_back({name, "sum " + std::to_string(pixels) + " px", "ScrollBar1 change (5 bars)/floor",
                     "ScrollBar1 change (5 bars)/peer", "ScrollBar1 change (5 bars)/ours"});

    // The same paint with a value text of 1 and of 16 characters, new at each
    // paint: one of the 94 printable characters; sixteen digits (a number
    // text); sixteen letters.
    const auto textCase = [](const std::string& Name, int Length) {
        addBenchmark(Name + "/ours", [Length](benchmark::State& State) {
            TProgBar* b = scene->Bar(0);
            unsigned long long n = 0;
            b->SetOnShowValue([&n, Length](TObject*, std::string& T) {
                ++n;
                if (Length == 1) {
                    T.assign(1, static_cast<char>('!' + n % 94)); // every printable character
                } else if (Length < 0) {
                    T.assign(static_cast<std::size_t>(-Length), 'a'); // letters, shaped as a whole
                    for (unsigned long long v = n * 7919, i = 0; v != 0 && i < T.size(); v /= 26, ++i)
                        T[i] = static_cast<char>('a' + v % 26);
                } else {
                    char digits[32];
                    std::snprintf(digits, sizeof digits, "%016llu", n * 7919);
                    T = digits;
                }
            });
            for (auto _ : State)
                b->Paint();
            b->SetOnShowValue([](TObject*, std::string& T) { T += " %"; });
        });
    };
    textCase("PBar1 1-char text", 1);
    cases.push_back({"PBar1 1-char text", size, "PBar1 full Paint/floor", "", ""});
    textCase("PBar1 16-char text", 16);
    cases.push_back({"PBar1 16-char text", size, "PBar1 full Paint/floor", "", "PBar1 1-char text/ours"});
    textCase("PBar1 16-letter text", -16);
    cases.push_back({"PBar1 16-letter text", size, "PBar1 full Paint/floor", "", "PBar1 1-char text/ours"});
}

// PBar1's settings on bars of other sizes, each alone on a form of its size,
// its value swept as above; the text stays at the bar's centre.
struct SizedBar {
    std::unique_ptr<TForm> Form;
    TProgBar* Bar = nullptr;
};
std::vector<SizedBar> sizedBars; // released in main, before the application object

constexpr std::pair<int, int> sweepSizes[] = {{50, 50},     {120, 80},    {433, 289},  {800, 534},
                                              {1600, 1067}, {2400, 1600}, {4000, 3000}};

TProgBar* makeSizedBar(int W, int H)
{
    const TProgBar* model = scene->Bar(0);
    SizedBar s;
    s.Form = std::make_unique<TForm>(nullptr);
    s.Form->SetClientWidth(W);
    s.Form->SetClientHeight(H);
    auto* b = new TProgBar(s.Form.get());
    b->SetParent(s.Form.get());
    b->SetBounds(0, 0, W, H);
    b->SetBackGroundImg(scene->PicturePath().string());
    b->SetColorBackGnd(model->ColorBackGnd());
    b->SetColorMapMode(model->ColorMapMode());
    b->SetColorGrid(model->ColorGrid());
    b->SetColorMargin(model->ColorMargin());
    b->SetColorScheme(model->ColorScheme());
    b->SetColorMin(model->ColorMin());
    b->SetColorMax(model->ColorMax());
    b->SetParentFont(false);
    b->SetFont(model->Font());
    b->SetFrameStyleOuter(model->FrameStyleOuter());
    b->SetFrameStyleInner(model->FrameStyleInner());
    b->SetMarginBottom(model->MarginBottom());
    b->SetMarginLeft(model->MarginLeft());
    b->SetMarginRight(model->MarginRight());
    b->SetMarginTop(model->MarginTop());
    b->SetMax(model->Max());
    b->SetDirection(model->Direction());
    b->SetShowColorGradient(model->ShowColorGradient());
    b->SetTextAlignment(model->TextAlignment());
    b->SetTextAngle(model->TextAngle());
    b->SetTextDecPlaces(model->TextDecPlaces());
    b->SetTextPosX(W / 2);
    b->SetTextPosY(H / 2);
    b->SetValue(model->Value());
    b->SetOnShowValue([](TObject*, std::string& T) { T += " %"; });
    sizedBars.push_back(std::move(s));
    return b;
}

void registerSizeCases()
{
    for (const auto& [w, h] : sweepSizes) {
        TProgBar* bar = makeSizedBar(w, h);
        const std::string name = "PBar1 settings at " + sizeText(w, h);
        addBenchmark(name + "/ours", [bar](benchmark::State& State) {
            int value = static_cast<int>(bar->Value()); // goes on where the last repetition stopped
            for (auto _ : State) {
                value = (value + 1) % pbar1Sweep;
                bar->SetValue(value);
            }
        });
        addFloor(name + "/floor", area(bar));
        addBenchmark(name + "/peer", [bar](benchmark::State& State) {
            PeerBar peer(bar);
            for (auto _ : State)
                peer.Step();
        });
        cases.push_back({name, sizeText(w, h), name + "/floor", name + "/peer", ""});
    }
}

// Many small bars, 200 x 20, ten to a row: every bar gets a new value, then
// the window's pending paints are processed, as a program updating many bars
// at once sees it. Ours on one form, ours as KvtProgBarWidgets, and Fusion
// QProgressBars, each in a window of its own that is shown.
constexpr int manyCounts[] = {1, 10, 100, 1000};
constexpr int manyWidth = 200, manyHeight = 20, manyColumns = 10;

QRect manyPlace(int Index)
{
    return {(Index % manyColumns) * manyWidth, (Index / manyColumns) * manyHeight, manyWidth, manyHeight};
}

QSize manyArea(int Count)
{
    return {std::min(Count, manyColumns) * manyWidth, (Count + manyColumns - 1) / manyColumns * manyHeight};
}

// Count widgets of type W on one shown window, each set up by Setup; each
// repetition gives every one a new value, then the window's pending paints.
template <typename W, typename Setup, typename... Args>
void sweepManyWidgets(benchmark::State& State, int Count, Setup&& SetUp, Args... Extra)
{
    QWidget window;
    window.resize(manyArea(Count));
    std::vector<W*> bars;
    for (int i = 0; i < Count; ++i) {
        auto* b = new W(&window, Extra...);
        SetUp(b);
        b->setGeometry(manyPlace(i));
        bars.push_back(b);
    }
    window.show();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : State) {
        ++step;
        for (int i = 0; i < Count; ++i)
            bars[static_cast<std::size_t>(i)]->setValue((step + i) % pbar1Sweep);
        QApplication::processEvents();
    }
}

// Qt's own round for the same window: a plain opaque QWidget that a new
// value only updates, with an empty paint event or one that copies a 200 x 20
// image (the least a widget showing pixels of its own does). What it costs
// bounds how far any widget can get ahead of the peer.
class QtRoundWidget : public QWidget {
public:
    explicit QtRoundWidget(QWidget* Parent, bool Copies)
        : QWidget(Parent), FImage(Copies ? QImage(manyWidth, manyHeight, QImage::Format_RGB32) : QImage())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (Copies)
            FImage.fill(Qt::white);
    }
    void setValue(int Value)
    {
        if (!FImage.isNull()) // the copied pixels change with the value
            FImage.setPixel(Value % manyWidth, 0, static_cast<QRgb>(0xFF000000U | static_cast<unsigned>(Value)));
        update();
    }

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        if (FImage.isNull())
            return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(Event->rect().topLeft(), FImage, Event->rect());
    }

private:
    QImage FImage;
};

const char* const qtRoundEmpty = " Qt round, empty paint";
const char* const qtRoundImage = " Qt round, image copy";

void registerManyBars()
{
    for (const int count : manyCounts) {
        const std::string name = std::to_string(count) + (count == 1 ? " bar" : " bars") + " of 200x20";
        addBenchmark(name + " one form/ours", [count](benchmark::State& State) {
            TForm form(nullptr);
            form.SetClientWidth(manyArea(count).width());
            form.SetClientHeight(manyArea(count).height());
            std::vector<TProgBar*> bars;
            for (int i = 0; i < count; ++i) {
                auto* b = new TProgBar(&form);
                b->SetParent(&form);
                const QRect r = manyPlace(i);
                b->SetBounds(r.x(), r.y(), r.width(), r.height());
                bars.push_back(b);
            }
            form.Show();
            QApplication::processEvents();
            int step = 0;
            for (auto _ : State) {
                ++step;
                for (int i = 0; i < count; ++i)
                    bars[static_cast<std::size_t>(i)]->SetValue((step + i) % pbar1Sweep);
                QApplication::processEvents();
            }
            form.Hide();
        });
        addBenchmark(name + " widgets/ours", [count](benchmark::State& State) {
            sweepManyWidgets<KvtProgBarWidget>(State, count, [](KvtProgBarWidget*) {});
        });
        addBenchmark(name + "/peer", [count](benchmark::State& State) {
            sweepManyWidgets<QProgressBar>(State, count, [](QProgressBar* Bar) {
                Bar->setStyle(fusionStyle());
                Bar->setRange(0, 100);
                Bar->setTextVisible(true);
            });
        });
        addBenchmark(name + qtRoundEmpty, [count](benchmark::State& State) {
            sweepManyWidgets<QtRoundWidget>(
                State, count, [](QtRoundWidget*) {}, false);
        });
        addBenchmark(name + qtRoundImage, [count](benchmark::State& State) {
            sweepManyWidgets<QtRoundWidget>(
                State, count, [](QtRoundWidget*) {}, true);
        });
        const std::string size = std::to_string(count) + " x 200x20";
        cases.push_back({name + " one form", size, "", name + "/peer", "", count});
        cases.push_back({name + " widgets", size, "", name + "/peer", "", count});
    }
}

// The demo's ColSelMin (145 wide, 20 colours) drawing its whole list as its
// widget does: PaintItem binds the canvas, fills the item, calls DrawItem.
constexpr int selectorItems = 20;

struct Selector {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TColSel* Sel = nullptr;
    TBitmap List;
    Selector()
    {
        Form->SetClientWidth(200);
        Form->SetClientHeight(100);
        Sel = new TColSel(Form.get());
        Sel->SetName("ColSelMin");
        Sel->SetParent(Form.get());
        Sel->SetBounds(8, 8, 145, 22);
        Sel->SetNumColors(selectorItems);
        List.SetSize(Sel->Width(), selectorItems * Sel->EffectiveItemHeight());
    }
};
std::unique_ptr<Selector> selector; // released in main, before the application object

void registerColSel()
{
    const std::string name = "ColSel DrawItem x20";
    constexpr int items = selectorItems;
    selector = std::make_unique<Selector>();
    const int w = selector->Sel->Width(), h = selector->Sel->EffectiveItemHeight();

    addBenchmark(name + "/ours", [w, h](benchmark::State& State) {
        TDrawTarget target;
        target.Bits = selector->List.PixelData();
        target.Width = selector->List.Width();
        target.Height = selector->List.Height();
        target.Clip = {0, 0, target.Width, target.Height};
        for (auto _ : State)
            for (int i = 0; i < items; ++i)
                selector->Sel->PaintItem(target, i, {0, i * h, w, (i + 1) * h}, {});
    });
    addFloor(name + "/floor", static_cast<long long>(w) * h * items);
    // The same list drawn by Qt: a styled item delegate, a swatch and a name a row.
    addBenchmark(name + "/peer", [w, h](benchmark::State& State) {
        QStandardItemModel model;
        for (int i = 0; i < items; ++i) {
            QPixmap swatch(30, h - 4);
            swatch.fill(QColor::fromHsv(i * 18, 200, 220));
            model.appendRow(new QStandardItem(QIcon(swatch), QStringLiteral("clColor%1").arg(i)));
        }
        QStyledItemDelegate delegate;
        QImage image(w, h * items, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.decorationSize = QSize(30, h - 4);
        option.state = QStyle::State_Enabled;
        for (auto _ : State) {
            QPainter painter(&image);
            for (int i = 0; i < items; ++i) {
                option.rect = QRect(0, i * h, w, h);
                delegate.paint(&painter, option, model.index(i, 0));
            }
        }
    });
    cases.push_back({name, sizeText(w, static_cast<long long>(h) * items), name + "/floor", name + "/peer", ""});
}

// What the program does up to its first frame on the screen: create the
// window from its stored layout (every control, every stored value through
// its writer), show it and let the backend put the surface on the screen.
void registerDemoWindow()
{
    const std::string name = "Demo window to first frame";
    addBenchmark(name + "/ours", [](benchmark::State& State) {
        // The demo loads bakgnd.bmp from the current directory; the scene's
        // picture has that name.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(scene->PicturePath().parent_path());
        for (auto _ : State) {
            Application->CreateForm(Form1);
            Form1->Show();
            QApplication::processEvents();
            delete Form1;
            Form1 = nullptr;
        }
        std::filesystem::current_path(previous);
    });
    addFloor(name + "/floor", 532LL * 651);
    cases.push_back({name, "532x651", name + "/floor", "", ""});
}

// ---------------------------------------------------------------- report

// Prints as the console reporter does and keeps each benchmark's median.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& run : Runs) {
            if (run.error_occurred)
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    FMedians[name] = seconds;
            } else {
                FSamples[name].push_back(seconds);
            }
        }
    }
    // Seconds, or a negative number when the benchmark did not run.
    double Median(const std::string& Name) const
    {
        if (const auto it = FMedians.find(Name); it != FMedians.end())
            return it->second;
        const auto it = FSamples.find(Name);
        if (it == FSamples.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

private:
    std::map<std::string, double> FMedians;
    std::map<std::string, std::vector<double>> FSamples;
};

std::string micros(double Seconds)
{
    char text[32];
    if (Seconds < 0)
        return "-";
    std::snprintf(text, sizeof text, "%.1f", Seconds * 1e6);
    return text;
}

std::string ratio(double A, double B)
{
    char text[32];
    if (A < 0 || B <= 0)
        return "-";
    std::snprintf(text, sizeof text, "%.2f", A / B);
    return text;
}

// The processor, its cores and caches, as lscpu reads them, so that a table
// says which machine it came from.
std::string machine()
{
    std::string model = "unknown processor";
    if (FILE* f = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "model name", 10) == 0) {
                if (const char* colon = std::strchr(line, ':')) {
                    model = colon + 2;
                    model.erase(model.find_last_not_of("\n ") + 1);
                }
                break;
            }
        std::fclose(f);
    }
    std::string caches;
    for (int i = 0; i < 8; ++i) {
        const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
        char level[16] = {}, type[32] = {}, size[32] = {};
        const auto read = [&dir](const char* Name, char* Into, int Size) {
            FILE* f = std::fopen((dir + Name).c_str(), "r");
            if (f == nullptr)
                return false;
            const bool ok = std::fgets(Into, Size, f) != nullptr;
            std::fclose(f);
            if (char* nl = std::strchr(Into, '\n'))
                *nl = 0;
            return ok;
        };
        if (!read("level", level, sizeof level) || !read("type", type, sizeof type) || !read("size", size, sizeof size))
            break;
        if (std::strcmp(type, "Instruction") == 0)
            continue;
        caches += std::string(caches.empty() ? "" : ", ") + "L" + level + " " + size;
    }
    return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, caches of one core: " + caches;
}

void printTable(const CollectingReporter& Report)
{
    std::printf("\nmachine: %s\n", machine().c_str());
    std::printf("\n%-40s %-16s %10s %10s %10s %11s %10s\n", "case", "size", "ours us", "floor us", "peer us",
                "ours/floor", "peer/ours");
    for (const Case& c : cases) {
        const double ours = Report.Median(c.Name + "/ours"), floor = Report.Median(c.Floor);
        const double peer = c.Peer.empty() ? -1 : Report.Median(c.Peer);
        if (ours < 0)
            continue; // filtered out
        const auto each = [&c](double Seconds) { return Seconds < 0 ? Seconds : Seconds / c.Items; };
        std::printf("%-40s %-16s %10s %10s %10s %11s %10s", c.Name.c_str(), c.Size.c_str(), micros(each(ours)).c_str(),
                    micros(each(floor)).c_str(), micros(each(peer)).c_str(), ratio(ours, floor).c_str(),
                    ratio(peer, ours).c_str());
        if (!c.Compare.empty())
            std::printf("   %s of %s", ratio(ours, Report.Median(c.Compare)).c_str(), c.Compare.c_str());
        std::printf("\n");
    }

    const auto verdict = [](bool Known, bool Met) { return !Known ? "not measured" : Met ? "met" : "NOT met"; };
    const double p1 = Report.Median("PBar1 full Paint/ours"), p1Floor = Report.Median("PBar1 full Paint/floor");
    const double p1Peer = Report.Median("PBar1 full Paint/peer");
    const double change = Report.Median("ScrollBar1 change (5 bars)/ours");
    const double changeFloor = Report.Median("ScrollBar1 change (5 bars)/floor");
    const double full = Report.Median("Full bar (PBar1, Value = Max)/ours");
    const double longBar = Report.Median("Long bar (PBar1, Value = 1e9 x range)/ours");
    const auto med = [&](const std::string& N) { return Report.Median(N); };
    const double sweep = med("PBar1 new value/ours");
    const double sweep5 = med("ScrollBar1 sweep (5 bars)/ours");
    const double text1 = med("PBar1 1-char text/ours"), text16 = med("PBar1 16-char text/ours");
    // Speed against the peer at every size, and cost per pixel against PBar1's (433 x 289).
    double worstPeer = -1, worstPixel = -1;
    bool sizesKnown = true;
    for (const auto& [w, h] : sweepSizes) {
        const std::string n = "PBar1 settings at " + sizeText(w, h);
        const double o = med(n + "/ours"), p = med(n + "/peer");
        if (o <= 0 || p <= 0 || sweep <= 0) {
            sizesKnown = false;
            continue;
        }
        worstPeer = worstPeer < 0 ? p / o : std::min(worstPeer, p / o);
        if (static_cast<long long>(w) * h >= 433LL * 289) {
            const double perPixel = (o / (static_cast<double>(w) * h)) / (sweep / (433.0 * 289));
            worstPixel = std::max(worstPixel, perPixel);
        }
        // The floor's own cost per pixel grows once the bitmaps leave the caches.
        const double f = med(n + "/floor"), pbarFloor = med("PBar1 full Paint/floor");
        std::printf(
            "  %-28s %8.2f ns/px, %6.2fx PBar1's per pixel; floor %5.2f ns/px, %5.2fx PBar1's floor per pixel\n",
            n.c_str(), o * 1e9 / (double(w) * h), (o / (double(w) * h)) / (sweep / (433.0 * 289)),
            f * 1e9 / (double(w) * h), (f / (double(w) * h)) / (pbarFloor / (433.0 * 289)));
    }
    char worst[64];
    std::snprintf(worst, sizeof worst, "worst %.2f faster, worst %.2fx per pixel", worstPeer, worstPixel);

    // Many bars: the worst ratio over the counts, in one form and as widgets.
    double worstMany = -1, worstQtImage = -1;
    bool manyKnown = true;
    for (const int count : manyCounts) {
        const std::string n = std::to_string(count) + (count == 1 ? " bar" : " bars") + " of 200x20";
        const double peer = med(n + "/peer");
        if (const double image = med(n + qtRoundImage); image > 0 && peer > 0)
            worstQtImage = worstQtImage < 0 ? peer / image : std::min(worstQtImage, peer / image);
        for (const char* form : {" one form/ours", " widgets/ours"}) {
            const double o = med(n + form);
            if (o <= 0 || peer <= 0) {
                manyKnown = false;
                continue;
            }
            worstMany = worstMany < 0 ? peer / o : std::min(worstMany, peer / o);
        }
    }
    // Qt's own round: the best peer/ours that any widget in this window could reach.
    std::printf("\n%-22s %9s %9s %9s %9s %12s %12s %12s %12s\n", "200x20 bars, per bar", "peer us", "form us",
                "widget us", "Qt img us", "peer/form", "peer/widget", "peer/Qt img", "peer/Qt empty");
    for (const int count : manyCounts) {
        const std::string n = std::to_string(count) + (count == 1 ? " bar" : " bars") + " of 200x20";
        const double peer = med(n + "/peer"), form = med(n + " one form/ours"), widget = med(n + " widgets/ours");
        const double empty = med(n + qtRoundEmpty), image = med(n + qtRoundImage);
        if (peer < 0 && empty < 0 && image < 0)
            continue; // filtered out
        const auto each = [count](double Seconds) { return Seconds < 0 ? Seconds : Seconds / count; };
        std::printf("%-22s %9s %9s %9s %9s %12s %12s %12s %12s\n", n.c_str(), micros(each(peer)).c_str(),
                    micros(each(form)).c_str(), micros(each(widget)).c_str(), micros(each(image)).c_str(),
                    ratio(peer, form).c_str(), ratio(peer, widget).c_str(), ratio(peer, image).c_str(),
                    ratio(peer, empty).c_str());
    }
    const double shown = med("PBar1 new value, window shown/ours");
    const double text16Letters = med("PBar1 16-letter text/ours");
    char worstManyText[96];
    std::snprintf(worstManyText, sizeof worstManyText, "worst %.2f; Qt's own round with an image copy: worst %.2f",
                  worstMany, worstQtImage);

    std::printf("\ntargets:\n");
    std::printf("  PBar1 new value <= 1.5x floor:           %s (%s)\n",
                verdict(sweep > 0 && p1Floor > 0, sweep <= 1.5 * p1Floor), ratio(sweep, p1Floor).c_str());
    std::printf("  the same, window shown, <= 3.5x floor:   %s (%s)\n",
                verdict(shown > 0 && p1Floor > 0, shown <= 3.5 * p1Floor), ratio(shown, p1Floor).c_str());
    std::printf("  ScrollBar1 sweep <= 2.0x floor:          %s (%s)\n",
                verdict(sweep5 > 0 && changeFloor > 0, sweep5 <= 2.0 * changeFloor),
                ratio(sweep5, changeFloor).c_str());
    std::printf("  200x20 bars >= 40x faster than peer, 1..1000, form and widgets: %s (%s)\n",
                verdict(manyKnown, worstMany >= 40), worstManyText);
    std::printf(
        "  16-char text <= 1.3x 1-char, digits and letters: %s (%s, %s)\n",
        verdict(text1 > 0 && text16 > 0 && text16Letters > 0, text16 <= 1.3 * text1 && text16Letters <= 1.3 * text1),
        ratio(text16, text1).c_str(), ratio(text16Letters, text1).c_str());
    std::printf("  every size >= 3x faster than peer, per pixel <= 1.5x PBar1's: %s (%s)\n",
                verdict(sizesKnown, worstPeer >= 3 && worstPixel <= 1.5), worst);
    std::printf("  (cold start <= 1.3x the minimal Qt window: bench/coldstart.sh)\n");
    std::printf("  PBar1 full Paint >= 8x faster than peer: %s (%s)\n", verdict(p1 > 0 && p1Peer > 0, p1Peer >= 8 * p1),
                ratio(p1Peer, p1).c_str());
    std::printf("  ScrollBar1 change <= 4x floor:         %s (%s)\n",
                verdict(change > 0 && changeFloor > 0, change <= 4 * changeFloor), ratio(change, changeFloor).c_str());
    // Medians of separate runs differ by a few per cent for the same work.
    std::printf("  long bar costs no more than a full one: %s (%s, 5%% noise allowed)\n",
                verdict(full > 0 && longBar > 0, longBar <= 1.05 * full), ratio(longBar, full).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Defaults that flags given on the command line (read later) override:
    // fifteen short repetitions of each case, of which the median counts, the
    // repetitions of all cases in random order so that a slow spell of the
    // machine does not fall on one case only. A repetition's time moves by a
    // fifth on a shared machine; the median of fifteen keeps a ratio of two
    // medians steadier than that of nine.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.05",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_display_aggregates_only=true"};
    for (std::string& d : defaults)
        args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    scene = std::make_unique<DemoScene>();
    registerBarCases();
    registerScrollChange();
    registerPBar1Variants();
    registerSweepCases();
    registerSizeCases();
    registerManyBars();
    registerColSel();
    registerDemoWindow();

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    selector.reset();
    sizedBars.clear();
    scene.reset();
    return 0;
}
