// Widgets of the standard controls: scroll bar, check box, push button and
// radio group.
#include <QBuffer>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Forms.h"
#include "QtWidgets.h"
#include "backend/Backend.h"

namespace kvt::backend {

namespace {

template <typename W>
W* newWidget()
{
    EnsureApplication();
    return new W;
}

QString qtText(const std::string& Text) { return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())); }

// ---------------------------------------------------------------- scroll bar

// Qt's scroll bars invert their controls so that Down and the wheel move a
// vertical bar down; that also turns Left and Right around on a horizontal
// one. The framework's bars step towards the arrow key's side.
class ScrollBarWidget final : public QScrollBar {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool left = e->key() == Qt::Key_Left, right = e->key() == Qt::Key_Right;
        if (orientation() == Qt::Horizontal && (left || right) && e->modifiers() == Qt::NoModifier) {
            const bool towardsMax = right != isRightToLeft();
            triggerAction(towardsMax ? SliderSingleStepAdd : SliderSingleStepSub);
            e->accept();
            return;
        }
        QScrollBar::keyPressEvent(e);
    }
    // The style draws no focus for a scroll bar; a keyboard user needs to
    // see where the arrow keys go.
    void paintEvent(QPaintEvent* e) override
    {
        QScrollBar::paintEvent(e);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.state |= QStyle::State_KeyboardFocusChange; // also after a click
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

// Qt's styles divide by Max - Min + PageStep in 32 bits, which wraps to 0 for
// the widest framework ranges. A range of up to qtSpan positions is given to
// Qt as it is; a wider one is scaled onto 0..qtSpan, positions mapped both
// ways, rounded to the nearest.
class ScrollRangeMap {
public:
    static constexpr long long qtSpan = 1LL << 30;

    void setRange(int Min, int Max)
    {
        FMin = Min;
        FSpan = std::max(static_cast<long long>(Max) - Min, 0LL);
    }
    bool scaled() const { return FSpan > qtSpan; }
    int qtMin() const { return scaled() ? 0 : FMin; }
    int qtMax() const { return scaled() ? static_cast<int>(qtSpan) : static_cast<int>(FMin + FSpan); }
    int toQt(int Position) const
    {
        if (!scaled())
            return Position;
        const long long offset = std::clamp(static_cast<long long>(Position) - FMin, 0LL, FSpan);
        return static_cast<int>((offset * qtSpan + FSpan / 2) / FSpan); // both below 2^32: no overflow
    }
    int fromQt(int Value) const
    {
        if (!scaled())
            return Value;
        const long long q = std::clamp(static_cast<long long>(Value), 0LL, qtSpan);
        return static_cast<int>(FMin + (q * FSpan + qtSpan / 2) / qtSpan);
    }

private:
    long long FMin = 0;
    long long FSpan = 0;
};

class ScrollBarImpl final : public NativeWidget, public NativeScrollBar {
public:
    ScrollBarImpl(TWinControl* Control, std::function<void(int)> OnUserScroll)
        : NativeWidget(newWidget<ScrollBarWidget>(), Control), FBar(static_cast<QScrollBar*>(Widget()))
    {
        FBar->setOrientation(Qt::Horizontal);
        FBar->setFocusPolicy(Qt::StrongFocus);
        // Tracking (Qt's default) reports the thumb at every step of a drag.
        FBar->setTracking(true);
        QObject::connect(FBar, &QScrollBar::valueChanged, FBar,
                         [this, Control, OnUserScroll = std::move(OnUserScroll)](int Value) {
                             guarded(Control, [&] { OnUserScroll(FMap.fromQt(Value)); });
                         });
    }

    void SetVertical(bool Vertical) override
    {
        const QSignalBlocker blocker(FBar);
        FBar->setOrientation(Vertical ? Qt::Vertical : Qt::Horizontal);
    }
    void SetRange(int Min, int Max) override
    {
        const QSignalBlocker blocker(FBar);
        FMap.setRange(Min, Max);
        FBar->setRange(FMap.qtMin(), FMap.qtMax());
    }
    void SetSteps(int SmallStep, int LargeStep) override
    {
        const QSignalBlocker blocker(FBar);
        FBar->setSingleStep(SmallStep);
        FBar->setPageStep(LargeStep);
    }
    void SetPosition(int Position) override
    {
        const QSignalBlocker blocker(FBar);
        FBar->setValue(FMap.toQt(Position));
    }

private:
    QScrollBar* FBar;
    ScrollRangeMap FMap;
};

// ---------------------------------------------------------------- check box

// Qt's own cycle with a third state runs unchecked, partial, checked; the
// framework's goes from grayed to checked even where a user cannot reach grayed.
class CheckBoxWidget final : public QCheckBox {
public:
    bool AllowGrayed = false;

protected:
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked: setCheckState(AllowGrayed ? Qt::PartiallyChecked : Qt::Checked); break;
        case Qt::PartiallyChecked: setCheckState(Qt::Checked); break;
        case Qt::Checked: setCheckState(Qt::Unchecked); break;
        }
    }
};

CheckState frameworkState(int QtState)
{
    switch (QtState) {
    case Qt::Checked: return CheckState::Checked;
    case Qt::PartiallyChecked: return CheckState::Grayed;
    default: return CheckState::Unchecked;
    }
}

Qt::CheckState qtState(CheckState State)
{
    switch (State) {
    case CheckState::Checked: return Qt::Checked;
    case CheckState::Grayed: return Qt::PartiallyChecked;
    case CheckState::Unchecked: break;
    }
    return Qt::Unchecked;
}

class CheckBoxImpl final : public NativeWidget, public NativeCheckBox {
public:
    CheckBoxImpl(TWinControl* Control, std::function<void(CheckState)> OnUserToggle)
        : NativeWidget(newWidget<CheckBoxWidget>(), Control), FBox(static_cast<CheckBoxWidget*>(Widget()))
    {
        auto report = [Control, OnUserToggle = std::move(OnUserToggle)](auto QtState) {
            guarded(Control, [&] { OnUserToggle(frameworkState(static_cast<int>(QtState))); });
        };
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        QObject::connect(FBox, &QCheckBox::checkStateChanged, FBox, report);
#else
        QObject::connect(FBox, &QCheckBox::stateChanged, FBox, report);
#endif
    }

    void SetCaption(const std::string& Caption) override { FBox->setText(qtText(Caption)); }
    void SetAllowGrayed(bool AllowGrayed) override { FBox->AllowGrayed = AllowGrayed; }
    void SetState(CheckState State) override
    {
        const QSignalBlocker blocker(FBox);
        FBox->setCheckState(qtState(State));
    }

private:
    CheckBoxWidget* FBox;
};

// ---------------------------------------------------------------- push button

class ButtonImpl final : public NativeWidget, public NativeButton {
public:
    ButtonImpl(TWinControl* Control, std::function<void()> OnUserClick)
        : NativeWidget(newWidget<QPushButton>(), Control), FButton(static_cast<QPushButton*>(Widget()))
    {
        QObject::connect(FButton, &QPushButton::clicked, FButton,
                         [Control, OnUserClick = std::move(OnUserClick)] { guarded(Control, OnUserClick); });
    }

    void SetCaption(const std::string& Caption) override { FButton->setText(qtText(Caption)); }

private:
    QPushButton* FButton;
};

// ---------------------------------------------------------------- radio group

// The style draws a group box's frame from an image file, and Qt's first
// image read looks through, and loads, every image-format plug-in: a few
// milliseconds in the window's first paint. The first group box has that
// done on a thread while the window is still being built; a group box's
// paint (and its end) waits for the thread, so no image read runs beside it
// and none outlives the group boxes.
class ImageFormatsWarmUp {
public:
    static void start()
    {
        ImageFormatsWarmUp& self = instance();
        std::call_once(self.FStarted, [&self] { self.FThread = std::thread(&ImageFormatsWarmUp::lookThrough); });
    }
    static void finish()
    {
        ImageFormatsWarmUp& self = instance();
        const std::lock_guard<std::mutex> lock(self.FJoining);
        if (self.FThread.joinable())
            self.FThread.join();
    }
    ~ImageFormatsWarmUp() { finish(); }

private:
    static ImageFormatsWarmUp& instance()
    {
        static ImageFormatsWarmUp self;
        return self;
    }
    // Bytes no plug-in takes, so that each is asked (and loaded) in turn.
    static void lookThrough()
    {
        QByteArray bytes("kvt");
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader(&device).canRead();
    }

    std::once_flag FStarted;
    std::mutex FJoining;
    std::thread FThread;
};

class RadioGroupWidget final : public QGroupBox {
public:
    RadioGroupWidget(TWinControl* Control, std::function<void(int)> OnUserSelect)
        : FControl(Control), FOnUserSelect(std::move(OnUserSelect))
    {
        ImageFormatsWarmUp::start();
    }
    ~RadioGroupWidget() override { ImageFormatsWarmUp::finish(); }

    void setItems(const std::vector<std::string>& Items)
    {
        for (QRadioButton* button : FButtons)
            discard(button);
        FButtons.clear();
        for (std::size_t i = 0; i < Items.size(); ++i) {
            auto* button = new QRadioButton(qtText(Items[i]), this);
            const int index = static_cast<int>(i);
            connect(button, &QRadioButton::toggled, this, [this, index](bool Checked) {
                updateTabStop();
                if (Checked)
                    userSelected(index);
            });
            button->installEventFilter(this);
            FButtons.push_back(button);
        }
        updateTabStop();
        arrange();
        // Shown once placed: a button shown without a size first sizes
        // itself to its text, which the placing then throws away.
        for (QRadioButton* button : FButtons)
            button->show();
    }

    void setColumns(int Columns)
    {
        FColumns = std::max(Columns, 1);
        arrange();
    }

    void setItemIndex(int Index)
    {
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(FButtons.size());
        for (QRadioButton* button : FButtons)
            blockers.emplace_back(button);
        if (Index >= 0 && Index < static_cast<int>(FButtons.size())) {
            FButtons[static_cast<std::size_t>(Index)]->setChecked(true); // unchecks the others
            updateTabStop();
            return;
        }
        // An exclusive button refuses to be unchecked on its own.
        for (QRadioButton* button : FButtons)
            if (button->isChecked()) {
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
        updateTabStop();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ImageFormatsWarmUp::finish();
        QGroupBox::paintEvent(e);
    }
    // In one column every arrow key moves to the neighbouring item, round
    // the ends, and selects it; more columns keep the style's own moves.
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || FColumns != 1)
            return QGroupBox::eventFilter(Watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Down:
        case Qt::Key_Right: step = 1; break;
        default: return QGroupBox::eventFilter(Watched, e);
        }
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QGroupBox::eventFilter(Watched, e);
        const auto at = std::find(FButtons.begin(), FButtons.end(), Watched);
        if (at == FButtons.end())
            return QGroupBox::eventFilter(Watched, e);
        const int count = static_cast<int>(FButtons.size());
        const int next = (static_cast<int>(at - FButtons.begin()) + step + count) % count;
        QRadioButton* target = FButtons[static_cast<std::size_t>(next)];
        target->setFocus(Qt::OtherFocusReason);
        target->setChecked(true);
        return true;
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QGroupBox::resizeEvent(e);
        arrange();
    }
    void changeEvent(QEvent* e) override
    {
        QGroupBox::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            arrange();
    }

private:
    // Inside the frame (below the caption, as the style draws it) the buttons
    // share equal cells, down a column before the next column starts; what
    // the rows leave over is split above and below them.
    void arrange()
    {
        const int count = static_cast<int>(FButtons.size());
        if (count == 0)
            return;
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect inside =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this) & rect();
        const int rows = (count + FColumns - 1) / FColumns;
        const int cellWidth = std::max((inside.width() - 2 * horizontalInset) / FColumns, 0);
        const int cellHeight = std::max(inside.height(), 0) / rows;
        const int firstTop = inside.top() + (std::max(inside.height(), 0) % rows) / 2;
        for (int i = 0; i < count; ++i) {
            const int column = i / rows, row = i % rows;
            FButtons[static_cast<std::size_t>(i)]->setGeometry(inside.left() + horizontalInset + column * cellWidth,
                                                               firstTop + row * cellHeight, cellWidth, cellHeight);
        }
    }

    // Tab reaches the group at its checked item (the first when none is):
    // the other items take the focus only from a click or an arrow key.
    void updateTabStop()
    {
        const bool noneChecked =
            std::none_of(FButtons.begin(), FButtons.end(), [](const QRadioButton* b) { return b->isChecked(); });
        for (std::size_t i = 0; i < FButtons.size(); ++i) {
            const bool stop = FButtons[i]->isChecked() || (noneChecked && i == 0);
            FButtons[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    void userSelected(int Index)
    {
        ++FDispatching;
        guarded(FControl, [&] { FOnUserSelect(Index); });
        --FDispatching;
    }

    // A handler may replace the items while one of the buttons is still
    // delivering its signal: that one must outlive the call.
    void discard(QRadioButton* Button)
    {
        if (FDispatching == 0) {
            delete Button;
            return;
        }
        Button->hide();
        Button->setParent(nullptr);
        Button->deleteLater();
    }

    static constexpr int horizontalInset = 4;

    TWinControl* FControl;
    std::function<void(int)> FOnUserSelect;
    std::vector<QRadioButton*> FButtons;
    int FColumns = 1;
    int FDispatching = 0;
};

class RadioGroupImpl final : public NativeWidget, public NativeRadioGroup {
public:
    RadioGroupImpl(TWinControl* Control, std::function<void(int)> OnUserSelect)
        : NativeWidget((EnsureApplication(), new RadioGroupWidget(Control, std::move(OnUserSelect))), Control),
          FGroup(static_cast<RadioGroupWidget*>(Widget()))
    {
    }

    void SetCaption(const std::string& Caption) override { FGroup->setTitle(qtText(Caption)); }
    void SetItems(const std::vector<std::string>& Items) override { FGroup->setItems(Items); }
    void SetColumns(int Columns) override { FGroup->setColumns(Columns); }
    void SetItemIndex(int Index) override { FGroup->setItemIndex(Index); }

private:
    RadioGroupWidget* FGroup;
};

// Makes the native control and hands out its control-specific side.
template <typename Impl, typename Side, typename Callback>
std::unique_ptr<NativeControl> create(TWinControl* Control, Side*& Widget, Callback&& OnUser)
{
    auto native = std::make_unique<Impl>(Control, std::forward<Callback>(OnUser));
    Widget = native.get();
    return native;
}

} // namespace

std::unique_ptr<NativeControl> CreateScrollBar(TWinControl* Control, NativeScrollBar*& Widget,
                                               std::function<void(int Position)> OnUserScroll)
{
    return create<ScrollBarImpl>(Control, Widget, std::move(OnUserScroll));
}

std::unique_ptr<NativeControl> CreateCheckBox(TWinControl* Control, NativeCheckBox*& Widget,
                                              std::function<void(CheckState State)> OnUserToggle)
{
    return create<CheckBoxImpl>(Control, Widget, std::move(OnUserToggle));
}

std::unique_ptr<NativeControl> CreateButton(TWinControl* Control, NativeButton*& Widget,
                                            std::function<void()> OnUserClick)
{
    return create<ButtonImpl>(Control, Widget, std::move(OnUserClick));
}

std::unique_ptr<NativeControl> CreateRadioGroup(TWinControl* Control, NativeRadioGroup*& Widget,
                                                std::function<void(int Index)> OnUserSelect)
{
    return create<RadioGroupImpl>(Control, Widget, std::move(OnUserSelect));
}

} // namespace kvt::backend
