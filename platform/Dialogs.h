#pragma once
// Common dialogs: non-visual components that show a modal system dialog.

#include <functional>
#include <string>

#include "Classes.h"
#include "KvtPlatformExport.h"

class KVT_PLATFORM_EXPORT TCommonDialog : public TComponent {
    KVT_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // Where the component's icon sat on its form at design time; kept only.
    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }

    // Shows the dialog and waits for the user; true when the user confirmed.
    virtual bool Execute() = 0;

private:
    int FLeft = 0;
    int FTop = 0;
};

class KVT_PLATFORM_EXPORT TOpenDialog : public TCommonDialog {
    KVT_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

    // The file preselected when the dialog opens; after OK, the chosen file's full path.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // Pairs of a description and its masks, all separated by '|':
    // "Bitmaps (*.bmp)|*.bmp|All files|*.*". Empty: every file.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // Empty: the current directory.
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    // Empty: the system's own title.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }

    // On OK stores the chosen file in FileName and returns true; on Cancel
    // returns false and leaves FileName as it was.
    bool Execute() override;

private:
    std::string FFileName;
    std::string FFilter;
    std::string FInitialDir;
    std::string FTitle;
};

// Shows an open dialog: FileName comes in as the dialog's FileName and, when
// the function returns true, holds the chosen file.
using TOpenDialogRunner = std::function<bool(TOpenDialog& Dialog, std::string& FileName)>;
// Replaces how every TOpenDialog shows itself, for tests; null restores the
// system's modal file dialog.
KVT_PLATFORM_EXPORT void SetOpenDialogRunner(TOpenDialogRunner Runner);
