#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

// Values as the platform numbers them, so stored or logged values read the same.
enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class NSLineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

// How the lines of a paragraph are set: the spacing between them, their
// alignment and where they break. Shared, never changed once handed out;
// NSMutableParagraphStyle is the one that is built up.
class NSParagraphStyle {
public:
    virtual ~NSParagraphStyle() = default;

    static std::shared_ptr<NSParagraphStyle> defaultParagraphStyle() { return std::make_shared<NSParagraphStyle>(); }

    CGFloat lineSpacing() const { return lineSpacing_; }
    NSTextAlignment alignment() const { return alignment_; }
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }

protected:
    CGFloat lineSpacing_ = 0;
    NSTextAlignment alignment_ = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByWordWrapping;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
public:
    // A negative or non-finite spacing reads as none.
    void setLineSpacing(CGFloat spacing) { lineSpacing_ = spacing > 0 && spacing < 1e6 ? spacing : 0; }
    void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
    void setLineBreakMode(NSLineBreakMode mode) { lineBreakMode_ = mode; }
};
