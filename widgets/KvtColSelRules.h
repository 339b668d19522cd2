#pragma once
// The rules a Qt-facing colour selector follows over the pack's TColSel,
// shared by the widget and the Qt Quick control: the offered colours, the
// selected colour as RGB and the NOTIFY signals. Not installed. Q is the
// public class: it declares the properties and signals these rules emit;
// its private part derives from the rules.

#include <QColor>
#include <QList>

#include <memory>

#include <KVT_Colsel.h>
#include <KVT_kvtcolors.h>

#include "KvtHost.h"

namespace kvt::widgets {

// The selector's standard offer, as it is made.
constexpr int StandardColorCount = 20;

template <class Q>
class ColSelRules {
public:
    explicit ColSelRules(Q* Public) : q(Public) {}
    virtual ~ColSelRules() = default;
    ColSelRules(const ColSelRules&) = delete;
    ColSelRules& operator=(const ColSelRules&) = delete;

    // The swatch column's width changed: so do the size hints.
    virtual void geometryChanged() = 0;
    // A colour as the public class shows it: system colours in its palette.
    virtual QColor rgb(TColor Color) const { return toQColor(Color); }

    // Emits colorChanged when the selected colour's RGB value moved.
    void colorMayHaveChanged()
    {
        const QColor now = color();
        if (now == lastColor)
            return;
        lastColor = now;
        emit q->colorChanged(now);
    }

    QColor slotColor(int Index) const { return rgb(selector->SlotColor(Index + 1)); }

    QColor color() const { return rgb(selector->SelColor()); }

    void setColor(const QColor& Color)
    {
        if (!Color.isValid())
            return;
        // A colour none offers goes into the selected slot: the offer changes.
        const QList<QColor> before = colors();
        selector->SetSelColor(toTColor(Color));
        if (colors() != before)
            emit q->colorsChanged();
        colorMayHaveChanged();
    }

    QList<QColor> colors() const
    {
        QList<QColor> out;
        for (int i = 0; i < selector->NumColors(); ++i)
            out.append(slotColor(i));
        return out;
    }

    void setColors(const QList<QColor>& Colors)
    {
        TColSel* sel = selector.get();
        const QColor selected = color();
        const int countBefore = sel->NumColors();
        QList<QColor> offered;
        for (const QColor& c : Colors)
            if (c.isValid() && offered.size() < TColSel::MaxSlots)
                offered.append(c.toRgb());
        if (offered.isEmpty()) {
            for (int slot = 1; slot <= TColSel::MaxSlots; ++slot) {
                const std::size_t table = static_cast<std::size_t>(slot - 1);
                sel->SetSlotColor(slot, table < PredefinedColors.size() ? PredefinedColors[table] : clBlack);
            }
            sel->SetNumColors(StandardColorCount);
        } else {
            for (int i = 0; i < offered.size(); ++i)
                sel->SetSlotColor(i + 1, toTColor(offered[i]));
            sel->SetNumColors(static_cast<int>(offered.size()));
        }
        const QList<QColor> now = colors();
        if (const auto kept = now.indexOf(selected); kept >= 0)
            sel->SetSelSlot(static_cast<int>(kept) + 1);
        emit q->colorsChanged();
        if (sel->NumColors() != countBefore)
            emit q->colorCountChanged(sel->NumColors());
        colorMayHaveChanged();
    }

    int colorCount() const { return selector->NumColors(); }

    void setColorCount(int Count)
    {
        if (Count == colorCount() || Count < 1 || Count > TColSel::MaxSlots)
            return;
        const int selected = selector->SelSlot();
        selector->SetNumColors(Count);
        selector->SetSelSlot(selected);
        emit q->colorCountChanged(Count);
        emit q->colorsChanged();
        colorMayHaveChanged();
    }

    int colorBarWidth() const { return selector->ColorBarWidth(); }

    void setColorBarWidth(int Width)
    {
        if (Width == colorBarWidth() || Width < 0)
            return;
        selector->SetColorBarWidth(Width);
        geometryChanged();
        emit q->colorBarWidthChanged(Width);
    }

    QColor backgroundColor() const { return rgb(selector->Color()); }

    void setBackgroundColor(const QColor& Color)
    {
        if (!Color.isValid() || Color.toRgb() == backgroundColor())
            return;
        selector->SetColor(toTColor(Color));
        emit q->backgroundColorChanged(backgroundColor());
    }

    Q* q;
    std::unique_ptr<TColSel> selector;
    QColor lastColor;
};

} // namespace kvt::widgets
