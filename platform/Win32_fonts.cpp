#include "Win32.h"

#include <cstring>
#include <memory_resource>
#include <unordered_map>

namespace win32 {
namespace {

// Font handles index this table; ids are never reused, so a deleted handle
// stays unknown for good. GUI thread only. Its entries come from a pool of
// their own: a paint that makes and deletes a turned font's handle takes no
// memory from the heap.
struct FontTable {
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_map<std::uintptr_t, LOGFONTA> fonts{&pool};
    // Starts away from the window ids so a handle of the wrong kind is refused.
    std::uintptr_t next = 0x10000;
};

FontTable& table()
{
    static FontTable t;
    return t;
}

} // namespace

int GetObjectA(HGDIOBJ Obj, int BufferSize, void* Buffer)
{
    constexpr int size = sizeof(LOGFONTA);
    if (Buffer == nullptr || BufferSize < size)
        return 0;
    const auto& fonts = table().fonts;
    const auto it = fonts.find(static_cast<std::uintptr_t>(Obj));
    if (it == fonts.end())
        return 0;
    std::memcpy(Buffer, &it->second, size);
    return size;
}

HFONT CreateFontIndirectA(const LOGFONTA* LogFont)
{
    if (LogFont == nullptr)
        return HFONT::Null;
    auto& t = table();
    LOGFONTA lf = *LogFont;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0'; // a face name always ends inside the record
    const std::uintptr_t id = t.next++;
    t.fonts.emplace(id, lf);
    return static_cast<HFONT>(id);
}

BOOL DeleteObject(HGDIOBJ Obj) { return table().fonts.erase(static_cast<std::uintptr_t>(Obj)) != 0 ? TRUE : FALSE; }

int LiveFontHandleCount() { return static_cast<int>(table().fonts.size()); }

} // namespace win32
