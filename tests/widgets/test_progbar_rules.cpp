// KvtProgBarWidget against QProgressBar's rules: the range and the value, the
// orientation, the value text's alignment, a NOTIFY signal for every property,
// errors as a signal and a warning, never as a box.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMetaProperty>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <Forms.h>
#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

namespace {

// Counts what reaches the framework's exception handler (a message box
// without one) and Qt's warnings, while it lives.
struct ErrorWatch {
    ErrorWatch()
    {
        Application->SetOnException([this](TObject*, const Exception& E) { Handled.push_back(E.Message()); });
        current = this;
        previous = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
            if (Type == QtWarningMsg && Text.startsWith("KvtProgBarWidget"))
                current->Warnings.push_back(Text);
        });
    }
    ~ErrorWatch()
    {
        qInstallMessageHandler(previous);
        Application->SetOnException(nullptr);
        current = nullptr;
    }
    std::vector<std::string> Handled;
    QStringList Warnings;
    static inline ErrorWatch* current = nullptr;
    QtMessageHandler previous;
};

struct Op {
    enum Kind { Range, Minimum, Maximum, Value, Reset } kind;
    int a = 0, b = 0;
};

void apply(QProgressBar& Qt, KvtProgBarWidget& Kvt, const Op& op)
{
    switch (op.kind) {
    case Op::Range:
        Qt.setRange(op.a, op.b);
        Kvt.setRange(op.a, op.b);
        break;
    case Op::Minimum:
        Qt.setMinimum(op.a);
        Kvt.setMinimum(op.a);
        break;
    case Op::Maximum:
        Qt.setMaximum(op.a);
        Kvt.setMaximum(op.a);
        break;
    case Op::Value:
        Qt.setValue(op.a);
        Kvt.setValue(op.a);
        break;
    case Op::Reset:
        Qt.reset();
        Kvt.reset();
        break;
    }
}

} // namespace

// Each row runs on a QProgressBar and on the widget from 0..100 at 10: after
// every step both read the same range, value and whether there is text.
TEST(ProgBarRules, RangeAndValueAsQProgressBar)
{
    const struct {
        const char* name;
        std::vector<Op> ops;
    } rows[] = {
        {"minimum first, as uic writes 100..200", {{Op::Minimum, 100}, {Op::Maximum, 200}, {Op::Value, 150}}},
        {"value outside the range is ignored", {{Op::Value, 150}, {Op::Value, -1}, {Op::Value, 100}}},
        {"a raised minimum resets the value below it", {{Op::Value, 40}, {Op::Minimum, 50}, {Op::Value, 60}}},
        {"a lowered maximum resets the value above it", {{Op::Value, 40}, {Op::Maximum, 30}}},
        {"a maximum below the minimum takes the minimum", {{Op::Range, 20, 10}, {Op::Value, 20}, {Op::Value, 21}}},
        {"a minimum above the maximum takes both", {{Op::Minimum, 300}, {Op::Maximum, 400}}},
        {"a range that holds the value keeps it", {{Op::Value, 60}, {Op::Range, 50, 70}, {Op::Range, -5, 60}}},
        {"the busy range takes any value", {{Op::Range, 0, 0}, {Op::Value, 55}, {Op::Value, -7}}},
        {"out of the busy range with the value it held", {{Op::Range, 0, 0}, {Op::Value, 55}, {Op::Range, 0, 100}}},
        {"an empty range at 5", {{Op::Value, 5}, {Op::Range, 5, 5}, {Op::Value, 5}, {Op::Value, 6}}},
        {"reset, then the minimum as value", {{Op::Reset}, {Op::Value, 0}, {Op::Value, 30}}},
        {"the same range twice", {{Op::Range, 0, 100}, {Op::Range, 0, 100}, {Op::Value, 10}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QProgressBar qt;
        qt.setValue(10);
        KvtProgBarWidget kvt;
        ASSERT_EQ(kvt.value(), 10);
        QSignalSpy qtValues(&qt, &QProgressBar::valueChanged);
        QSignalSpy kvtValues(&kvt, &KvtProgBarWidget::valueChanged);
        ErrorWatch errors;
        for (const Op& op : row.ops) {
            apply(qt, kvt, op);
            EXPECT_EQ(kvt.minimum(), qt.minimum());
            EXPECT_EQ(kvt.maximum(), qt.maximum());
            EXPECT_EQ(kvt.value(), qt.value());
            EXPECT_EQ(kvt.text().isEmpty(), qt.text().isEmpty()) << qt.text().toStdString();
        }
        ASSERT_EQ(kvtValues.count(), qtValues.count());
        for (int i = 0; i < qtValues.count(); ++i)
            EXPECT_EQ(kvtValues[i][0].toDouble(), qtValues[i][0].toInt());
        EXPECT_TRUE(errors.Handled.empty()) << errors.Handled.front();
        EXPECT_TRUE(errors.Warnings.isEmpty()) << errors.Warnings.join('\n').toStdString();
    }
}

// Minimum equal to maximum draws an empty bar, 0..0 the busy block, and
// neither reaches the framework's handler (the box) nor paintError.
TEST(ProgBarRules, EmptyRangeDrawsAnEmptyBarAndZeroRangeTheBlock)
{
    ErrorWatch errors;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* empty = new KvtProgBarWidget;
    auto* busy = new KvtProgBarWidget;
    auto* reference = new KvtProgBarWidget;
    for (KvtProgBarWidget* w : {empty, busy, reference})
        layout->addWidget(w);
    QSignalSpy emptyErrors(empty, &KvtProgBarWidget::paintError);
    QSignalSpy busyErrors(busy, &KvtProgBarWidget::paintError);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    empty->setValue(42);
    empty->setRange(42, 42);
    busy->setRange(0, 0);
    reference->setValue(0);
    reference->setTextVisible(false);
    empty->setTextVisible(false);
    EXPECT_EQ(empty->minimum(), 42);
    EXPECT_EQ(empty->maximum(), 42);
    EXPECT_FALSE(empty->busy());
    EXPECT_TRUE(busy->busy());
    EXPECT_TRUE(busy->text().isEmpty());
    // Empty is a bar at its minimum: the same pixels as 0 of 0..100.
    EXPECT_EQ(empty->grab().toImage(), reference->grab().toImage());
    // The block is in the bar's colour, where a bar at 0 shows none.
    const QImage block = busy->grab().toImage();
    int blue = 0;
    for (int x = 0; x < block.width(); ++x)
        blue += block.pixelColor(x, block.height() / 2) == busy->colorMin();
    EXPECT_GT(blue, 4);
    // Back to a range, the block goes.
    busy->setRange(0, 100);
    EXPECT_FALSE(busy->busy());
    // Explicitly busy stays busy through range changes.
    busy->setBusy(true);
    busy->setRange(0, 0);
    busy->setRange(0, 10);
    EXPECT_TRUE(busy->busy());

    EXPECT_EQ(emptyErrors.count(), 0);
    EXPECT_EQ(busyErrors.count(), 0);
    EXPECT_TRUE(errors.Handled.empty());
}

// What the bar raises from a widget's write goes to paintError each time and
// to qWarning once per distinct message; the widget keeps working.
TEST(ProgBarRules, ErrorsGoToASignalAndOneWarningEach)
{
    ErrorWatch errors;
    KvtProgBarWidget w;
    QSignalSpy spy(&w, &KvtProgBarWidget::paintError);
    std::string message = "one";
    w.bar()->SetOnShowValue([&](TObject*, std::string&) { throw EKVTError(message); });
    w.setValue(20);
    message = "two";
    w.setValue(30);
    message = "one";
    w.setTextFormat(QStringLiteral("%v %"));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("one"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("two"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("one"));
    EXPECT_EQ(errors.Warnings.size(), 2);
    EXPECT_TRUE(errors.Handled.empty());
    // The writes themselves took effect.
    EXPECT_EQ(w.value(), 30);
    EXPECT_EQ(w.textFormat(), QStringLiteral("%v %"));
    w.bar()->SetOnShowValue(nullptr);
    // A bar too large to paint (in a small window, which is all Qt draws)
    // says so as a signal at its paint; it paints again once it fits.
    QWidget window;
    window.resize(200, 50);
    auto* large = new KvtProgBarWidget(&window);
    QSignalSpy largeErrors(large, &KvtProgBarWidget::paintError);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    large->setGeometry(0, 0, 40000, 40000);
    large->repaint();
    EXPECT_GE(largeErrors.count(), 1);
    EXPECT_TRUE(errors.Handled.empty());
    large->setGeometry(0, 0, 200, 30);
    largeErrors.clear();
    large->setValue(50);
    large->repaint();
    EXPECT_EQ(largeErrors.count(), 0);
    EXPECT_EQ(large->grab().toImage().pixelColor(60, 15), large->colorMin());
}

TEST(ProgBarRules, OrientationAndInvertedAppearanceAreTheFourDirections)
{
    const struct {
        Qt::Orientation orientation;
        bool inverted;
        KvtProgBarWidget::Direction direction;
    } rows[] = {{Qt::Horizontal, false, KvtProgBarWidget::Rightward},
                {Qt::Horizontal, true, KvtProgBarWidget::Leftward},
                {Qt::Vertical, false, KvtProgBarWidget::Upward},
                {Qt::Vertical, true, KvtProgBarWidget::Downward}};
    for (const auto& row : rows) {
        KvtProgBarWidget w;
        QSignalSpy orientations(&w, &KvtProgBarWidget::orientationChanged);
        QSignalSpy inversions(&w, &KvtProgBarWidget::invertedAppearanceChanged);
        w.setOrientation(row.orientation);
        w.setInvertedAppearance(row.inverted);
        EXPECT_EQ(w.direction(), row.direction);
        EXPECT_EQ(static_cast<int>(w.bar()->Direction()), static_cast<int>(row.direction));
        EXPECT_EQ(orientations.count(), row.orientation == Qt::Vertical ? 1 : 0);
        EXPECT_EQ(inversions.count(), row.inverted ? 1 : 0);
        // And back from the direction.
        w.setDirection(row.direction);
        EXPECT_EQ(w.orientation(), row.orientation);
        EXPECT_EQ(w.invertedAppearance(), row.inverted);
        // Hints and policy are the horizontal bar's, transposed.
        KvtProgBarWidget horizontal;
        const bool vertical = row.orientation == Qt::Vertical;
        EXPECT_EQ(w.sizeHint(), vertical ? horizontal.sizeHint().transposed() : horizontal.sizeHint());
        EXPECT_EQ(w.sizePolicy(), vertical ? horizontal.sizePolicy().transposed() : horizontal.sizePolicy());
    }
    // A policy someone set stays as it is.
    KvtProgBarWidget fixed;
    fixed.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fixed.setOrientation(Qt::Vertical);
    EXPECT_EQ(fixed.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(fixed.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(ProgBarRules, VerticalBarInALayoutIsTallAndNarrow)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* vertical = new KvtProgBarWidget;
    vertical->setOrientation(Qt::Vertical);
    layout->addWidget(vertical);
    layout->addWidget(new KvtProgBarWidget);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GT(vertical->height(), 200);
    EXPECT_LT(vertical->width(), 60);
    EXPECT_EQ(vertical->bar()->Height(), vertical->height());
    // It fills upwards: the bottom row inside the margins shows the bar's colour.
    vertical->setValue(50);
    const QImage image = vertical->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 8), vertical->colorMin());
    EXPECT_NE(image.pixelColor(image.width() / 2, 8), vertical->colorMin());
}

namespace {

// The box around the pixels where the widget with its text differs from
// the same widget without it.
QRect textBox(KvtProgBarWidget& W)
{
    W.setTextVisible(true);
    const QImage with = W.grab().toImage();
    W.setTextVisible(false);
    const QImage without = W.grab().toImage();
    W.setTextVisible(true);
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Left, centre and right along the bar, centred across it, at every size.
TEST(ProgBarRules, AlignmentPlacesTheTextAndKeepsItWhenResized)
{
    const struct {
        Qt::Alignment alignment;
        const char* name;
    } rows[] = {{Qt::AlignLeft, "left"}, {Qt::AlignHCenter, "centre"}, {Qt::AlignRight, "right"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvtProgBarWidget w;
        w.setTextFormat(QStringLiteral("%p%"));
        w.setAlignment(row.alignment | Qt::AlignVCenter);
        EXPECT_EQ(w.alignment(), row.alignment | Qt::AlignVCenter);
        for (const QSize size : {QSize(240, 30), QSize(420, 60)}) {
            w.resize(size);
            const QRect box = textBox(w);
            ASSERT_FALSE(box.isEmpty());
            // Across: the middle of the text within a pixel of the bar's.
            EXPECT_LE(std::abs(box.center().y() - size.height() / 2), 1) << box.center().y();
            // Clear of the margin and the inner frame's two pixels, and near them.
            const int margin = w.marginLeft() + 2;
            if (row.alignment == Qt::AlignLeft) {
                EXPECT_GE(box.left(), margin + 1);
                EXPECT_LE(box.left(), margin + 5);
            } else if (row.alignment == Qt::AlignRight) {
                EXPECT_LE(box.right(), size.width() - 1 - margin - 1);
                EXPECT_GE(box.right(), size.width() - 1 - margin - 5);
            } else {
                EXPECT_LE(std::abs(box.center().x() - size.width() / 2), 2) << box.center().x();
            }
        }
    }
    // A position written fixes the text there until alignment is set again.
    KvtProgBarWidget w;
    w.resize(300, 30);
    w.show();
    w.setTextPosition(QPoint(40, 15));
    w.resize(400, 30);
    EXPECT_EQ(w.textPosition(), QPoint(40, 15));
    w.setAlignment(Qt::AlignCenter);
    EXPECT_EQ(w.textPosition(), QPoint(200, 15));
}

// Each property of the widget's own has a NOTIFY signal that a write that
// changes what it reads emits once, and a write that changes nothing never.
TEST(ProgBarRules, EveryPropertyNotifiesItsChanges)
{
    KvtProgBarWidget w;
    const QMetaObject* meta = w.metaObject();
    int checked = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        SCOPED_TRACE(p.name());
        ASSERT_TRUE(p.hasNotifySignal());
        if (!p.isWritable())
            continue;
        const QVariant before = p.read(&w);
        QVariant other;
        if (p.isEnumType()) {
            const QMetaEnum e = p.enumerator();
            const int now = before.toInt();
            other = QVariant(e.value(e.keyCount() - 1) == now ? e.value(0) : e.value(e.keyCount() - 1));
            if (p.isFlagType())
                other = QVariant::fromValue(Qt::Alignment(Qt::AlignRight));
        } else {
            switch (p.typeId()) {
            case QMetaType::Bool: other = !before.toBool(); break;
            case QMetaType::Int: other = before.toInt() + 1; break;
            case QMetaType::Double: other = before.toDouble() + 1; break;
            case QMetaType::QColor: other = QColor(0x12, 0x34, 0x56); break;
            case QMetaType::QPoint: other = before.toPoint() + QPoint(3, 2); break;
            case QMetaType::QString: other = QStringLiteral("%v!"); break;
            default:
                if (p.metaType() == QMetaType::fromType<Qt::Orientation>())
                    other = QVariant::fromValue(Qt::Vertical);
                else
                    FAIL() << "no other value for " << p.typeName();
            }
        }
        if (QByteArray(p.name()) == "backgroundImage")
            continue; // a file that exists is another test's
        const QMetaMethod signal = p.notifySignal();
        QSignalSpy spy(&w, QByteArray("2") + signal.methodSignature());
        ASSERT_TRUE(p.write(&w, other)) << other.typeName();
        EXPECT_NE(p.read(&w), before);
        EXPECT_EQ(spy.count(), 1);
        ASSERT_TRUE(p.write(&w, p.read(&w)));
        EXPECT_EQ(spy.count(), 1);
        ++checked;
    }
    EXPECT_GE(checked, 30);
}

// int callers: plain calls and a slider's signal, without casts.
TEST(ProgBarRules, IntCallersCompileAndWork)
{
    KvtProgBarWidget w;
    QSlider slider;
    slider.setRange(0, 40);
    w.setRange(0, 40);
    QObject::connect(&slider, &QSlider::valueChanged, &w, &KvtProgBarWidget::setValue);
    slider.setValue(17);
    EXPECT_EQ(w.value(), 17);
    w.setMinimum(5);
    w.setMaximum(30);
    EXPECT_EQ(w.minimum(), 5);
    EXPECT_EQ(w.maximum(), 30);
}

// text() is what is drawn: the format, then the bar's handler.
TEST(ProgBarRules, TextIsTheTextDrawn)
{
    KvtProgBarWidget w;
    w.setRange(0, 200);
    w.setValue(50);
    EXPECT_EQ(w.text(), QStringLiteral("50"));
    w.setTextFormat(QStringLiteral("%p%"));
    EXPECT_EQ(w.text(), QStringLiteral("25%"));
    // A handler shows from the next paint on.
    w.bar()->SetOnShowValue([](TObject*, std::string& Text) { Text = "<" + Text + ">"; });
    w.bar()->Repaint();
    EXPECT_EQ(w.text(), QStringLiteral("<25%>"));
    w.reset();
    EXPECT_TRUE(w.text().isEmpty());
    EXPECT_EQ(w.value(), -1);
    EXPECT_TRUE(w.isTextVisible()); // reset hides the text, not the property
    w.setValue(100);
    EXPECT_EQ(w.text(), QStringLiteral("<50%>"));
}

// A handler that deletes the widget in the middle of any of its writes: the
// write ends there (the sanitizer build sees any use of what was freed).
TEST(ProgBarRules, EveryWriteEndsWhereAHandlerDeletedTheWidget)
{
    const struct {
        const char* name;
        std::function<void(KvtProgBarWidget*)> write;
    } rows[] = {
        {"setRange", [](KvtProgBarWidget* w) { w->setRange(5, 50); }},
        {"setRange to an empty range", [](KvtProgBarWidget* w) { w->setRange(10, 10); }},
        {"setMaximum", [](KvtProgBarWidget* w) { w->setMaximum(5); }},
        {"reset", [](KvtProgBarWidget* w) { w->reset(); }},
        {"setTextFormat", [](KvtProgBarWidget* w) { w->setTextFormat(QStringLiteral("%p")); }},
        {"setOrientation", [](KvtProgBarWidget* w) { w->setOrientation(Qt::Vertical); }},
        {"setAlignment", [](KvtProgBarWidget* w) { w->setAlignment(Qt::AlignRight); }},
        {"setMarginLeft", [](KvtProgBarWidget* w) { w->setMarginLeft(9); }},
        {"setFrameStyleInner", [](KvtProgBarWidget* w) { w->setFrameStyleInner(KvtProgBarWidget::Simple); }},
        {"setTextPosition", [](KvtProgBarWidget* w) { w->setTextPosition(QPoint(30, 12)); }},
        {"setColorMax", [](KvtProgBarWidget* w) { w->setColorMax(Qt::red); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<KvtProgBarWidget> widget = new KvtProgBarWidget;
        int calls = 0;
        widget->bar()->SetOnShowValue([&](TObject*, std::string&) {
            ++calls;
            delete widget;
        });
        row.write(widget);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(widget.isNull());
        delete widget;
    }
}
