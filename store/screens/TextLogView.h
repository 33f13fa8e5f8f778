#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class UIButton;
class ZVMailComposer;
class UITextView;

// The developer's log page: a full-window page that shows "Log.txt" from
// Documents, scrolls it to either end and mails it zipped. It closes itself
// (Close, or once the mail is offered). Made through initWithFrame.
class TextLogView : public UIView {
public:
    // The mail's title, and the start of its subject.
    static constexpr const char* kLogTitle = "Drivlo Log";

    // The page, white, with its controls built at once; the caller gives it the
    // window's full size and adds it to the window.
    static std::shared_ptr<TextLogView> initWithFrame(CGRect frame);
    explicit TextLogView(CGRect frame);

    // The log zipped into a mail titled with the log title and the moment; nothing
    // (the user told why) when the archive cannot be made.
    static std::shared_ptr<ZVMailComposer> composeLogMail(const std::vector<std::string>& toAddress);

    void closeViewBtnTapped();
    // Zips the log, offers the mail from the key window's root controller when
    // the device can send mail, and closes the page in every case.
    void emailBtnTapped();
    void scrollTopTapped();
    void scrollBotTapped();

    // Read-only; shows the file's text (none when it is missing or not UTF-8).
    std::shared_ptr<UITextView> logTextVeiw_;

private:
    void createLogView();
    std::shared_ptr<UIButton> addButton(CGRect frame, const char* title, void (TextLogView::*action)());
};
