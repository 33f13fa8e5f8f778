#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIButton.h"

class UIColor;
class UIImage;
class UIViewController;
class UIImageView;
class UILabel;

// The back button of the custom navigation bars: the "back.png" arrow drawn as
// a template at x 20, centred vertically, and the title from 5 points right of
// the arrow to the right edge; both in the theme colour, the title in
// Avenir-Medium 17. Made with std::make_shared like any view; the arrow and the
// label join the button once it is owned (as UIButton's own parts do).
class ZVBackButton : public UIButton {
public:
    ZVBackButton(CGRect frame, const std::string& title);

    // The settings screens' left bar item: a back button titled "Back", 80
    // points wide and as high as the navigation bar, that pops the screen.
    static void installAsBackItem(UIViewController& screen);

    // Tints the arrow.
    void setBackImgColor(std::shared_ptr<UIColor> color);
    // Colours the title.
    void setLabelColor(std::shared_ptr<UIColor> color);

    const std::shared_ptr<UIImageView>& backImageView() const;
    const std::shared_ptr<UILabel>& backBtnLbl() const;

    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    void attachOwnParts() const;

    std::shared_ptr<UIImage> arrow_;  // the untinted arrow
    std::shared_ptr<UIImageView> backImageView_;
    std::shared_ptr<UILabel> backBtnLbl_;
};
