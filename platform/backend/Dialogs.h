#pragma once
// Messages and the file dialog.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE. The Qt layers reach it only
// through the backend's Qt side (qt/QtWidgets.h), never directly.
#if !defined(KVT_FRAMEWORK_PRIVATE) && !defined(KVT_BACKEND_THROUGH_QT_SIDE)
#error "backend/Dialogs.h is private to the framework"
#endif

#include <string>

#include "KvtPlatformExport.h"

namespace kvt::backend {

// Shows a message to the user (a message box where there is a screen).
void ShowMessage(const std::string& Text);

struct OpenFileRequest {
    std::string Title;      // empty: the toolkit's own title
    std::string InitialDir; // empty: the current directory
    std::string Filter;     // the framework's "Description|*.a;*.b|..." pairs
    std::string FileName;   // preselected
};
// Shows a modal file-open dialog; on OK returns true with the chosen file's
// full path in FileName.
bool RunOpenFileDialog(const OpenFileRequest& Request, std::string& FileName);
// The framework's filter as the toolkit's name filters, joined by ";;".
KVT_PLATFORM_INTERNAL std::string FileDialogNameFilters(const std::string& Filter);

} // namespace kvt::backend
