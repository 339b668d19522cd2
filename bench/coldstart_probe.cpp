// Times a program from its start to its window on the X display showing the
// right pixels: starts the program, then polls the display every 200 us for
// the largest mapped top-level window and compares its pixels with a
// reference. With --reference FILE it waits for the window, lets it settle
// for two seconds and writes what it shows as the reference instead.
//
//   coldstart_probe --reference FILE -- program [args]
//   coldstart_probe --check FILE -- program [args]     prints milliseconds
//
// Built and run by bench/coldstart.sh, inside an Xvfb server of its own.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Shot {
    int W = 0, H = 0;
    std::vector<char> Pixels; // the image's rows as the server sends them
    bool operator==(const Shot& O) const { return W == O.W && H == O.H && Pixels == O.Pixels; }
};

// The largest viewable child of the root window (Qt's top-level windows sit
// right under the root when no window manager runs), or 0.
Window largestWindow(Display* D)
{
    Window root = 0, parent = 0, *children = nullptr, best = 0;
    unsigned count = 0;
    if (!XQueryTree(D, DefaultRootWindow(D), &root, &parent, &children, &count))
        return 0;
    long bestArea = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(D, children[i], &a) && a.map_state == IsViewable &&
            static_cast<long>(a.width) * a.height > bestArea) {
            bestArea = static_cast<long>(a.width) * a.height;
            best = children[i];
        }
    }
    if (children)
        XFree(children);
    return best;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; } // a window may go between query and grab

bool grab(Display* D, Shot& Out)
{
    const Window w = largestWindow(D);
    if (w == 0)
        return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(D, w, &a) || a.width < 20 || a.height < 20)
        return false;
    XImage* image =
        XGetImage(D, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    Out.W = a.width;
    Out.H = a.height;
    Out.Pixels.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return true;
}

bool save(const std::string& File, const Shot& S)
{
    std::ofstream out(File, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&S.W), sizeof S.W);
    out.write(reinterpret_cast<const char*>(&S.H), sizeof S.H);
    const std::uint64_t size = S.Pixels.size();
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(reinterpret_cast<const char*>(S.Pixels.data()), static_cast<std::streamsize>(S.Pixels.size()));
    return static_cast<bool>(out);
}

bool load(const std::string& File, Shot& S)
{
    std::ifstream in(File, std::ios::binary);
    in.read(reinterpret_cast<char*>(&S.W), sizeof S.W);
    in.read(reinterpret_cast<char*>(&S.H), sizeof S.H);
    std::uint64_t size = 0;
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    if (!in || S.W <= 0 || S.H <= 0 || S.W > 16384 || S.H > 16384 || size > 16ULL * S.W * S.H)
        return false;
    S.Pixels.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(S.Pixels.data()), static_cast<std::streamsize>(S.Pixels.size()));
    return static_cast<bool>(in);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || std::strcmp(argv[3], "--") != 0 ||
        (std::strcmp(argv[1], "--reference") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: %s --reference|--check FILE -- program [args]\n", argv[0]);
        return 2;
    }
    const bool reference = std::strcmp(argv[1], "--reference") == 0;
    const std::string file = argv[2];
    Shot expected;
    if (!reference && !load(file, expected)) {
        std::fprintf(stderr, "cannot read reference %s\n", file.c_str());
        return 2;
    }
    // A server that has just said it is ready may still refuse a moment.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; display == nullptr && attempt < 50; ++attempt) {
        usleep(100000);
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        std::perror("exec");
        _exit(127);
    }
    const double timeout = 20; // seconds
    Shot shot;
    int status = 1;
    for (;;) {
        if (now() - start > timeout) {
            std::fprintf(stderr, "no matching window within %.0f s\n", timeout);
            break;
        }
        if (grab(display, shot)) {
            if (reference) {
                usleep(2000000); // settled
                if (grab(display, shot) && save(file, shot))
                    status = 0;
                break;
            }
            if (shot == expected) {
                std::printf("%.2f\n", (now() - start) * 1e3);
                status = 0;
                break;
            }
        }
        usleep(200);
    }
    kill(child, SIGTERM);
    int ignored = 0;
    waitpid(child, &ignored, 0);
    XCloseDisplay(display);
    return status;
}
