/*
 * Holds two signed 32-bit whole numbers that start at zero; the setters store whatever they get,
 * negatives included.
 */
#pragma once
#include <cstdint>

// A whole-number width and height.
class ZVSize {
public:
    std::int32_t width() const { return width_; }
    void setWidth(std::int32_t width) { width_ = width; }
    std::int32_t height() const { return height_; }
    void setHeight(std::int32_t height) { height_ = height; }

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
