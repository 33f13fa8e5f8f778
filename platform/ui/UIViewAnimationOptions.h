/*
 * Packs the settings of an animation call into one number: independent flags in bits 0 to 9, the
 * curve as a value in bits 16 and 17, the transition as a value in bits 20 to 22. A flag can be
 * tested with &, but a curve or transition must be masked out and compared, because their values
 * share bits.
 */
#pragma once

// Options of the view animations, combined with |. The curve is one of the
// four curve values (ease-in-out when none is given); the transition is one
// of the transition values.
using UIViewAnimationOptions = unsigned long;

inline constexpr UIViewAnimationOptions UIViewAnimationOptionLayoutSubviews = 1UL << 0;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1UL << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1UL << 2;
// UIViewAnimation::run tests this bit: when it is set no timed end is posted, and the completion
// runs only after a cancel.
inline constexpr UIViewAnimationOptions UIViewAnimationOptionRepeat = 1UL << 3;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAutoreverse = 1UL << 4;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedDuration = 1UL << 5;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedCurve = 1UL << 6;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowAnimatedContent = 1UL << 7;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionShowHideTransitionViews = 1UL << 8;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedOptions = 1UL << 9;

// Zero, so leaving the curve out selects it. Two curves must not be combined: EaseIn | EaseOut is
// 1 | 2 = 3, which reads as Linear.
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0UL << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1UL << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2UL << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3UL << 16;

inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlUp = 3UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlDown = 4UL << 20;
// 5 is binary 101, so a plain & with FlipFromLeft (1) or CurlDown (4) is also non-zero.
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromTop = 6UL << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromBottom = 7UL << 20;

// The curve part of a set of options (one of the four curve values).
inline constexpr UIViewAnimationOptions UIViewAnimationOptionsCurve(UIViewAnimationOptions options) {
    // The mask is 0x30000. EaseOut | Repeat is 0x20008; masking leaves 0x20000, which equals
    // EaseOut.
    return options & (3UL << 16);
}
