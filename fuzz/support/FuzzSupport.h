#pragma once
// What the fuzz targets share: the check that ends a run as a crash, and a
// reader of the input's bytes, little-endian, that reads zeros past its end.

#include <cstddef>
#include <cstdint>

namespace kvt::fuzz {

// A broken invariant is a crash the fuzzer keeps.
inline void Require(bool Condition)
{
    if (!Condition)
        __builtin_trap();
}

class Input {
public:
    Input(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool AtEnd() const { return FAt >= FSize; }
    std::uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t Dword()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }
    std::uint64_t Qword()
    {
        const std::uint64_t low = Dword();
        return low | (static_cast<std::uint64_t>(Dword()) << 32);
    }
    std::int16_t Int16() { return static_cast<std::int16_t>(Word()); }
    std::int32_t Int32() { return static_cast<std::int32_t>(Dword()); }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

} // namespace kvt::fuzz
