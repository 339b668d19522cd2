#include "Forms.h"

#include <algorithm>
#include <cctype>

#include "FormReader.h"
#include "Registration.h"
#include "TimerService.h"
#include "backend/Backend.h"

const TEnumInfo& EnumInfo(TFormBorderStyle)
{
    static const TEnumInfo info{
        "TFormBorderStyle", "Forms", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
    return info;
}

const TEnumInfo& EnumInfo(TPosition)
{
    static const TEnumInfo info{"TPosition",
                                "Forms",
                                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                                 "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
    return info;
}

namespace {

TRect unite(const TRect& A, const TRect& B)
{
    if (A.IsEmpty())
        return B;
    if (B.IsEmpty())
        return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

TRect intersect(const TRect& A, const TRect& B)
{
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

kvt::backend::NativeForm* nativeForm(const TCustomForm* Form)
{
    return static_cast<kvt::backend::NativeForm*>(Form->Native());
}

} // namespace

// ---------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FSurface(std::make_unique<TBitmap>())
{
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetNative(kvt::backend::CreateFormWindow(this));
    TApplication::armExitRelease();
}

TCustomForm::~TCustomForm()
{
    // Controls go first, while the form and its surface are still whole.
    Destroying();
    DestroyComponents();
    if (FOnDestroy)
        FOnDestroy(this);
    Application->formDestroyed(this);
}

std::unique_ptr<TBitmap> TCustomForm::GetFormImage()
{
    const kvt::backend::DecodedImage shot = nativeForm(this)->Grab();
    auto image = std::make_unique<TBitmap>();
    // The shot is in device pixels: at a whole ratio each form pixel is a
    // block of them, at a fractional one they are taken one for one.
    int scale = Width() > 0 && Height() > 0 ? shot.Width / Width() : 1;
    if (scale < 1 || scale > TBitmap::MaxScale || shot.Width != Width() * scale || shot.Height != Height() * scale)
        scale = 1;
    image->SetScale(scale);
    image->SetSize(shot.Width / scale, shot.Height / scale);
    const std::size_t count = static_cast<std::size_t>(shot.Width) * static_cast<std::size_t>(shot.Height);
    std::copy_n(shot.Pixels.begin(), std::min(count, shot.Pixels.size()), image->PixelData());
    return image;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    if (auto* native = nativeForm(this))
        native->SetFixedSize(Value == bsDialog || Value == bsSingle || Value == bsToolWindow || Value == bsNone);
}

void TCustomForm::CaptionChanged()
{
    if (auto* native = nativeForm(this))
        native->SetCaption(Caption());
}

void TCustomForm::BoundsChanged()
{
    TWinControl::BoundsChanged();
    // Sized at the scale that the new size allows, so that a change of scale never has to fail.
    FSurface->SetScale(1);
    FSurface->SetSize(Width(), Height());
    FDeviceScale = 1;
    followDeviceScale();
    Invalidate();
}

void TCustomForm::ColorChanged()
{
    TWinControl::ColorChanged();
    Invalidate();
}

void TCustomForm::DoShow()
{
    if (FOnShow)
        FOnShow(this);
}

void TCustomForm::Show()
{
    if (FShowing)
        return;
    DoShow();
    FShowing = true;
    TWinControl::SetVisible(true);
    Invalidate();
    Update();
    if (auto* native = nativeForm(this))
        native->Show(FPosition == poScreenCenter || FPosition == poDesktopCenter);
}

void TCustomForm::Hide()
{
    FShowing = false;
    TWinControl::SetVisible(false);
    if (auto* native = nativeForm(this))
        native->Hide();
}

void TCustomForm::InvalidateRect(const TRect& R)
{
    const TRect area = intersect(R, {0, 0, FSurface->Width(), FSurface->Height()});
    if (area.IsEmpty())
        return;
    FDirty = unite(FDirty, area);
    if (auto* native = nativeForm(this))
        native->UpdateRect(area.Left, area.Top, area.Width(), area.Height());
}

void TCustomForm::Invalidate() { InvalidateRect({0, 0, FSurface->Width(), FSurface->Height()}); }

void TCustomForm::Repaint()
{
    Invalidate();
    Update();
}

void TCustomForm::Update()
{
    followDeviceScale();
    const TRect area = FDirty;
    FDirty = {};
    if (area.IsEmpty())
        return;
    TCanvas* canvas = FSurface->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(area);
    for (int i = 0; i < ControlCount(); ++i) {
        auto* control = dynamic_cast<TGraphicControl*>(Controls(i));
        if (control == nullptr || !(control->Visible() || control->ComponentState().Contains(csDesigning)))
            continue;
        if (!intersect(control->BoundsRect(), area).IsEmpty())
            control->Paint();
    }
    SurfaceChanged(area);
}

void TCustomForm::followDeviceScale()
{
    auto* native = nativeForm(this);
    const int scale = native != nullptr ? native->DeviceScale() : 1;
    // Only a change of the window's scale is followed, so that the surface
    // may be set to another scale in between (to paint off the screen's).
    if (scale == FDeviceScale)
        return;
    FDeviceScale = scale;
    // A surface too large for the device's scale takes the largest that fits
    // (Qt enlarges the rest); at scale 1 its size is checked as ever.
    const long long w = FSurface->Width(), h = FSurface->Height();
    int fits = scale;
    while (fits > 1 &&
           (w * fits > TBitmap::MaxDimension || h * fits > TBitmap::MaxDimension ||
            w * fits * h * fits > TBitmap::MaxPixels))
        --fits;
    if (fits != FSurface->Scale()) {
        FSurface->SetScale(fits);
        FDirty = {0, 0, FSurface->Width(), FSurface->Height()};
    }
}

void TCustomForm::SurfaceChanged(const TRect& R)
{
    if (auto* native = nativeForm(this); native && FShowing)
        native->UpdateRect(R.Left, R.Top, R.Width(), R.Height());
}

// ---------------------------------------------------------------- TApplication

namespace {
TApplication& applicationInstance()
{
    // What the application still owns when it goes among the static objects
    // (when nothing released it earlier) gives back hidden windows, timers
    // and font handles on its way. The tables behind those are made here,
    // before the application, so that they are destroyed after it.
    (void)win32::LiveWindowCount();
    (void)win32::LiveFontHandleCount();
    (void)win32::DefaultTimerService();
    static TApplication app(nullptr);
    return app;
}
} // namespace

TApplication* Application = &applicationInstance();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication()
{
    Destroying();
    DestroyComponents();
}

void TApplication::Initialize()
{
    kvt::backend::EnsureApplication();
    armExitRelease();
}

// Forms left to the application when the program ends must go before the
// static objects are destroyed: Qt makes many of its own on first use, and
// those are destroyed before the application, which is made before main.
// The GUI thread's thread-local objects are destroyed first of all when main
// returns or exit is called; a Qt application object that the program made
// itself and destroys at the end of main runs its clean-up routines earlier
// still, while its widgets are whole.
struct TApplication::ExitRelease {
    ExitRelease() = default;
    ExitRelease(const ExitRelease&) = delete;
    ExitRelease& operator=(const ExitRelease&) = delete;
    ~ExitRelease() { releaseAtExit(); }
};

void TApplication::armExitRelease()
{
    thread_local ExitRelease release;
    (void)release;
    kvt::backend::AtApplicationExit(&TApplication::releaseAtExit);
}

void TApplication::releaseAtExit() { Application->releaseComponents(); }

void TApplication::releaseComponents()
{
    DestroyComponents();
    FMainForm = nullptr;
}

void TApplication::adoptForm(TCustomForm* Form)
{
    try {
        InitInheritedComponent(Form);
    } catch (...) {
        delete Form;
        throw;
    }
    if (FMainForm == nullptr)
        FMainForm = Form;
}

void TApplication::formDestroyed(const TCustomForm* Form)
{
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    if (FMainForm == nullptr)
        return;
    try {
        FMainForm->Show();
    } catch (const Exception& e) {
        HandleException(this, e);
    }
    kvt::backend::RunEventLoop();
    // The forms go now, while the backend and everything they use still
    // exist, not among the static objects at exit.
    releaseComponents();
}

void TApplication::ProcessMessages() { kvt::backend::ProcessEvents(); }

void TApplication::Terminate() { kvt::backend::QuitEventLoop(); }

void TApplication::HandleException(TObject* Sender)
{
    try {
        throw;
    } catch (const Exception& e) {
        HandleException(Sender, e);
    } catch (const std::exception& e) {
        HandleException(Sender, Exception(e.what()));
    } catch (...) {
        HandleException(Sender, Exception("Unknown exception"));
    }
}

void TApplication::HandleException(TObject* Sender, const Exception& E)
{
    if (FOnException) {
        FOnException(Sender, E);
        return;
    }
    std::string text = E.Message();
    if (!text.empty() && text.back() != '.')
        text += '.';
    kvt::backend::ShowMessage(text);
}

void InitInheritedComponent(TCustomForm* Form)
{
    std::string name = Form->ClassName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string* text = FindFormResource(name);
    if (text == nullptr)
        throw EResNotFound(Format(msg::ResNotFound, {name}));
    ReadComponentText(*text, Form);
}

// ---------------------------------------------------------------- registration

void registerFormsClasses()
{
    RegisterClassInfo(TClassTable<TCustomForm>()
                          .String("Caption", &TControl::Caption, &TControl::SetCaption)
                          .Int("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
                          .Int("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
                          .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
                          .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
                          .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
                          .Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
                          .Int("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight)
                          .Bool("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
                          .Event("OnShow", &TCustomForm::SetOnShow)
                          .Event("OnCreate", &TCustomForm::SetOnCreate)
                          .Event("OnDestroy", &TCustomForm::SetOnDestroy)
                          .Done());
    RegisterClassInfo(TClassTable<TForm>().Creatable().Done());
}
