#pragma once
// A small cache kept most recently used first, with a fixed capacity: a hit
// moves to the front, and a new entry pushes the oldest out.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kvt::backend {

template <typename Entry, std::size_t Capacity>
class MruList {
public:
    // The first entry that Match accepts, now at the front; null if none.
    template <typename Match>
    Entry* Find(Match&& match)
    {
        const auto hit = std::find_if(FEntries.begin(), FEntries.end(), match);
        if (hit == FEntries.end())
            return nullptr;
        std::rotate(FEntries.begin(), hit, hit + 1);
        return &FEntries.front();
    }
    Entry& Insert(Entry NewEntry)
    {
        if (FEntries.size() >= Capacity)
            FEntries.pop_back();
        FEntries.insert(FEntries.begin(), std::move(NewEntry));
        return FEntries.front();
    }
    void Clear() { FEntries.clear(); }

private:
    std::vector<Entry> FEntries;
};

} // namespace kvt::backend
