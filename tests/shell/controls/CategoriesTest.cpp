/*
 * Checks small helpers that colour text, set a layer's border colour, describe and copy layout
 * constraints, and supply mileage-type colours. The helpers are called as static functions that
 * take the object they work on, so each test builds its own object, passes it in and reads the
 * result back from it. The constraint test goes further and runs layout, so that the multiplier
 * and constant are seen in a real frame. The colour test walks a table of functions and compares
 * channels on the 0 to 255 scale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/CALayer.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"
#include "shell/controls/CALayerUIColor.h"
#include "shell/controls/MileConstants.h"
#include "shell/controls/NSLayoutConstraintDescription.h"
#include "shell/controls/NSMutableAttributedStringColor.h"
#include "tests/support/TestEnvironment.h"

namespace {

using CategoriesTest = DrivloTest;

// The search ignores case and stops at the first hit. "BUSINESS" covers indexes 6 to 13, so both
// ends are red, while the comma at 14 and the second word starting at 16 stay without a colour.
TEST_F(CategoriesTest, ColouringTextTakesOnlyTheFirstMatchWhateverItsCase) {
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    NSMutableAttributedString text("Trip: BUSINESS, business");
    NSMutableAttributedStringColor::setColorForText(text, "Business", red);
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 6), red);
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 13), red);
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 14), nullptr);
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 16), nullptr);

    // Without a match the text must be left as it was: still one run, with no attributes at all.
    NSMutableAttributedString other("Personal");
    NSMutableAttributedStringColor::setColorForText(other, "Medical", red);
    ASSERT_EQ(other.runs().size(), 1u);
    EXPECT_TRUE(other.runs()[0].attributes.empty());
}

TEST_F(CategoriesTest, BorderColourReadsBackAsAColourObject) {
    CALayer layer;
    auto blue = UIColor::colorWithRed(0, 0, 1, 0.5);
    // The colour goes in as a UIColor and comes back equal in value. The test compares with
    // isEqual, not by pointer, so the getter is free to build a new object.
    CALayerUIColor::setBorderUIColor(layer, blue);
    EXPECT_TRUE(layer.borderColor()->isEqual(blue));
    auto read = CALayerUIColor::borderUIColor(layer);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(blue));
    // A null colour clears the border colour, and the getter then answers null instead of a
    // default colour.
    CALayerUIColor::setBorderUIColor(layer, nullptr);
    EXPECT_EQ(CALayerUIColor::borderUIColor(layer), nullptr);
}

TEST_F(CategoriesTest, ConstraintDescriptionAndCopyWithAnotherMultiplier) {
    auto row = std::make_shared<UIView>(CGRectMake(0, 0, 200, 44));
    auto cancel = std::make_shared<UIView>(CGRectMake(0, 0, 10, 44));
    row->addSubview(cancel);
    // The width asked for is 0.5 times the row's width plus 4, so with a row of 200 points layout
    // gives 0.5 * 200 + 4 = 104.
    auto half = NSLayoutConstraint::constraintWithItem(cancel, NSLayoutAttributeWidth, NSLayoutRelationEqual, row,
                                                       NSLayoutAttributeWidth, 0.5, 4);
    half->setIdentifier("cancelWidth");
    // A priority other than the default is set here so that the copy below can show it does not
    // take it over.
    half->setPriority(250);
    EXPECT_EQ(NSLayoutConstraintDescription::description(*half), "id: cancelWidth, constant: 4.000000");

    row->addConstraint(half);
    row->layoutIfNeeded();
    EXPECT_EQ(cancel->frame(), CGRectMake(0, 0, 104, 44));

    // The copy keeps both items, both attributes, the relation and the constant, and replaces the
    // multiplier. Priority and identifier are not carried over: 250 becomes required, and the
    // description shows "(null)". A caller that needs either must set it on the copy.
    auto none = NSLayoutConstraintDescription::constraintWithMultiplier(*half, 0);
    EXPECT_EQ(none->firstItem(), cancel);
    EXPECT_EQ(none->secondItem(), row);
    EXPECT_EQ(none->firstAttribute(), NSLayoutAttributeWidth);
    EXPECT_EQ(none->secondAttribute(), NSLayoutAttributeWidth);
    EXPECT_EQ(none->relation(), NSLayoutRelationEqual);
    EXPECT_EQ(none->constant(), 4);
    EXPECT_EQ(none->multiplier(), 0);
    EXPECT_EQ(none->priority(), UILayoutPriorityRequired);
    EXPECT_EQ(NSLayoutConstraintDescription::description(*none), "id: (null), constant: 4.000000");
    EXPECT_EQ(row->constraints().size(), 1u);  // not installed

    // Swapping is the caller's job: take the old constraint out, then add the copy. With
    // multiplier 0 the row's width no longer counts, so the width becomes 0 * 200 + 4 = 4.
    row->removeConstraint(half);
    row->addConstraint(none);
    row->layoutIfNeeded();
    EXPECT_EQ(cancel->frame().size.width, 4);
}

TEST_F(CategoriesTest, MileageTypeColours) {
    struct Case {
        // A function pointer rather than a colour, so each colour is made inside the loop when its
        // case runs.
        MileConstants::Color (*color)();
        int red, green, blue;
    };
    const Case cases[] = {
        {MileConstants::businessTextColor, 51, 133, 204},  {MileConstants::businessStripColor, 57, 149, 230},
        {MileConstants::personalTextColor, 142, 80, 229},  {MileConstants::personalStripColor, 155, 87, 250},
        {MileConstants::medicalTextColor, 34, 191, 191},   {MileConstants::medicalStripColor, 39, 214, 214},
        {MileConstants::charityTextColor, 255, 102, 178},  {MileConstants::charityStripColor, 255, 102, 178},
        {MileConstants::noneTextColor, 100, 100, 100},     {MileConstants::noneStripColor, 204, 204, 204},
        {MileConstants::pendingTextColor, 150, 150, 150},  {MileConstants::pendingStripColor, 150, 150, 150},
    };
    for (const auto& c : cases) {
        auto color = c.color();
        // Channels are fractions from 0 to 1, so they are scaled by 255 before the comparison. The
        // small tolerance absorbs floating-point rounding from dividing and multiplying by 255.
        EXPECT_NEAR(color->red() * 255, c.red, 1e-9);
        EXPECT_NEAR(color->green() * 255, c.green, 1e-9);
        EXPECT_NEAR(color->blue() * 255, c.blue, 1e-9);
        EXPECT_EQ(color->alpha(), 1);
    }
}

}  // namespace
