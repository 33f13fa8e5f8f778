#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/TextStyle.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIColor.h"

// The style of one report cell; several cells of a table share one object.
struct FieldAttribute {
    std::int32_t width_ = 90;   // points
    std::int32_t height_ = 30;  // points
    std::shared_ptr<UIFont> font_ = UIFont::fontWithName("Verdana", 10);
    NSTextAlignment alignment_ = NSTextAlignment::Left;
    std::shared_ptr<UIColor> bg_color_ = UIColor::whiteColor();
    std::shared_ptr<UIColor> text_color_ = UIColor::blackColor();
};

// One cell. Its text is "" where the value behind it is missing. A rule is
// drawn above a row whose first cell has drawLine_ and below one whose second has it.
struct DataSizePair {
    std::string data_;
    std::shared_ptr<FieldAttribute> fieldAttr_;
    bool drawLine_ = false;
};

// One line of the header block.
struct DataSizeTuple {
    std::shared_ptr<DataSizePair> key_;
    std::shared_ptr<DataSizePair> value_;
};

using FieldAttributes = std::vector<std::shared_ptr<FieldAttribute>>;
using ReportRow = std::vector<std::shared_ptr<DataSizePair>>;
using ReportRows = std::vector<ReportRow>;
using HeaderLines = std::vector<std::shared_ptr<DataSizeTuple>>;

// One part of a report: the header block (type 0), a table whose row 0 is its
// heading (type 1), or the end of the list (type -1).
struct ReportMatrix {
    static constexpr std::int32_t kKeyValue = 0;
    static constexpr std::int32_t kTable = 1;
    static constexpr std::int32_t kEnd = -1;

    std::int32_t reportType_ = kEnd;
    std::variant<std::monostate, HeaderLines, ReportRows> dataMatrix_;

    // The data of the matching type; nullptr otherwise.
    const HeaderLines* headerLines() const { return std::get_if<HeaderLines>(&dataMatrix_); }
    const ReportRows* rows() const { return std::get_if<ReportRows>(&dataMatrix_); }
};

// A cell of the given text and style.
std::shared_ptr<DataSizePair> makeCell(std::string text, std::shared_ptr<FieldAttribute> style, bool drawLine = false);
