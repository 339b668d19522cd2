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
        t.Eighths = FBitmap->ScaleEighths();
        return t;
    }

private:
    TBitmap* FBitmap;
};

TBitmap::TBitmap() = default;

void TBitmap::touched()
{
    // Every write access asks for an id (each paint, through its target), so
    // a thread takes ids in blocks from the shared counter and hands them out
    // one by one: no locked instruction, which would wait for the stores of
    // the fill before it, on the paint's path.
    constexpr std::uint64_t block = 1U << 16;
    static std::atomic<std::uint64_t> lastBlock{0};
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = lastBlock.fetch_add(1, std::memory_order_relaxed) * block + 1;
        end = next + block;
    }
    FContentId = next++;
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

// Device pixels of Side pixels at Eighths (see DeviceEdge).
std::size_t deviceSide(int Side, int Eighths) { return static_cast<std::size_t>(DeviceEdge(Side, Eighths)); }

// How a scale reads in a message: "2", "1.5".
std::string scaleText(int Eighths)
{
    if (Eighths % ScaleEighthsOne == 0)
        return std::to_string(Eighths / ScaleEighthsOne);
    std::string fraction = std::to_string(Eighths % ScaleEighthsOne * 125);
    while (fraction.back() == '0')
        fraction.pop_back();
    return std::to_string(Eighths / ScaleEighthsOne) + "." + fraction;
}

// Fails with EOutOfResources when Width x Height pixels at a scale of Eighths
// pass the limits, which count device pixels. At scale 1 a side beyond the
// limit is named alone: with SetWidth the other side is still the old one,
// and naming it would mislead.
void checkDeviceSize(int Width, int Height, int Eighths)
{
    // The largest side whose device pixels stay within MaxDimension.
    const int maxSide = static_cast<int>(
        (static_cast<long long>(TBitmap::MaxDimension) * ScaleEighthsOne + ScaleEighthsOne / 2 - 1) / Eighths);
    const std::string at = Eighths == ScaleEighthsOne ? "" : " at device scale " + scaleText(Eighths);
    if (Width > maxSide || Height > maxSide)
        throw EOutOfResources("Bitmap " + std::string(Width > maxSide ? "width" : "height") + " of " +
                              std::to_string(Width > maxSide ? Width : Height) + " pixels" + at +
                              " is too large (at most " + std::to_string(maxSide) + ")");
    // Both sides are within MaxDimension device pixels: the product fits.
    if (DeviceEdge(Width, Eighths) * DeviceEdge(Height, Eighths) > TBitmap::MaxPixels)
        throw EOutOfResources(Format(msg::BitmapTooLarge, {std::to_string(Width), std::to_string(Height)}) + at);
}

} // namespace

void TBitmap::SetScale(int Value) { SetScaleEighths(std::clamp(Value, 1, MaxScale) * ScaleEighthsOne); }

void TBitmap::SetScaleEighths(int Value)
{
    Value = std::clamp(Value, ScaleEighthsOne, MaxScale * ScaleEighthsOne);
    if (Value == FEighths)
        return;
    if (FPixels.empty()) { // nothing to keep (a bitmap made for one paint)
        FEighths = Value;
        FScale = Value / ScaleEighthsOne;
        touched();
        return;
    }
    checkDeviceSize(FWidth, FHeight, Value);
    const std::size_t width = deviceSide(FWidth, Value), height = deviceSide(FHeight, Value);
    const std::size_t oldWidth = deviceSide(FWidth, FEighths), oldHeight = deviceSide(FHeight, FEighths);
    // Each new device pixel takes the old one at its place within the same
    // pixel's device pixels (at whole scales, x * from / to).
    const int from = FEighths, to = Value;
    auto place = [&](std::size_t Device, std::size_t OldSide) {
        const long long d = static_cast<long long>(Device);
        const long long pixel = (d * ScaleEighthsOne + ScaleEighthsOne / 2 - 1) / to;
        const long long oldSpan = DeviceEdge(pixel + 1, from) - DeviceEdge(pixel, from);
        const long long newSpan = DeviceEdge(pixel + 1, to) - DeviceEdge(pixel, to);
        const long long at = DeviceEdge(pixel, from) + (d - DeviceEdge(pixel, to)) * oldSpan / newSpan;
        return std::min(static_cast<std::size_t>(at), OldSide - 1);
    };
    std::vector<std::size_t> columns(width);
    for (std::size_t x = 0; x < width; ++x)
        columns[x] = place(x, oldWidth);
    std::vector<std::uint32_t> pixels = takePixels(width * height);
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* src = FPixels.data() + place(y, oldHeight) * oldWidth;
        for (std::size_t x = 0; x < width; ++x)
            pixels[y * width + x] = src[columns[x]];
    }
    givePixels(std::exchange(FPixels, std::move(pixels)));
    FEighths = Value;
    FScale = Value / ScaleEighthsOne;
    touched();
}

void TBitmap::resize(int Width, int Height, bool Fill)
{
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == FWidth && Height == FHeight)
        return;
    checkDeviceSize(Width, Height, FEighths);
    // Device pixels from here on; the limits keep every product in range.
    const std::size_t width = deviceSide(Width, FEighths), oldWidth = deviceSide(FWidth, FEighths);
    const std::size_t count = width * deviceSide(Height, FEighths);
    std::vector<std::uint32_t> pixels = takePixels(count);
    if (Fill)
        pixels.assign(count, 0xFFFFFFFFu); // a new bitmap is white
    else
        pixels.resize(count); // a shorter kept buffer keeps its pixels; a longer one is filled
    const std::size_t keepW = std::min(width, oldWidth);
    const std::size_t keepH = deviceSide(std::min(Height, FHeight), FEighths);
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
    FEighths = ScaleEighthsOne;
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::LoadFromMemory(const std::uint8_t* Data, std::size_t Size)
{
    kvt::backend::DecodedImage image = decodeBitmap(Data, Size, nullptr);
    touched();
    FScale = 1; // one file pixel a pixel
    FEighths = ScaleEighthsOne;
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
            FEighths = other->FEighths;
        }
        return;
    }
    TGraphic::Assign(Source);
}
