/*
 * Passes a TOpenDialog's settings to a replaceable runner function and stores the file it reports.
 * Execute calls whichever runner SetOpenDialogRunner last installed, at first the one that asks
 * the backend for the system dialog. The registration function describes the properties of both
 * classes by name.
 */
#include "Dialogs.h"

#include "Registration.h"
#include "TypInfo.h"
#include "backend/Backend.h"

namespace {

bool runSystemOpenDialog(TOpenDialog& Dialog, std::string& FileName)
{
    kvt::backend::OpenFileRequest request;
    request.Title = Dialog.Title();
    request.InitialDir = Dialog.InitialDir();
    request.Filter = Dialog.Filter();
    request.FileName = FileName;
    return kvt::backend::RunOpenFileDialog(request, FileName);
}

TOpenDialogRunner& openDialogRunner()
{
    // Built on the first call, so a runner can be installed even during static initialization.
    static TOpenDialogRunner runner = runSystemOpenDialog;
    return runner;
}

} // namespace

void SetOpenDialogRunner(TOpenDialogRunner Runner)
{
    // An empty std::function would throw std::bad_function_call when Execute calls it.
    openDialogRunner() = Runner ? std::move(Runner) : TOpenDialogRunner(runSystemOpenDialog);
}

bool TOpenDialog::Execute()
{
    // A copy: the runner may replace itself while it runs.
    const TOpenDialogRunner runner = openDialogRunner();
    // The runner writes to this copy, so whatever it leaves there on Cancel is dropped.
    std::string chosen = FFileName;
    if (!runner(*this, chosen))
        return false;
    FFileName = chosen;
    return true;
}

void registerDialogsClasses()
{
    // Not Creatable, because Execute is pure virtual here.
    RegisterClassInfo(TClassTable<TCommonDialog>()
                          .Int("Left", &TCommonDialog::Left, &TCommonDialog::SetLeft)
                          .Int("Top", &TCommonDialog::Top, &TCommonDialog::SetTop)
                          .Done());
    RegisterClassInfo(TClassTable<TOpenDialog>()
                          .Creatable()
                          .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
                          .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
                          .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
                          .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
                          .Done());
}
