/*
 * Checks that width and height constraints held by a view resize its subview when that view is
 * laid out, and not before. Both tests put an item in a row, give the row a constraint, lay the
 * row out and compare the item's frame. The target is the multiplier times the row's width plus
 * the constant, or the constant alone, and the relation decides whether the item has to change to
 * meet it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"

namespace {

// The row is 200 wide and the item starts at 80 by 30. An upper limit of 50 shrinks the item,
// while one of 200 leaves it at 80; a lower limit of 100 makes it grow. The height row reads the
// row's width: 0.1 * 200 + 2 = 22. A multiplier of -1 gives -200, which is held at 0.
TEST(NSLayoutConstraintTest, SizesAreSolvedWhenTheHoldingViewIsLaidOut) {
    struct Case {
        NSLayoutAttribute attribute;
        NSLayoutRelation relation;
        bool relative;  // to the row's width, else to the constant alone
        CGFloat multiplier, constant;
        CGSize expected;
    };
    const Case cases[] = {
        {NSLayoutAttributeWidth, NSLayoutRelationEqual, true, 0.5, 0, {100, 30}},
        {NSLayoutAttributeWidth, NSLayoutRelationEqual, false, 1, 60, {60, 30}},
        {NSLayoutAttributeHeight, NSLayoutRelationEqual, true, 0.1, 2, {80, 22}},
        {NSLayoutAttributeWidth, NSLayoutRelationLessThanOrEqual, true, 0.25, 0, {50, 30}},
        {NSLayoutAttributeWidth, NSLayoutRelationLessThanOrEqual, true, 1, 0, {80, 30}},
        {NSLayoutAttributeWidth, NSLayoutRelationGreaterThanOrEqual, true, 0.5, 0, {100, 30}},
        {NSLayoutAttributeWidth, NSLayoutRelationEqual, true, -1, 0, {0, 30}},  // never negative
        {NSLayoutAttributeLeading, NSLayoutRelationEqual, false, 1, 40, {80, 30}},  // not solved
    };
    for (const auto& c : cases) {
        auto row = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
        auto item = std::make_shared<UIView>(CGRectMake(10, 5, 80, 30));
        row->addSubview(item);
        // Settles the row first, so that the later layoutIfNeeded() has work to do only because
        // adding the constraint asked for it.
        row->layoutIfNeeded();
        auto constraint = NSLayoutConstraint::constraintWithItem(
            item, c.attribute, c.relation, c.relative ? row : nullptr,
            c.relative ? NSLayoutAttributeWidth : NSLayoutAttributeNotAnAttribute, c.multiplier, c.constant);
        row->addConstraint(constraint);
        row->addConstraint(constraint);  // once only
        EXPECT_EQ(row->constraints().size(), 1u);
        EXPECT_EQ(item->frame().size, CGSizeMake(80, 30));  // nothing until layout
        row->layoutIfNeeded();
        // The origin is compared as well: solving a size must not move the item.
        EXPECT_EQ(item->frame(), (CGRect{{10, 5}, c.expected})) << c.attribute << " " << c.relation;
    }
}

TEST(NSLayoutConstraintTest, RemovedOrOrphanedConstraintsChangeNothing) {
    auto row = std::make_shared<UIView>(CGRectMake(0, 0, 200, 44));
    auto item = std::make_shared<UIView>(CGRectMake(0, 0, 80, 44));
    row->addSubview(item);
    auto constraint = NSLayoutConstraint::constraintWithItem(item, NSLayoutAttributeWidth, NSLayoutRelationEqual, row,
                                                             NSLayoutAttributeWidth, 0.5, 0);
    row->addConstraint(constraint);
    // Taken out before any layout has run, so the item never gets the 100 points the constraint
    // asked for.
    row->removeConstraint(constraint);
    EXPECT_TRUE(row->constraints().empty());
    row->layoutIfNeeded();
    EXPECT_EQ(item->frame().size.width, 80);

    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto orphan = NSLayoutConstraint::constraintWithItem(item, NSLayoutAttributeWidth, NSLayoutRelationEqual, other,
                                                         NSLayoutAttributeWidth, 1, 0);
    // Drops the only owner of the other view. The constraint must not keep it alive: if it did,
    // the item would become 10 wide. Nor does the lost view count as zero, which would give a
    // width of 0.
    other.reset();
    row->addConstraint(orphan);
    row->layoutIfNeeded();
    EXPECT_EQ(item->frame().size.width, 80);
}

}  // namespace
