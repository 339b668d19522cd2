// Resident memory per KvtProgBarWidget against a Fusion QProgressBar: 1 000
// of each, shown in a window and painted, in one program. Not timed.
//
//   build/release/bench/widget_rss [repetitions]
//
// Each repetition runs in a child process of its own (so that neither kind
// inherits the other's freed memory), measures both kinds one after the
// other, the order alternating between repetitions, with sizes and values
// that change from one repetition to the next. It prints each repetition's
// KiB per widget and the median ratio; it exits 1 when that is above 1.5.
#include <QApplication>
#include <QGridLayout>
#include <QProgressBar>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <KvtProgBarWidget.h>

namespace {

constexpr int Count = 1000;
constexpr int Columns = 20;
constexpr double Target = 1.5;

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::vector<std::unique_ptr<QWidget>> Kept;

// Resident KiB that Count bars of kind W add, shown and painted at Width x Height.
template <typename W>
long residentFor(int Width, int Height, int Seed)
{
    const long before = residentKiB();
    auto window = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(window.get());
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < Count; ++i) {
        auto* bar = new W;
        bar->setFixedSize(Width, Height);
        bar->setValue((i * 7 + Seed) % 101);
        grid->addWidget(bar, i / Columns, i % Columns);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::fprintf(stderr, "window not exposed\n");
    window->repaint();
    QCoreApplication::processEvents();
    const long after = residentKiB();
    Kept.push_back(std::move(window)); // both kinds stay alive until the child ends
    return after - before;
}

// A few of each first, so that neither pays for what Qt sets up once.
template <typename W>
void warmUp(int Width, int Height)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < 20; ++i) {
        auto* bar = new W;
        bar->setFixedSize(Width, Height);
        grid->addWidget(bar, i / 5, i % 5);
    }
    window.show();
    if (QTest::qWaitForWindowExposed(&window))
        window.repaint();
}

struct Result {
    double Ours = 0, Peer = 0; // KiB per widget
};

Result measure(int Repetition)
{
    int argc = 1;
    char name[] = "widget_rss";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int width = 160 + 13 * Repetition, height = 22 + Repetition % 3 * 3;
    warmUp<QProgressBar>(width, height);
    warmUp<KvtProgBarWidget>(width, height);
    Result r;
    if (Repetition % 2 == 0) {
        r.Peer = static_cast<double>(residentFor<QProgressBar>(width, height, Repetition)) / Count;
        r.Ours = static_cast<double>(residentFor<KvtProgBarWidget>(width, height, Repetition)) / Count;
    } else {
        r.Ours = static_cast<double>(residentFor<KvtProgBarWidget>(width, height, Repetition)) / Count;
        r.Peer = static_cast<double>(residentFor<QProgressBar>(width, height, Repetition)) / Count;
    }
    Kept.clear();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int repetitions = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 50) : 6;
    std::vector<double> ratios;
    for (int rep = 0; rep < repetitions; ++rep) {
        int fds[2];
        if (::pipe(fds) != 0)
            return 2;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            const Result r = measure(rep);
            const bool written = ::write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
            ::_exit(written ? 0 : 3);
        }
        ::close(fds[1]);
        Result r;
        const bool read = ::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!read || r.Peer <= 0)
            return 2;
        std::printf("repetition %d (%s first): KvtProgBarWidget %.1f KiB, QProgressBar %.1f KiB, ratio %.2f\n", rep,
                    rep % 2 == 0 ? "QProgressBar" : "KvtProgBarWidget", r.Ours, r.Peer, r.Ours / r.Peer);
        ratios.push_back(r.Ours / r.Peer);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf("median ratio %.2f (target <= %.1f): %s\n", median, Target, median <= Target ? "met" : "NOT met");
    return median <= Target ? 0 : 1;
}
