#pragma once
// Forms and the application object. A form owns a surface bitmap of its
// client area: graphic controls draw into it, and the backend shows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "KvtPlatformExport.h"

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TFormBorderStyle);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TPosition);

class KVT_PLATFORM_EXPORT TCustomForm : public TWinControl, public TSurfaceOwner {
    KVT_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // A form's width and height are those of its client area.
    int ClientWidth() const override { return Width(); }
    int ClientHeight() const override { return Height(); }
    void SetClientWidth(int Value) { SetWidth(Value); }
    void SetClientHeight(int Value) { SetHeight(Value); }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int Value) { FTextHeight = Value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
    void SetOnShow(TNotifyEvent Handler) { FOnShow = std::move(Handler); }
    void SetOnCreate(TNotifyEvent Handler) { FOnCreate = std::move(Handler); }
    void SetOnDestroy(TNotifyEvent Handler) { FOnDestroy = std::move(Handler); }

    // Raises OnShow, then makes the window visible.
    void Show();
    void Hide();
    bool Showing() const { return FShowing; }

    // The surface (TSurfaceOwner) is what the client area shows: the form's
    // colour and its graphic controls, at the window's device scale.
    // The client area as it is on screen: the surface with the windowed
    // controls drawn over it, one pixel per form pixel at the surface's scale
    // (one per device pixel when that does not divide the screen's); the
    // paint cycle runs for what is marked.
    std::unique_ptr<TBitmap> GetFormImage();
    void SurfaceChanged(const TRect& R) override;

    void Invalidate() override;
    void Repaint() override;

protected:
    virtual void DoShow();
    void BoundsChanged() override;
    void ColorChanged() override;
    void CaptionChanged() override;
    void SurfaceMarked(const TRect& R) override;
    int DeviceScale() const override;

private:
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    bool FScaled = true;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    bool FShowing = false;
    TNotifyEvent FOnShow, FOnCreate, FOnDestroy;
};

class KVT_PLATFORM_EXPORT TForm : public TCustomForm {
    KVT_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A form class whose layout is a stored definition: the resource named after
// the class (upper case) is read into a new instance.
template <typename T>
concept FormClass = std::derived_from<T, TCustomForm>;

class KVT_PLATFORM_EXPORT TApplication : public TComponent {
    KVT_CLASS(TApplication, TComponent)
public:
    using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Creates the backend's application object if there is none yet.
    void Initialize();
    // Creates a form of class T from its resource, stores it in Reference
    // and makes the first form created the main form.
    template <FormClass T>
    void CreateForm(T*& Reference)
    {
        auto* form = new T(this);
        Reference = form;
        adoptForm(form);
    }
    // Shows the main form and runs the event loop until it closes.
    void Run();
    void ProcessMessages();
    void Terminate();
    TCustomForm* MainForm() const { return FMainForm; }

    // For an exception that reached the event loop: OnException if assigned,
    // else the message is shown to the user.
    void HandleException(TObject* Sender);
    void HandleException(TObject* Sender, const Exception& E);
    void SetOnException(TExceptionEvent Handler) { FOnException = std::move(Handler); }

private:
    friend class TCustomForm;
    struct ExitRelease;
    // Makes sure that what the application still owns when the program ends
    // is freed while Qt and the framework's tables are whole.
    static void armExitRelease();
    static void releaseAtExit();
    void releaseComponents();
    void adoptForm(TCustomForm* Form);
    // A form going away stops being the main form.
    void formDestroyed(const TCustomForm* Form);

    TCustomForm* FMainForm = nullptr;
    TExceptionEvent FOnException;
};

extern KVT_PLATFORM_EXPORT TApplication* Application;

// Reads the stored definition resource of Form's class into it.
KVT_PLATFORM_EXPORT void InitInheritedComponent(TCustomForm* Form);
