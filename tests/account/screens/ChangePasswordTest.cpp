/*
 * Drives the change-password popup as a user would and checks which password opens the account
 * afterwards. Leaving the current-password field starts a check of that password, and the button
 * sends a change when the current password is right and the new one is long enough and confirmed.
 * The popup shares the fixture's authentication object, whose user has to be signed in before the
 * popup is created. Most steps end with settleAll, because answers and animations arrive later.
 */
#include <gtest/gtest.h>

#include "account/screens/ChangePasswordView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextInputDriver.h"
#include "tests/account/screens/AccountScreenFixture.h"

namespace {
class ChangePasswordTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        signUp("pat@example.com", "secret1");
        auth_->saveUserSignInStatus();
        settleAll();
        popup_ = ChangePasswordView::create(window()->bounds(), auth_);
        window()->addSubview(popup_);
        settleAll();
    }
    // Types into the field and leaves it, as the user moves on.
    void enter(const std::shared_ptr<UITextField>& field, const std::string& text) {
        // The field is emptied directly and then typed into, so the text replaces what was there.
        // Giving up first responder is what counts as leaving the field.
        field->setText("");
        screen::type(field, text);
        field->resignFirstResponder();
        settleAll();
    }
    void tapChange() {
        screen::tap(screen::button(popup_->popupView_, "Change password"));
        settleAll();
    }
    bool shows(const std::shared_ptr<UILabel>& label) const { return !label->isHidden(); }
    std::shared_ptr<ChangePasswordView> popup_;
};

TEST_F(ChangePasswordTest, TheCurrentPasswordIsCheckedWhenItsFieldIsLeft) {
    screen::render("empty");
    // The first text has five characters and is too short, the second is long enough but wrong,
    // and the third is right and must clear the label set by the two before it.
    const struct {
        const char* typed;
        bool wrong;
    } cases[] = {{"abcde", true}, {"wrongpass1", true}, {"secret1", false}};
    for (const auto& c : cases) {
        enter(popup_->oldPasswordTextField_, c.typed);
        EXPECT_EQ(shows(popup_->oldPasswordErrLbl_), c.wrong) << c.typed;
    }
    enter(popup_->oldPasswordTextField_, "wrongpass1");
    screen::render("wrong-current");
}

TEST_F(ChangePasswordTest, OnlyAConfirmedChangeAfterTheRightCurrentPasswordGoesOut) {
    enter(popup_->oldPasswordTextField_, "secret1");
    enter(popup_->newPasswordTextField_, "newpass1");
    enter(popup_->passwordTextField_, "newpass2");
    EXPECT_TRUE(shows(popup_->passwordErrLbl_));
    EXPECT_EQ(popup_->passwordErrLbl_->text(), "Passwords do not match");
    screen::render("mismatch");
    tapChange();
    EXPECT_TRUE(passwordWorks("pat@example.com", "secret1")) << "a confirmation that differs sends nothing";
    // A refused change leaves the popup open for another try.
    EXPECT_NE(popup_->superview(), nullptr);

    enter(popup_->passwordTextField_, "newpass1");
    EXPECT_FALSE(shows(popup_->passwordErrLbl_));
    // One label serves two messages: after a mismatch is corrected, its text goes back to the
    // length rule.
    EXPECT_EQ(popup_->passwordErrLbl_->text(), "The password must be 6 characters long or more");

    // A wrong current password, even one typed after the check, sends nothing.
    enter(popup_->oldPasswordTextField_, "wrongpass1");
    tapChange();
    EXPECT_TRUE(shows(popup_->oldPasswordErrLbl_));
    EXPECT_TRUE(passwordWorks("pat@example.com", "secret1"));

    // The right one, typed and straight away the button: checked first, then sent.
    popup_->oldPasswordTextField_->setText("secret1");
    // Setting the text directly does not leave the field, so no check has run yet and the tap has
    // to start it before the change is sent.
    tapChange();
    EXPECT_EQ(popup_->superview(), nullptr) << "success closes the popup";
    EXPECT_EQ(alertText(), "Password Changed: Your password has been changed.");
    screen::render("changed");
    answerAlert("Ok");
    EXPECT_TRUE(passwordWorks("pat@example.com", "newpass1"));
    // The old password is tried too, which shows that the change replaced it.
    EXPECT_FALSE(passwordWorks("pat@example.com", "secret1"));
}

TEST_F(ChangePasswordTest, ShortTextsStopTheButtonAndTheConfirmationRefusesEdgeSpaces) {
    enter(popup_->oldPasswordTextField_, "secret1");
    popup_->newPasswordTextField_->setText("newpass1");
    popup_->passwordTextField_->setText("abcd");
    // Four characters are below the minimum of six. The confirmation is the short one here; below,
    // the roles are swapped so that each field's own label is seen to appear.
    tapChange();
    EXPECT_TRUE(shows(popup_->passwordErrLbl_));
    popup_->passwordTextField_->setText("newpass1");
    popup_->newPasswordTextField_->setText("abcd");
    tapChange();
    EXPECT_TRUE(shows(popup_->newPasswordErrLbl_));
    EXPECT_TRUE(passwordWorks("pat@example.com", "secret1"));

    auto confirm = popup_->passwordTextField_;
    // A range of length 0 is an insertion. At {64, 0} the text would grow to 65 characters and is
    // refused, while {63, 0} gives 64 and passes. Inserting a space into "abc" at 0 or 3 puts it
    // at an edge; at 1 it gives "a bc", which is allowed.
    const struct {
        std::string before;
        NSRange range;
        std::string insert;
        bool accepted;
    } edits[] = {
        {std::string(64, 'a'), {64, 0}, "b", false},
        {std::string(63, 'a'), {63, 0}, "b", true},
        {"abc", {0, 0}, " ", false},
        {"abc", {3, 0}, " ", false},
        {"abc", {1, 0}, " ", true},
    };
    for (const auto& e : edits) {
        confirm->setText(e.before);
        // The driver edits the field that is being edited, so editing begins after each new
        // starting text is set.
        ASSERT_TRUE(UITextInputDriver::beginEditing(confirm));
        EXPECT_EQ(UITextInputDriver::replaceRange(confirm, e.range, e.insert), e.accepted)
            << "'" << e.before << "' + '" << e.insert << "'";
    }
    confirm->resignFirstResponder();
}

TEST_F(ChangePasswordTest, TheCardMakesRoomForTheKeyboardAndTheEyeShowsItsOwnField) {
    const CGFloat H = popup_->bounds().size.height;
    // In a popup 800 high with a card of 400, the centred card starts at 200; while a field is
    // edited it starts at 800 - 400 - 270 = 130, which keeps the lowest 270 free.
    const CGFloat centred = (H - popup_->popupHt_) / 2;
    EXPECT_EQ(popup_->popupView_->frame().origin.y, centred);
    auto current = popup_->oldPasswordTextField_;
    ASSERT_TRUE(UITextInputDriver::beginEditing(current));
    settleAll();
    EXPECT_EQ(popup_->popupView_->frame().origin.y, H - popup_->popupHt_ - 270);

    auto eye = std::dynamic_pointer_cast<UIControl>(current->rightView());
    ASSERT_NE(eye, nullptr);
    // The eye reacts to touch-down, so the event is sent directly and not as a full tap.
    eye->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_FALSE(current->isSecureTextEntry());
    EXPECT_TRUE(popup_->newPasswordTextField_->isSecureTextEntry()) << "only its own field";
    // Ending the editing undoes two things at once: the field hides its text again and the card
    // returns to the centre.
    popup_->doneToolbarTapped();
    settleAll();
    EXPECT_TRUE(current->isSecureTextEntry()) << "secure again once editing ends";
    EXPECT_EQ(popup_->popupView_->frame().origin.y, centred);

    screen::tap(screen::button(popup_->popupView_, "Cancel"));
    EXPECT_EQ(popup_->superview(), nullptr);
}
}  // namespace
