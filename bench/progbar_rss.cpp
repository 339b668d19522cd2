// Resident size after 1 000 and after 100 000 paints of the demo's PBar1:
// a paint must leave nothing behind, so the two must be equal. Not timed.
// Exits 1 when the second is larger.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/progbar_rss
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "DemoScene.h"

namespace {

// Resident pages from /proc/self/statm, in KiB.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Values 0.0 to 100.0 in fifths, so the text runs through every whole
// number the bar can show.
void paint(TProgBar* Bar, long From, long To)
{
    for (long i = From; i < To; ++i)
        Bar->SetValue(static_cast<double>(i % 501) / 5);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kvt::bench::DemoScene scene;
    TProgBar* bar = scene.Bar(0);

    paint(bar, 0, 1000);
    const long after1k = residentKiB();
    paint(bar, 1000, 100000);
    const long after100k = residentKiB();

    std::printf("PBar1 paints: resident %ld KiB after 1 000, %ld KiB after 100 000 (%+ld KiB)\n", after1k, after100k,
                after100k - after1k);
    return after100k > after1k ? 1 : 0;
}
