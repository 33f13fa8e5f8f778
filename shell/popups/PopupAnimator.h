#pragma once
#include <memory>

#include "platform/ui/UIView.h"

// The opening and closing animations every popup follows. A popup is a view
// over the whole window holding one backdrop (dimmed during the popup's life)
// with the panel inside; a closing popup takes no more touches, and each
// closing ends with the popup removing itself from its superview (also when
// the animation was cut short).
class PopupAnimator {
public:
    // Opacity of the dark backdrop of the standard and message forms.
    static constexpr double kDarkBackdropAlpha = 0.7;
    static constexpr double kAlertBackdropAlpha = 0.5;
    static constexpr double kCustomAlertBackdropAlpha = 0.3;

    // Standard: the panel grows from 0.4 while the backdrop darkens (spring 0.5 s).
    static void openStandard(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel);
    // Starts on the next turn of the main run loop, after the caller has returned:
    // the panel shrinks to 0.4 and fades (0.8, then 0 from 0.1 s to 0.5 s).
    static void closeStandard(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                              const std::shared_ptr<UIView>& panel);

    // Message: the panel grows from 0.2 and fades in, corners of 15.
    static void openMessage(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel);
    static void closeMessage(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                             const std::shared_ptr<UIView>& panel);

    // Alert: plain 0.2 s; the backdrop turns black at 0.5.
    static void openAlert(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel);
    static void closeAlert(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                           const std::shared_ptr<UIView>& panel);

    // Custom alert: the panel and its shadow carrier grow from half size; the
    // backdrop turns black at 0.3.
    static void openCustomAlert(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel,
                                const std::shared_ptr<UIView>& shadow);
    static void closeCustomAlert(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                                 const std::shared_ptr<UIView>& panel, const std::shared_ptr<UIView>& shadow);

    // Slide away (no opening): the popup moves down by its own height and the
    // backdrop clears.
    static void closeSlideAway(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop);

    // Slide in (the permission prompts): the content comes in from the right
    // while it darkens (spring 0.5 s, damping 0.8, velocity 0.8, linear).
    static void openSlideIn(const std::shared_ptr<UIView>& content);
    // Slide out: after 0.1 s the content leaves to the right (spring 0.5 s,
    // damping 1, velocity 1, linear); then the popup is removed.
    static void closeSlideOut(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& content);

    // The dark backdrop colour at kDarkBackdropAlpha.
    static std::shared_ptr<UIColor> darkBackdropColor();
};
