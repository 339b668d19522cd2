// FIXME: hidden windows exist, but their timers do not run yet.
#include "Win32.h"

#include <map>

namespace win32 {
namespace {
struct WindowTable {
    std::map<std::uintptr_t, TWndMethod> windows;
    std::uintptr_t next = 1;
};
WindowTable& table()
{
    static WindowTable t;
    return t;
}
} // namespace

HWND AllocateHWnd(TWndMethod Method)
{
    auto& t = table();
    const std::uintptr_t id = t.next++;
    t.windows[id] = std::move(Method);
    return static_cast<HWND>(id);
}

void DeallocateHWnd(HWND Wnd)
{
    table().windows.erase(static_cast<std::uintptr_t>(Wnd));
}

UINT_PTR SetTimer(HWND, UINT_PTR, UINT, void*) { return 0; }
BOOL KillTimer(HWND, UINT_PTR) { return FALSE; }
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT SendMessageA(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto& t = table();
    auto it = t.windows.find(static_cast<std::uintptr_t>(Wnd));
    if (it == t.windows.end())
        return 0;
    TMessage m{Msg, WParam, LParam, 0};
    TWndMethod method = it->second; // the window may go while its method runs
    method(m);
    return m.Result;
}

int LiveWindowCount() { return static_cast<int>(table().windows.size()); }
} // namespace win32
