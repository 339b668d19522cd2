#pragma once
// A shown form that owns and parents windowed controls under test, and the
// Qt widget behind a control.

#include <gtest/gtest.h>

#include <memory>

#include "Forms.h"
#include "qt/QtWidgets.h"

// The control's native widget as a W; fails the test when it is not one.
template <typename W>
W* widgetOf(TWinControl* Control)
{
    auto* w = qobject_cast<W*>(kvt::backend::WidgetOf(Control->Native()));
    EXPECT_NE(w, nullptr);
    return w;
}

struct Host {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

    Host()
    {
        Form->SetBounds(0, 0, 320, 240);
        Form->Show();
    }

    // A T owned and parented by the form, at the given bounds.
    template <typename T>
    T* Add(int Left, int Top, int Width, int Height)
    {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        c->SetBounds(Left, Top, Width, Height);
        return c;
    }
};
