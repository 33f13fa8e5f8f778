/*
 * Checks the keyboard toolbars whose Done item ends editing in a text field or text view. The
 * utilities object remembers the input given when a toolbar is created, and tapping Done later
 * acts on that memory. Inputs therefore have to be in a visible window and be editing before the
 * tap means anything. The last test covers lifetime, with a toolbar that remains after the
 * utilities are gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVTextFieldUtils.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ZVTextFieldUtilsTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(CGRectMake(0, 0, 390, 844));
        window_->makeKeyAndVisible();
        field_ = std::make_shared<UITextField>(CGRectMake(10, 100, 300, 30));
        notes_ = std::make_shared<UITextView>(CGRectMake(10, 200, 200, 100));
        window_->addSubview(field_);
        window_->addSubview(notes_);
        utils_ = std::make_shared<ZVTextFieldUtils>();
    }
    static std::shared_ptr<UIBarButtonItem> doneItem(const std::shared_ptr<UIToolbar>& toolbar) {
        // Done is the last item, after the flexible space. The list must not be empty, since
        // back() on an empty vector is undefined.
        return toolbar->items().back();
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UITextView> notes_;
    std::shared_ptr<ZVTextFieldUtils> utils_;
};

TEST_F(ZVTextFieldUtilsTest, ToolbarHoldsAFlexibleSpaceAndDone) {
    auto toolbar = utils_->createTextFieldToolbar(field_);
    EXPECT_EQ(utils_->textField_(), field_);
    // The toolbar is 50 wide and placed by the input's width, not its position: 300 - 50 = 250
    // here, and 200 - 50 = 150 for the text view below.
    EXPECT_EQ(toolbar->frame(), CGRectMake(250, 0, 50, 44));
    ASSERT_EQ(toolbar->items().size(), 2u);
    EXPECT_EQ(toolbar->items()[0]->systemItem(), UIBarButtonSystemItemFlexibleSpace);
    EXPECT_EQ(doneItem(toolbar)->title(), "Done");
    EXPECT_EQ(doneItem(toolbar)->style(), UIBarButtonItemStylePlain);

    EXPECT_EQ(utils_->createTextViewToolbar(notes_)->frame(), CGRectMake(150, 0, 50, 44));
    EXPECT_EQ(utils_->textView_(), notes_);
}

TEST_F(ZVTextFieldUtilsTest, DoneEndsTheEditingOfTheRememberedInput) {
    // Creating the toolbar is what makes the utilities remember the field, so it comes before the
    // tap on Done.
    auto fieldBar = utils_->createTextFieldToolbar(field_);
    ASSERT_TRUE(UITextInputDriver::beginEditing(field_));
    EXPECT_TRUE(UITouchDriver::tapBarButtonItem(doneItem(fieldBar)));
    EXPECT_FALSE(field_->isFirstResponder());

    // With both remembered, the text view's Done still puts its keyboard away.
    auto notesBar = utils_->createTextViewToolbar(notes_);
    ASSERT_TRUE(UITextInputDriver::beginEditing(notes_));
    EXPECT_TRUE(UITouchDriver::tapBarButtonItem(doneItem(notesBar)));
    EXPECT_FALSE(notes_->isFirstResponder());
}

TEST_F(ZVTextFieldUtilsTest, ToolbarOutlivingItsUtilitiesDoesNothing) {
    auto toolbar = utils_->createTextFieldToolbar(field_);
    ASSERT_TRUE(UITextInputDriver::beginEditing(field_));
    // This drops the fixture's reference to the utilities while the toolbar lives on. The Done
    // action must neither keep them alive nor touch them afterwards, so the tap has no effect and
    // the field goes on editing.
    utils_.reset();
    UITouchDriver::tapBarButtonItem(doneItem(toolbar));
    EXPECT_TRUE(field_->isFirstResponder());
}

}  // namespace
