#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIControl.h"

enum UIDatePickerMode {
    UIDatePickerModeTime = 0,
    UIDatePickerModeDate = 1,
    UIDatePickerModeDateAndTime = 2,
    UIDatePickerModeCountDownTimer = 3,
};

enum UIDatePickerStyle {
    UIDatePickerStyleAutomatic = 0,
    UIDatePickerStyleWheels = 1,
    UIDatePickerStyleCompact = 2,
    UIDatePickerStyleInline = 3,
};

// One wheel of a date picker: the calendar field it turns.
enum class UIDatePickerWheel { Month, Day, Year, Date, Hour, Minute, Meridiem };

// Wheels for a date, a time or both. The date always lies between the minimum
// and maximum dates (setting one outside moves it to the nearer limit). The
// user's spin (UITouchDriver::spinDatePicker), a wheel turned by a finger or a
// tap on one of its rows sends UIControlEventValueChanged; setting the date in
// code sends nothing.
//
// The wheels stand side by side, each an equal share of the width, the chosen
// values in a band across the middle. A wheel turns on its own: the month
// wheel keeps the year, the day wheel the month, the hour wheel the half of
// the day, the minute wheel the hour (each goes round), and AM/PM has two rows.
class UIDatePicker : public UIControl {
public:
    static constexpr CGFloat kWidth = 320;
    static constexpr CGFloat kHeight = 216;
    static constexpr CGFloat kRowHeight = 40;

    // A row a wheel shows: its text, where its middle lies in the bounds, and
    // whether it may be chosen (inside the limits).
    struct WheelRow {
        std::string title;
        CGFloat y = 0;
        bool selectable = true;
    };

    // Now (the installed clock) until set.
    explicit UIDatePicker(CGRect frame = CGRectZero);

    NSDate date() const { return date_; }
    void setDate(NSDate date) { setDate(date, false); }
    void setDate(NSDate date, bool animated);
    OptDate minimumDate() const { return minimumDate_; }
    void setMinimumDate(OptDate date);
    OptDate maximumDate() const { return maximumDate_; }
    void setMaximumDate(OptDate date);

    UIDatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(UIDatePickerMode mode) { mode_ = mode; }
    // Steps of the minute wheel: 1 to 30 and dividing 60; other values are ignored.
    long minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(long interval);
    UIDatePickerStyle preferredDatePickerStyle() const { return preferredStyle_; }
    void setPreferredDatePickerStyle(UIDatePickerStyle style) { preferredStyle_ = style; }
    // The style shown: wheels unless another one was asked for.
    UIDatePickerStyle datePickerStyle() const;

    // Key-value setting, as screens colour the wheels' text: only "textColor"
    // is known; other keys are logged and ignored.
    void setValue(std::shared_ptr<UIColor> value, const std::string& key);
    // The wheels' text colour set through "textColor" (nullptr: the platform's).
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }

    CGSize sizeThatFits(CGSize size) const override;

    // The wheels of the mode, left to right.
    std::vector<UIDatePickerWheel> wheels() const;
    // The wheel under a point in the bounds (nothing outside them).
    std::optional<std::size_t> wheelAt(CGPoint point) const;
    // The part of the bounds a wheel takes.
    CGRect wheelRect(std::size_t wheel) const;
    // What `wheel` shows now, top to bottom (while a finger turns it, its rows
    // follow the finger).
    std::vector<WheelRow> rowsOfWheel(std::size_t wheel) const;
    // The user turns `wheel` so that the row `rows` below the middle (above,
    // when negative) comes to the middle.
    void turnWheel(std::size_t wheel, long rows);

    // A finger on the wheels: it turns the wheel it went down on while it
    // moves; let go, the nearest row settles in the middle. Without a move,
    // the row under it comes to the middle.
    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void cancelTrackingWithEvent() override;
    // A notch turns the wheel under the pointer by a row; up brings the rows above.
    std::optional<bool> wheelTurned(CGPoint point, CGFloat notches) override;

private:
    struct Turning {
        std::size_t wheel = 0;
        CGFloat startY = 0;
        CGFloat pulled = 0;  // points the finger moved down since it went down
        NSDate startDate;
    };

    NSDate clamped(NSDate date) const;
    // The date with `wheel` turned by `rows` from `from`; nothing where the
    // wheel has no such row.
    std::optional<NSDate> turned(std::size_t wheel, long rows, NSDate from) const;
    // Rows the turn moves the wheel by (down is positive), as far as it has rows.
    long settlingShift(const Turning& turn) const;
    std::string titleOnWheel(std::size_t wheel, NSDate date) const;
    // Sets the date as the user does: value changed when it changed.
    void userSetDate(NSDate date);
    CGFloat touchY(const std::shared_ptr<UITouch>& touch);

    NSDate date_;
    OptDate minimumDate_;
    OptDate maximumDate_;
    UIDatePickerMode mode_ = UIDatePickerModeDateAndTime;
    long minuteInterval_ = 1;
    UIDatePickerStyle preferredStyle_ = UIDatePickerStyleAutomatic;
    std::shared_ptr<UIColor> textColor_;
    std::optional<Turning> turning_;
};
