#pragma once

class CGContext;
class UIView;

// What the platform's own views draw of their content, in the view's bounds
// coordinates: a label's text (its font, colour, alignment and lines, centred
// vertically), an image view's image placed by its content mode, a button's
// background image (its title and image are subviews), a text field's text or
// placeholder and border, a text view's text. Other views draw nothing here.
void drawViewContents(CGContext& context, UIView& view);
