// Ends the program with forms still owned by the application, in the way
// named by the one argument. Run as a process of its own by CTest: what is
// tested is the way out. The program fails when a form is left for the
// static objects to free, or is freed after the Qt application object.
#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <FormReader.h>
#include <Forms.h>
#include <Win32.h>

#include "KVT_Colsel.h"
#include "KVT_Pack.h"
#include "KVT_ProgBar.h"

namespace {

int formsMade = 0;
int formsFreed = 0;
bool freedWithoutQt = false;

[[noreturn]] void fail(const char* What)
{
    std::fprintf(stderr, "exit_paths: %s\n", What);
    std::fflush(stderr);
    std::_Exit(1);
}

// Registered last, so the first thing to run once the program's thread has
// ended (after its thread-local objects, before any static object).
void checkBeforeStatics()
{
    if (formsFreed != formsMade)
        fail("a form was left for the static objects to free");
    if (freedWithoutQt)
        fail("a form was freed after the Qt application object");
    if (win32::LiveWindowCount() != 0)
        fail("a hidden window outlived its bar");
}

// Called last before the way out.
void checkAtExit()
{
    if (std::atexit(checkBeforeStatics) != 0)
        fail("atexit failed");
}

TForm* track(TForm* Form)
{
    ++formsMade;
    Form->SetOnDestroy([](TObject*) {
        ++formsFreed;
        if (QCoreApplication::instance() == nullptr)
            freedWithoutQt = true;
    });
    return Form;
}

TForm* newForm(TComponent* Owner)
{
    TForm* form = track(new TForm(Owner));
    form->SetClientWidth(320);
    form->SetClientHeight(120);
    return form;
}

TProgBar* newBar(TForm* Form)
{
    auto* bar = new TProgBar(Form);
    bar->SetParent(Form);
    return bar;
}

TColSel* newColSel(TForm* Form)
{
    auto* sel = new TColSel(Form);
    sel->SetParent(Form);
    sel->SetTop(50);
    sel->SetNumColors(20);
    return sel;
}

// Lets the event loop run until Bar has stepped at least once (a few
// seconds at most), so that its timer has really been running.
void waitForStep(TProgBar* Bar)
{
    const double start = Bar->Value();
    for (int i = 0; i < 500 && Bar->Value() == start; ++i) {
        Application->ProcessMessages();
        QThread::msleep(5);
    }
    if (Bar->Value() == start)
        fail("the bar never stepped");
}

void startAutoInc(TProgBar* Bar)
{
    Bar->SetStartInterval(10);
    Bar->SetRepeatInterval(10);
    Bar->SetAutoInc(true);
}

// The main form, from a stored definition: a bar counting every 10 ms and a
// colour selector, with Handler called at each step.
TForm* createMainForm(TNotifyEvent Handler)
{
    RegisterFormResource("TFORM",
                         "object MainForm: TForm\n"
                         "  ClientWidth = 320\n  ClientHeight = 120\n"
                         "  object Bar1: TProgBar\n"
                         "    StartInterval = 10\n    RepeatInterval = 10\n    AutoInc = True\n"
                         "  end\n"
                         "  object Sel1: TColSel\n    Top = 50\n  end\n"
                         "end\n");
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    track(mainForm);
    static_cast<TProgBar*>(mainForm->FindComponent("Bar1"))->SetOnAutoInc(std::move(Handler));
    return mainForm;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string how = argc > 1 ? argv[1] : "";
    RegisterKvtPack();

    if (how == "own-qt-application") {
        // The program's own Qt application ends with main, before the exit.
        QApplication app(argc, argv);
        TForm* form = newForm(Application);
        startAutoInc(newBar(form));
        newColSel(form);
        form->Show();
        checkAtExit();
        return 0;
    }

    if (how == "bar-without-form") {
        // Nothing armed the early release: the bar goes with the application
        // among the static objects, and the window table must still be there.
        auto* bar = new TProgBar(Application);
        (void)bar->Font()->Handle();
        return 0;
    }

    Application->Initialize();
    TForm* form = newForm(Application);
    TProgBar* bar = newBar(form);
    if (how == "bar") {
        checkAtExit();
        return 0;
    }
    if (how == "autoinc") {
        startAutoInc(bar);
        waitForStep(bar);
        checkAtExit();
        return 0;
    }
    if (how == "colsel") {
        newColSel(form);
        form->Show();
        Application->ProcessMessages();
        checkAtExit();
        return 0;
    }
    if (how == "run") {
        // The form made above is not the main one; it goes with the rest
        // when Run ends.
        startAutoInc(bar);
        newColSel(form);
        createMainForm([](TObject*) { Application->Terminate(); });
        Application->Run();
        checkAtExit();
        return 0;
    }
    if (how == "exit-from-handler") {
        // exit from inside a timer message, with the event loop running.
        startAutoInc(bar);
        createMainForm([](TObject*) { std::exit(0); });
        checkAtExit();
        Application->Run();
        fail("Run returned");
    }
    fail("unknown way out");
}
