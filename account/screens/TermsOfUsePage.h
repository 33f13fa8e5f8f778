#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class UIButton;
class UILabel;
class UITextView;

// The in-app browser's page of the maker's terms of use: its address on top,
// "Done" to close it, the terms' text below. Presented over the full screen.
class TermsOfUsePage : public UIViewController {
public:
    // Presents the page from `presenter`, animated; on a desktop that opens
    // links, the maker's page goes to the person's browser instead, and the
    // page is presented only when no browser took it.
    static void open(const std::shared_ptr<UIViewController>& presenter);
    // The terms as the page shows them.
    static const std::string& text();

    void viewDidLoad() override;
    void doneTapped();

    std::shared_ptr<UILabel> addressLabel_;
    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<UITextView> textView_;

private:
    static void present(const std::shared_ptr<UIViewController>& presenter);
};
