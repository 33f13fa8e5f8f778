#pragma once

class CGContext;
class UIView;

// What the platform's own views draw of their content, in the view's bounds
// coordinates: a label's text (its font, colour, alignment and lines, centred
// vertically), an image view's image placed by its content mode, a button's
// background image (its title and image are subviews), a text field's text or
// placeholder and border (while edited: its whole line, scrolled to the caret
// at its end), a text view's text (and its caret while edited), a navigation
// bar's background and a back button's chevron, a tab bar with its items, a
// date picker's wheels, a toolbar's bar. Other views draw nothing here.
void drawViewContents(CGContext& context, UIView& view);

// What the platform draws over a view's subviews, in its bounds coordinates:
// a table cell's standard accessory (above its background view), a table's
// row separators, and the strip above a navigation bar in its container (the
// bar's background there).
void drawViewOverlay(CGContext& context, UIView& view);
