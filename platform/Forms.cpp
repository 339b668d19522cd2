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

kvt::backend::NativeForm* nativeForm(const TCustomForm* Form)
{
    return static_cast<kvt::backend::NativeForm*>(Form->Native());
}

} // namespace

// ---------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), TSurfaceOwner(this)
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
    SizeSurface();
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

void TCustomForm::SurfaceMarked(const TRect& R)
{
    if (auto* native = nativeForm(this))
        native->UpdateRect(R.Left, R.Top, R.Width(), R.Height());
}

void TCustomForm::Invalidate() { InvalidateRect({0, 0, Surface()->Width(), Surface()->Height()}); }

void TCustomForm::Repaint()
{
    Invalidate();
    Update();
}

int TCustomForm::DeviceScale() const
{
    auto* native = nativeForm(this);
    return native != nullptr ? native->DeviceScale() : 1;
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
