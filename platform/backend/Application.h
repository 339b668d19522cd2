#pragma once
// The backend's application object and event loop, and the palette it
// runs with.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE. The Qt layers reach it only
// through the backend's Qt side (qt/QtWidgets.h), never directly.
#if !defined(KVT_FRAMEWORK_PRIVATE) && !defined(KVT_BACKEND_THROUGH_QT_SIDE)
#error "backend/Application.h is private to the framework"
#endif

#include <cstdint>
#include <optional>

namespace kvt::backend {

// True while the backend's GUI application object exists.
bool ApplicationExists();
void EnsureApplication();
// Runs Routine first thing when the application object is destroyed, once
// however often it is asked; nothing while no application exists.
void AtApplicationExit(void (*Routine)());

// The event loop, where the framework's timers and the widgets' input run.
void RunEventLoop(); // until QuitEventLoop
void QuitEventLoop();
void ProcessEvents();

// The running palette's value ($00BBGGRR) for a system colour index, or
// nothing when no application exists or the index has no palette role.
std::optional<std::int32_t> PaletteSysColor(int Index);

} // namespace kvt::backend
