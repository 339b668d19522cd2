#pragma once
// What the framework asks of its backend, one header per concern. Qt-free, so
// the framework's own sources can call it; platform/qt/ implements it. The
// framework names these functions and the backend library defines them, so a
// program that links the framework links its backend too (the package's
// KvtPack::platform does).

#include "Application.h"
#include "Bitmaps.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Text.h"
