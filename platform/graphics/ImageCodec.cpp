/*
 * Converts between encoded images and premultiplied ARGB32 pixels, with stb_image reading PNG and
 * JPEG and cairo writing PNG. decodeBitmap checks the dimensions in the header before it lets
 * stb_image decode, then passes each straight RGBA pixel through packPremultiplied. encodePNG
 * takes pixels already in that form and gathers cairo's output in memory.
 */
#include "platform/graphics/ImageCodec.h"

#include <cairo.h>

#include <algorithm>
#include <climits>

// The decoder stays private to this file (static functions), so another part
// of the program may carry its own copy of stb_image without a clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 32767  // cairo's largest image surface
#include <stb/stb_image.h>

std::uint32_t packPremultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. A
    // component never ends up above its alpha, as premultiplied pixels require.
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return static_cast<std::uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

void unpackPremultiplied(std::uint32_t pixel, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) {
    a = static_cast<std::uint8_t>(pixel >> 24);
    // Alpha 0 keeps no colour and would divide by zero, so it gives 0. The cap at 255 catches
    // pixels whose colour exceeds their alpha. Rounding can lose a step: 100 at alpha 128 comes
    // back as 199, not 200.
    auto div = [a](std::uint32_t c) {
        return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    r = div(pixel >> 16 & 0xFF);
    g = div(pixel >> 8 & 0xFF);
    b = div(pixel & 0xFF);
}

std::optional<DecodedBitmap> decodeBitmap(const Bytes& data, int largestSide) {
    if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    int length = static_cast<int>(data.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) return std::nullopt;
    // Both sides may pass while the area does not: 10000 x 7000 is 70,000,000 pixels, over the
    // limit of 67,108,864.
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide ||
        static_cast<long long>(width) * height > kMaxImagePixels)
        return std::nullopt;
    // The 4 forces RGBA output whatever the file holds, so the loop can step four bytes a pixel;
    // channels still reports the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!rgba) return std::nullopt;
    DecodedBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bitmap.argb32.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + 4 * i;
        bitmap.argb32[i] = packPremultiplied(p[0], p[1], p[2], p[3]);
    }
    stbi_image_free(rgba);
    return bitmap;
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::optional<Bytes> encodePNG(int width, int height, const std::vector<std::uint32_t>& argb32) {
    // cairo trusts the dimensions it is given, so a shorter vector would be read past its end.
    if (width <= 0 || height <= 0 ||
        argb32.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return std::nullopt;
    }
    // cairo only reads from the buffer while writing the PNG.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(argb32.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    Bytes png;
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return png;
}
