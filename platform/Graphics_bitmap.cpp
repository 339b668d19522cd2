// TBitmap: its pixel buffer, its canvas, sizes and scales within the limits,
// and loading from bitmap files.
#include "GraphicsInternal.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/Backend.h"

using namespace kvt::graphics;

class TBitmapCanvas : public TCanvas {
    KVT_CLASS(TBitmapCanvas, TCanvas)
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}

protected:
    TDrawTarget Target() const override
    {
        TDrawTarget t;
        t.Bits = FBitmap->PixelData();
        t.Width = FBitmap->Width();
        t.Height = FBitmap->Height();
        t.Origin = FBitmap->CanvasOrigin();
        t.Clip = {0, 0, t.Width, t.Height};
        t.Scale = FBitmap->Scale();
        return t;
    }

private:
    TBitmap* FBitmap;
};

TBitmap::TBitmap() = default;

void TBitmap::touched()
{
    static std::atomic<std::uint64_t> lastId{0};
    FContentId = lastId.fetch_add(1, std::memory_order_relaxed) + 1;
}

TBitmap::~TBitmap() { givePixels(std::move(FPixels)); }

TCanvas* TBitmap::Canvas() const
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(const_cast<TBitmap*>(this));
    return FCanvas.get();
}

void TBitmap::SetSize(int Width, int Height) { resize(Width, Height, true); }

void TBitmap::SetSizeUnfilled(int Width, int Height) { resize(Width, Height, !FPixels.empty()); }

namespace {

// Fails with EOutOfResources when Width x Height pixels of Scale x Scale
// device pixels each pass the limits, which count device pixels. At scale 1
// a side beyond the limit is named alone: with SetWidth the other side is
// still the old one, and naming it would mislead.
void checkDeviceSize(int Width, int Height, int Scale)
{
    const int maxSide = TBitmap::MaxDimension / Scale;
    const std::string at = Scale == 1 ? "" : " at device scale " + std::to_string(Scale);
    if (Width > maxSide || Height > maxSide)
        throw EOutOfResources("Bitmap " + std::string(Width > maxSide ? "width" : "height") + " of " +
                              std::to_string(Width > maxSide ? Width : Height) + " pixels" + at +
                              " is too large (at most " + std::to_string(maxSide) + ")");
    // Both sides are within MaxDimension device pixels: the product fits.
    if (static_cast<long long>(Width) * Scale * Height * Scale > TBitmap::MaxPixels)
        throw EOutOfResources(Format(msg::BitmapTooLarge, {std::to_string(Width), std::to_string(Height)}) + at);
}

} // namespace

void TBitmap::SetScale(int Value)
{
    Value = std::clamp(Value, 1, MaxScale);
    if (Value == FScale)
        return;
    if (FPixels.empty()) { // nothing to keep (a bitmap made for one paint)
        FScale = Value;
        touched();
        return;
    }
    checkDeviceSize(FWidth, FHeight, Value);
    // Each new device pixel takes the old one at its place.
    const std::size_t width = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(Value);
    const std::size_t height = static_cast<std::size_t>(FHeight) * static_cast<std::size_t>(Value);
    const std::size_t oldWidth = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FScale);
    const std::size_t from = static_cast<std::size_t>(FScale), to = static_cast<std::size_t>(Value);
    std::vector<std::uint32_t> pixels = takePixels(width * height);
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* src = FPixels.data() + y * from / to * oldWidth;
        for (std::size_t x = 0; x < width; ++x)
            pixels[y * width + x] = src[x * from / to];
    }
    givePixels(std::exchange(FPixels, std::move(pixels)));
    FScale = Value;
    touched();
}

void TBitmap::resize(int Width, int Height, bool Fill)
{
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == FWidth && Height == FHeight)
        return;
    checkDeviceSize(Width, Height, FScale);
    // Device pixels from here on; the limits keep every product in range.
    const std::size_t s = static_cast<std::size_t>(FScale);
    const std::size_t width = static_cast<std::size_t>(Width) * s, oldWidth = static_cast<std::size_t>(FWidth) * s;
    const std::size_t count = width * static_cast<std::size_t>(Height) * s;
    std::vector<std::uint32_t> pixels = takePixels(count);
    if (Fill)
        pixels.assign(count, 0xFFFFFFFFu); // a new bitmap is white
    else
        pixels.resize(count); // a shorter kept buffer keeps its pixels; a longer one is filled
    const std::size_t keepW = std::min(width, oldWidth);
    const std::size_t keepH = static_cast<std::size_t>(std::min(Height, FHeight)) * s;
    for (std::size_t y = 0; y < keepH; ++y)
        std::copy_n(FPixels.data() + y * oldWidth, keepW, pixels.data() + y * width);
    givePixels(std::exchange(FPixels, std::move(pixels)));
    FWidth = Width;
    FHeight = Height;
    touched();
}

namespace {

// The file's bytes decoded, or EInvalidGraphic naming the reason and, when
// the bytes came from a file, its name.
kvt::backend::DecodedImage decodeBitmap(const std::uint8_t* Data, std::size_t Size, const std::string* FileName)
{
    kvt::backend::DecodedImage image;
    std::string error;
    if (!kvt::backend::DecodeBmp({Data, Size}, TBitmap::MaxPixels, TBitmap::MaxDimension, image, error))
        throw EInvalidGraphic(FileName == nullptr ? std::string(msg::InvalidBitmap) + ": " + error
                                                  : "Bitmap image \"" + *FileName + "\" is not valid: " + error);
    return image;
}

[[noreturn]] void cannotOpen(const std::string& FileName, int Error)
{
    throw EFOpenError(Format(msg::FOpenError, {FileName}) +
                      (Error != 0 ? ": " + std::string(std::strerror(Error)) : ""));
}

// A file descriptor for one call, closed on every way out.
struct OpenFile {
    explicit OpenFile(const std::string& Name) : Fd(::open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const int Fd;
};

} // namespace

void CheckPaintSize(std::string_view What, int Width, int Height)
{
    if (!FitsPaintLimit(Width, Height))
        throw EOutOfResources(Format("%s of %s x %s pixels is too large to paint",
                                     {What, std::to_string(Width), std::to_string(Height)}));
}

void TBitmap::LoadFromFile(const std::string& FileName)
{
    // A bitmap of MaxPixels with its headers; anything longer is no picture we take.
    constexpr long long maxFileSize = MaxPixels * 4 + 4096;
    if (FileName.empty())
        cannotOpen(FileName, ENOENT);
    // Opened without waiting, so that a FIFO or a device named as a picture
    // is refused at once instead of hanging the open or the read.
    const OpenFile file(FileName);
    const int fd = file.Fd;
    if (fd < 0)
        cannotOpen(FileName, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        cannotOpen(FileName, errno);
    if (!S_ISREG(status.st_mode))
        throw EFOpenError(Format(msg::FOpenError, {FileName}) + ": not a regular file");
    const long long size = status.st_size;
    if (size > maxFileSize)
        throw EInvalidGraphic("Bitmap image \"" + FileName + "\" is not valid: file of " + std::to_string(size) +
                              " bytes is larger than any bitmap that may be loaded");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotOpen(FileName, errno);
        if (got == 0)
            break; // cut short since fstat: decoded as far as it goes
        done += static_cast<std::size_t>(got);
    }
    data.resize(done);
    kvt::backend::DecodedImage image = decodeBitmap(data.data(), data.size(), &FileName);
    touched();
    FScale = 1; // one file pixel a pixel
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::LoadFromMemory(const std::uint8_t* Data, std::size_t Size)
{
    kvt::backend::DecodedImage image = decodeBitmap(Data, Size, nullptr);
    touched();
    FScale = 1; // one file pixel a pixel
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::Assign(TPersistent* Source)
{
    touched();
    if (Source == nullptr) {
        FPixels.clear();
        FWidth = FHeight = 0;
        return;
    }
    if (auto* other = dynamic_cast<TBitmap*>(Source)) {
        if (other != this) {
            FPixels = other->FPixels;
            FWidth = other->FWidth;
            FHeight = other->FHeight;
            FScale = other->FScale;
        }
        return;
    }
    TGraphic::Assign(Source);
}
