#pragma once

class CGContext;
class UIDatePicker;

// A date picker as the phone shows its wheels: a band across the middle
// behind the chosen values, each wheel's rows in its share of the width,
// fading and smaller away from the band, rows out of the limits greyed.
void drawDatePicker(CGContext& context, UIDatePicker& picker);
