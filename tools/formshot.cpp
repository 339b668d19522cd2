// formshot FORM.dfm OUT.png [--scale N] [--set Component.Property=Value]...
//
// Builds a stored form definition headlessly, applies the --set writes in
// order through the property writers, shows the form and saves its client
// area as a PNG, N x N image pixels per form pixel (1 unless --scale says
// otherwise, at most 4), as a screen of that device pixel ratio shows it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <FormReader.h>
#include <Forms.h>
#include <KVT_Pack.h>
#include <TimerService.h>

namespace {

int fail(const std::string& Message)
{
    std::fprintf(stderr, "formshot: %s\n", Message.c_str());
    return 1;
}

// Reads at most one byte more than a definition may have, so that a file
// that never ends (/dev/zero) is refused without being held.
std::string readFile(const std::string& Path)
{
    errno = 0;
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw EFOpenError(Format(msg::FOpenError, {Path}) +
                          (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
    std::string text;
    char chunk[1 << 16];
    while (text.size() <= MaxDefinitionSize && in) {
        errno = 0;
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, MaxDefinitionSize + 1 - text.size())));
        if (in.bad())
            throw EReadError("Cannot read " + Path + (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > MaxDefinitionSize)
        throw EReadError("Definition is too large: " + Path + " (more than " + std::to_string(MaxDefinitionSize) +
                         " bytes)");
    return text;
}

// A property write's error told in terms of the --set argument it came from:
// the value is read as a one-line definition, whose "Line 1" means nothing
// on a command line.
std::string setError(const std::string& Path, const std::string& Value, const std::string& Message)
{
    std::string reason = Message;
    if (reason.rfind("Line ", 0) == 0) {
        const auto colon = reason.find(": ");
        if (colon != std::string::npos) {
            const std::string line = reason.substr(5, colon - 5);
            reason = (line == "1" ? "" : "line " + line + " of the value: ") + reason.substr(colon + 2);
        }
    }
    return "--set " + Path + "=" + Value + ": " + reason;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: formshot FORM.dfm OUT.png [--scale N] [--set Component.Property=Value]...\n");
        return 2;
    }
    // The device pixel ratio is the screen's, fixed when the application starts.
    for (int i = 3; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--scale") == 0) {
            const std::string scale = argv[i + 1];
            if (scale.size() != 1 || scale[0] < '1' || scale[0] > '4')
                return fail("--scale needs a whole number from 1 to 4, got '" + scale + "'");
            setenv("QT_SCALE_FACTOR", scale.c_str(), 1);
        }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    RegisterKvtPack();
    // A snapshot is taken at one moment: no timer ever falls due, so a busy
    // bar shows its block at the base and an automatic increment has not stepped.
    win32::ManualClock stillClock;
    win32::InstallTimerService(stillClock);

    // A paint that fails reaches the application's handler; the picture
    // would be incomplete, so the first such error ends the run.
    std::string paintError;
    Application->SetOnException([&paintError](TObject*, const Exception& E) {
        if (paintError.empty())
            paintError = E.Message();
    });

    const std::string input = argv[1], output = argv[2];
    std::vector<std::pair<std::string, std::string>> writes;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            ++i; // taken above
            continue;
        }
        if (arg != "--set" || i + 1 >= argc)
            return fail("unexpected argument '" + arg + "' (expected --set Component.Property=Value or --scale N)");
        const std::string assignment = argv[++i];
        const auto eq = assignment.find('=');
        if (eq == std::string::npos || eq == 0)
            return fail("--set needs Component.Property=Value, got '" + assignment + "'");
        writes.emplace_back(assignment.substr(0, eq), assignment.substr(eq + 1));
    }

    try {
        // Freed on every path, while the backend still exists.
        std::unique_ptr<TComponent> root(CreateComponentFromText(readFile(input), Application));
        auto* form = dynamic_cast<TCustomForm*>(root.get());
        if (form == nullptr)
            return fail(input + ": the root object is no form");
        for (const auto& [path, value] : writes) {
            try {
                WritePropertyText(form, path, value);
            } catch (const Exception& e) {
                return fail(setError(path, value, e.Message()));
            }
        }
        form->Show();
        Application->ProcessMessages();
        const std::unique_ptr<TBitmap> image = form->GetFormImage();
        if (!paintError.empty())
            return fail(paintError);
        if (image->Empty())
            return fail(input + ": the form's client area is empty (" + std::to_string(image->Width()) + " x " +
                        std::to_string(image->Height()) + " pixels), there is no picture to save");
        image->SaveToPngFile(output);
    } catch (const Exception& e) {
        return fail(e.Message());
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
