/*
 * Drives the expense category editor with clicks and key presses, to check that an alert in front
 * takes the keyboard from the focused field and gives it back once answered.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITextField.h"
#include "tests/app/walker/WindowApp.h"

namespace {

class ModalKeysWalkTest : public WindowApp {};

// A refused character brings the warning in front of a category's name;
// keys typed on go nowhere until the warning is answered.
TEST_F(ModalKeysWalkTest, KeysTypedUnderTheWarningAlertReachNoField) {
    clickTab(4);
    walker_->click(walker_->shown("Mileage Settings"));
    walker_->click(walker_->shown("Expense category"));
    walker_->click(walker_->shown("Coffee"));
    auto name = std::dynamic_pointer_cast<UITextField>(walker_->shown([](const UIView& view) {
        auto field = dynamic_cast<const UITextField*>(&view);
        return field && field->text() == "Coffee";
    }));
    ASSERT_NE(name, nullptr) << "the category editor shows the name";
    walker_->click(name);
    ASSERT_TRUE(name->isFirstResponder());

    walker_->type(".");
    auto warning = UIAlertController::frontmostAlert();
    ASSERT_NE(warning, nullptr) << "the refused full stop brings the warning";
    EXPECT_EQ(warning->message(), "Only Alphabets are allowed in the text");
    // Letters and Backspace are both tried, since either could leak alone: a leaked Backspace
    // would leave "Coffe", and both together "Coffeexy".
    walker_->type("xyz");
    walker_->press(SDLK_BACKSPACE);
    EXPECT_EQ(name->text(), "Coffee") << "keys under the warning reach no field";
    // The field keeps its first responder status under the alert, so the "s" typed after Escape
    // needs no new click to land at the end of the name.
    EXPECT_TRUE(name->isFirstResponder());

    walker_->press(SDLK_ESCAPE);
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "Escape answers the warning's Ok";
    walker_->type("s");
    EXPECT_EQ(name->text(), "Coffees") << "with the warning gone, the keys are the field's again";
}

}  // namespace
