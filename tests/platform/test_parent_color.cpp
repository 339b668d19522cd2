// Controls that follow their parent's colour keep following it.
#include <gtest/gtest.h>

#include <memory>

#include <Forms.h>
#include <StdCtrls.h>

namespace {

TEST(ParentColor, LabelFollowsItsFormThroughParentingAndChanges)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(100);
    form->SetClientHeight(40);
    form->SetColor(clAqua);
    auto* label = new TLabel(form.get());
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 50, 20);
    label->SetParent(form.get());
    EXPECT_EQ(label->Color(), clAqua);
    EXPECT_TRUE(label->ParentColor());

    form->SetColor(clTeal);
    EXPECT_EQ(label->Color(), clTeal);
    EXPECT_TRUE(label->ParentColor());
    form->Update();
    EXPECT_EQ(form->Surface()->Canvas()->Pixels(45, 18), clTeal); // the label's own fill

    label->SetColor(clYellow); // an own colour ends the following
    EXPECT_FALSE(label->ParentColor());
    form->SetColor(clNavy);
    EXPECT_EQ(label->Color(), clYellow);
}

} // namespace
