// formshot FORM.dfm OUT.png [--set Component.Property=Value]...
//
// Builds a stored form definition headlessly, applies the --set writes in
// order through the property writers, shows the form and saves its client
// area as a PNG, one image pixel per form pixel.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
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

std::string readFile(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw EFOpenError(Format(msg::FOpenError, {Path}));
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > MaxDefinitionSize)
        throw EReadError("Definition is too large: " + Path);
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: formshot FORM.dfm OUT.png [--set Component.Property=Value]...\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    RegisterKvtPack();
    // A snapshot is taken at one moment: no timer ever falls due, so a busy
    // bar shows its block at the base and an automatic increment has not stepped.
    win32::ManualClock stillClock;
    win32::InstallTimerService(stillClock);

    const std::string input = argv[1], output = argv[2];
    std::vector<std::pair<std::string, std::string>> writes;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--set" || i + 1 >= argc)
            return fail("unexpected argument '" + arg + "' (expected --set Component.Property=Value)");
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
        for (const auto& [path, value] : writes)
            WritePropertyText(form, path, value);
        form->Show();
        Application->ProcessMessages();
        form->GetFormImage()->SaveToPngFile(output);
    } catch (const Exception& e) {
        return fail(e.Message());
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
