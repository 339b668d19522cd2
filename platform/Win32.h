#pragma once
// OS-level stand-ins: hidden message windows and their timers, GDI font
// objects. They live in their own namespace so nobody takes them for the
// real OS interface.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "KvtPlatformExport.h"

namespace win32 {

using BYTE = std::uint8_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// ---------------------------------------------------------------- windows and timers

// Handles are numbers looked up in a table, so a stale handle is refused
// instead of followed.
enum class HWND : std::uintptr_t { Null = 0 };

struct KVT_PLATFORM_EXPORT TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage&)>;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_TIMER = 0x0113;

// A hidden window whose messages reach Method on the GUI thread.
KVT_PLATFORM_EXPORT HWND AllocateHWnd(TWndMethod Method);
// Destroys the window; its timers end with it. A null or unknown handle is ignored.
KVT_PLATFORM_EXPORT void DeallocateHWnd(HWND Wnd);
// Starts or restarts timer IDEvent of Wnd (period in milliseconds). Returns
// IDEvent, or 0 on failure. TimerFunc must be null: the timer arrives as WM_TIMER.
KVT_PLATFORM_EXPORT UINT_PTR SetTimer(HWND Wnd, UINT_PTR IDEvent, UINT Elapse, void* TimerFunc);
KVT_PLATFORM_EXPORT BOOL KillTimer(HWND Wnd, UINT_PTR IDEvent);
KVT_PLATFORM_EXPORT LRESULT DefWindowProcA(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Delivers a message to the window's method at once; 0 for an unknown window.
KVT_PLATFORM_EXPORT LRESULT SendMessageA(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Number of hidden windows that exist.
KVT_PLATFORM_EXPORT int LiveWindowCount();

// ---------------------------------------------------------------- fonts

inline constexpr int LF_FACESIZE = 32;

struct KVT_PLATFORM_EXPORT LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60);
static_assert(offsetof(LOGFONTA, lfEscapement) == 8);
static_assert(offsetof(LOGFONTA, lfWeight) == 16);
static_assert(offsetof(LOGFONTA, lfItalic) == 20);
static_assert(offsetof(LOGFONTA, lfCharSet) == 23);
static_assert(offsetof(LOGFONTA, lfPitchAndFamily) == 27);
static_assert(offsetof(LOGFONTA, lfFaceName) == 28);

enum class HGDIOBJ : std::uintptr_t { Null = 0 };
using HFONT = HGDIOBJ;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

// Fills Buffer with the LOGFONTA of a font handle; returns the bytes written,
// 0 for an unknown handle or a buffer too small.
KVT_PLATFORM_EXPORT int GetObjectA(HGDIOBJ Obj, int BufferSize, void* Buffer);
// A new font handle for the description; the caller owns it.
KVT_PLATFORM_EXPORT HFONT CreateFontIndirectA(const LOGFONTA* LogFont);
// Destroys a font handle; FALSE for an unknown or already deleted handle.
KVT_PLATFORM_EXPORT BOOL DeleteObject(HGDIOBJ Obj);
// Number of font handles created and not yet deleted.
KVT_PLATFORM_EXPORT int LiveFontHandleCount();

} // namespace win32
