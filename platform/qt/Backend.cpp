#include "Backend.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>

#include <cstring>

namespace kvt::backend {

bool ApplicationExists()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void AtApplicationExit(void (*Routine)())
{
    if (QCoreApplication::instance() == nullptr)
        return;
    // Qt keeps every registration; one is enough.
    qRemovePostRoutine(Routine);
    qAddPostRoutine(Routine);
}

std::optional<std::int32_t> PaletteSysColor(int Index)
{
    if (!ApplicationExists())
        return std::nullopt;
    struct Role {
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    constexpr QPalette::ColorGroup active = QPalette::Active;
    // System colour index to the palette role that plays its part.
    static const Role roles[] = {
        {active, QPalette::Button},          // 0 scroll bar
        {active, QPalette::Dark},            // 1 desktop
        {active, QPalette::Highlight},       // 2 active caption
        {QPalette::Inactive, QPalette::Mid}, // 3 inactive caption
        {active, QPalette::Window},          // 4 menu
        {active, QPalette::Base},            // 5 window
        {active, QPalette::WindowText},      // 6 window frame
        {active, QPalette::WindowText},      // 7 menu text
        {active, QPalette::Text},            // 8 window text
        {active, QPalette::HighlightedText}, // 9 caption text
        {active, QPalette::Window},          // 10 active border
        {active, QPalette::Window},          // 11 inactive border
        {active, QPalette::Mid},             // 12 application workspace
        {active, QPalette::Highlight},       // 13 highlight
        {active, QPalette::HighlightedText}, // 14 highlight text
        {active, QPalette::Button},          // 15 button face
        {active, QPalette::Dark},            // 16 button shadow
        {QPalette::Disabled, QPalette::Text},// 17 grey text
        {active, QPalette::ButtonText},      // 18 button text
        {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
        {active, QPalette::Light},           // 20 button highlight
        {active, QPalette::Shadow},          // 21 3D dark shadow
        {active, QPalette::Midlight},        // 22 3D light
        {active, QPalette::ToolTipText},     // 23 info text
        {active, QPalette::ToolTipBase},     // 24 info background
    };
    if (Index < 0 || Index >= static_cast<int>(std::size(roles)))
        return std::nullopt;
    const QColor c = QGuiApplication::palette().color(roles[Index].Group, roles[Index].Role);
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

namespace {

std::uint32_t readLe32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// What a bitmap file's headers claim, read before any decoder allocates for it.
struct BmpHeader {
    long long Width = 0, Height = 0;
    // Bytes the file must hold for its pixel rows; 0 when compressed rows
    // leave it open.
    long long RequiredSize = 0;
};

bool readHeader(const std::uint8_t* Data, std::size_t Size, BmpHeader& Header)
{
    if (Size < 26 || Data[0] != 'B' || Data[1] != 'M')
        return false;
    const std::uint32_t dataOffset = readLe32(Data + 10);
    const std::uint32_t headerSize = readLe32(Data + 14);
    long long bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) { // OS/2 core header: 16-bit sizes, never compressed
        Header.Width = Data[18] | (Data[19] << 8);
        Header.Height = Data[20] | (Data[21] << 8);
        bitsPerPixel = Data[24] | (Data[25] << 8);
    } else {
        if (headerSize < 40 || Size < 34)
            return false;
        Header.Width = static_cast<std::int32_t>(readLe32(Data + 18));
        Header.Height = static_cast<std::int32_t>(readLe32(Data + 22));
        if (Header.Height < 0)
            Header.Height = -Header.Height; // top-down rows
        bitsPerPixel = Data[28] | (Data[29] << 8);
        compression = readLe32(Data + 30);
    }
    // Uncompressed rows (and bit-field ones) have a known length; a file that
    // ends before its last row is refused rather than decoded half.
    constexpr std::uint32_t plainRows = 0, bitFields = 3, alphaBitFields = 6;
    if ((compression == plainRows || compression == bitFields || compression == alphaBitFields) &&
        Header.Width > 0 && Header.Width <= (1LL << 31) && bitsPerPixel > 0 && bitsPerPixel <= 32) {
        const long long rowBytes = (Header.Width * bitsPerPixel + 31) / 32 * 4;
        Header.RequiredSize = dataOffset + rowBytes * Header.Height;
    }
    return true;
}

} // namespace

bool DecodeBmp(const std::uint8_t* Data, std::size_t Size, long long MaxPixels, DecodedImage& Out, std::string& Error)
{
    BmpHeader header;
    if (Data == nullptr || !readHeader(Data, Size, header)) {
        Error = "not a Windows bitmap";
        return false;
    }
    const long long w = header.Width, h = header.Height;
    if (w <= 0 || h <= 0 || w * h > MaxPixels) {
        Error = "bitmap size out of range";
        return false;
    }
    if (header.RequiredSize > static_cast<long long>(Size)) {
        Error = "bitmap data ends early";
        return false;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // Megabytes: the claimed picture at 4 bytes a pixel and a little for the decoder.
    reader.setAllocationLimit(static_cast<int>(MaxPixels * 4 / (1024 * 1024)) + 16);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        Error = reader.errorString().toStdString();
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    Out.Width = image.width();
    Out.Height = image.height();
    Out.Pixels.resize(static_cast<std::size_t>(Out.Width) * static_cast<std::size_t>(Out.Height));
    for (int y = 0; y < Out.Height; ++y)
        std::memcpy(Out.Pixels.data() + static_cast<std::size_t>(y) * Out.Width, image.constScanLine(y),
                    static_cast<std::size_t>(Out.Width) * 4);
    return true;
}

} // namespace kvt::backend
