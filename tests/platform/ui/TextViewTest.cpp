/*
 * Types into a text view through UITextInputDriver and checks what its delegate is told, then
 * checks how scrolling to a range moves the content offset. The fixture gives each test a fresh
 * 200 by 60 view and a recorder as its delegate. The recorder stores a proposed edit before
 * answering it, so refused edits are visible too. Ranges count UTF-16 units, while the typed text
 * is UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct TextViewRecorder : UITextViewDelegate {
    std::vector<std::pair<NSRange, std::string>> edits;
    int changes = 0;
    int scrolls = 0;
    bool shouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange range, const std::string& text) override {
        edits.emplace_back(range, text);
        // A tab is refused but has already been recorded above, so edits can be longer than
        // changes.
        return text != "\t";
    }
    void textViewDidChange(const std::shared_ptr<UITextView>&) override { ++changes; }
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>&) override { ++scrolls; }
};

class TextViewTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        textView = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 60));
        delegate = std::make_shared<TextViewRecorder>();
        textView->setDelegate(delegate);
    }

    std::shared_ptr<UITextView> textView;
    std::shared_ptr<TextViewRecorder> delegate;
};

}  // namespace

TEST_F(TextViewTest, EditsReportUTF16RangesAndMayBeRefused) {
    // Five characters are proposed and the tab is refused, hence 4.
    EXPECT_EQ(UITextInputDriver::typeText(textView, "é😀\t\nx"), 4u);
    EXPECT_EQ(textView->text(), "é😀\nx");
    ASSERT_EQ(delegate->edits.size(), 5u);
    // Insertion points: é at 0, the emoji at 1, the tab at 3, the newline at 3 again because the
    // tab left nothing behind, and x at 4.
    EXPECT_EQ(delegate->edits[1].first, NSMakeRange(1, 0));
    EXPECT_EQ(delegate->edits[2].first, NSMakeRange(3, 0));  // after the emoji's two units
    EXPECT_EQ(delegate->edits[4].first, NSMakeRange(4, 0));
    EXPECT_EQ(delegate->changes, 4);

    EXPECT_TRUE(UITextInputDriver::replaceRange(textView, NSMakeRange(1, 1), ""));  // half the emoji: all of it goes
    EXPECT_EQ(delegate->edits.back().first, NSMakeRange(1, 2));
    EXPECT_EQ(textView->text(), "é\nx");
}

TEST_F(TextViewTest, AViewThatIsNotEditableTakesNoTyping) {
    textView->setEditable(false);
    EXPECT_EQ(UITextInputDriver::typeText(textView, "abc"), 0u);
    EXPECT_TRUE(delegate->edits.empty());

    textView->setEditable(true);
    EXPECT_TRUE(UITextInputDriver::beginEditing(textView));
    textView->setEditable(false);  // ends editing
    EXPECT_FALSE(textView->isFirstResponder());
}

TEST_F(TextViewTest, ScrollRangeToVisibleShowsTheRangeWithinTheContent) {
    std::string text;
    // Plain ASCII, so text.size() below equals the length in UTF-16 units: 10 lines of 7 and 20 of
    // 8 make 230.
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    textView->setText(text);
    CGFloat contentHeight = textView->contentSize().height;
    ASSERT_GT(contentHeight, 300);

    textView->scrollRangeToVisible(NSMakeRange(textView->length(), 0));
    // The greatest offset is the content height less the view's own height of 60.
    EXPECT_DOUBLE_EQ(textView->contentOffset().y, contentHeight - 60);
    EXPECT_GT(delegate->scrolls, 0);

    textView->scrollRangeToVisible(NSMakeRange(0, 1));
    EXPECT_DOUBLE_EQ(textView->contentOffset().y, 0);

    // A range past the text is cut to it: the end, not a failure.
    textView->scrollRangeToVisible(NSMakeRange(10000, 50));
    EXPECT_DOUBLE_EQ(textView->contentOffset().y, contentHeight - 60);

    // The middle: the offset lies strictly between.
    textView->scrollRangeToVisible(NSMakeRange(text.size() / 2, 0));
    EXPECT_GT(textView->contentOffset().y, 0);
    EXPECT_LT(textView->contentOffset().y, contentHeight - 60);
}
