// GIF reading and writing for AnimatedImage, through giflib.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/UIImage.h"

namespace {

// The position in a GIF held in memory; giflib carries a pointer to it in UserData. The bytes are
// not owned and must outlive the decoding.
struct Reader {
    const Bytes* data;
    std::size_t offset = 0;
};

// Copies what is left, at most length bytes, and returns that count: asked for 10 with 4 left it
// gives 4, then 0. giflib takes a short count as a read failure, which is how a cut-off file is
// noticed.
int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t left = reader->data->size() - reader->offset;
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
    if (count == 0) return 0;
    std::memcpy(into, reader->data->data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

// Appends to the Bytes in UserData and reports the full length, since giflib takes less as a write
// error.
int writeBytes(GifFileType* gif, const GifByteType* from, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), from, from + length);
    return length;
}

// DGifCloseFile also frees the saved frames and colour tables, so every return from the decoder
// releases them.
struct CloseDecoder {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// GifErrorString returns null for a code it does not know.
std::string reason(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "unknown GIF error " + std::to_string(code);
}

// Its false is discarded: callers write "fail(...), nullptr" or nullopt to set the error and
// return their own empty value in one statement.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// The loop count of the NETSCAPE2.0 application extension; 1 (play once) without one.
int loopCountOf(const GifFileType& gif) {
    for (int i = 0; i < gif.ImageCount; ++i) {
        const SavedImage& image = gif.SavedImages[i];
        // The count sits in the block after the application block, low byte first: bytes 1, 5, 0
        // mean 5, and 1, 0, 1 mean 256.
        for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock& app = image.ExtensionBlocks[b];
            const ExtensionBlock& sub = image.ExtensionBlocks[b + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount >= 3 && sub.Bytes[0] == 1)
                return sub.Bytes[1] | (sub.Bytes[2] << 8);
        }
    }
    return 1;
}

std::uint32_t opaqueARGB(const GifColorType& c) { return 0xFF000000u | (c.Red << 16) | (c.Green << 8) | c.Blue; }

}  // namespace

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithGIFData(const Bytes& data, std::string* error) {
    Reader reader{&data};
    int code = 0;
    std::unique_ptr<GifFileType, CloseDecoder> gif(DGifOpen(&reader, readBytes, &code));
    if (!gif) return fail(error, reason(code)), nullptr;
    // Reads the whole file into SavedImages; the size limits below are applied before the canvas
    // and images are made.
    if (DGifSlurp(gif.get()) != GIF_OK) return fail(error, reason(gif->Error)), nullptr;
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || gif->ImageCount <= 0) return fail(error, "the GIF has no picture"), nullptr;
    const auto frames = static_cast<std::size_t>(gif->ImageCount);
    // Sides and frame count are tested first, which keeps the product small enough for 64 bits.
    // 200 frames of 1000 by 1000 just pass; 201 do not.
    if (width > kLargestSide || height > kLargestSide || frames > kMostFrames ||
        frames * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMostPixels)
        return fail(error, "the GIF is too large"), nullptr;

    // One canvas lives through all frames, transparent at first; each frame paints over what
    // earlier ones left.
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::shared_ptr<UIImage>> images;
    std::vector<double> delays;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        // These values stand when the frame has no graphics control extension; its delay of 0 then
        // becomes kDefaultDelay.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        // A frame's own table goes before the shared one.
        const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        if (!colours) return fail(error, "a GIF frame has no colour table"), nullptr;
        const bool restores = control.DisposalMode == DISPOSE_PREVIOUS;
        // Saved before drawing; the copy is made only for frames that ask for it.
        const std::vector<std::uint32_t> before = restores ? canvas : std::vector<std::uint32_t>();
        const GifImageDesc& desc = frame.ImageDesc;
        // Parts of a frame outside the picture are cut off.
        for (int y = 0; y < desc.Height; ++y) {
            const int cy = desc.Top + y;
            if (cy < 0 || cy >= height) continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                if (cx < 0 || cx >= width) continue;
                const int index = frame.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
                // A skipped pixel keeps the earlier frames' colour. An index beyond the table is
                // skipped as well, as it would read past its end.
                if (index == control.TransparentColor || index >= colours->ColorCount) continue;
                canvas[static_cast<std::size_t>(cy) * width + cx] = opaqueARGB(colours->Colors[index]);
            }
        }
        images.push_back(UIImage::imageWithPixels(width, height, 1, canvas));
        // Hundredths of a second: 2 gives 0.02 and is kept, 1 gives 0.01 and becomes 0.1.
        const double delay = control.DelayTime / 100.0;
        delays.push_back(delay < kShortestDelay ? kDefaultDelay : delay);
        // Disposal follows the making of the picture, as it sets what the next frame is drawn on.
        // The background here is transparency, not the file's background colour.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, desc.Top); y < std::min(height, desc.Top + desc.Height); ++y)
                for (int x = std::max(0, desc.Left); x < std::min(width, desc.Left + desc.Width); ++x)
                    canvas[static_cast<std::size_t>(y) * width + x] = 0;
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    return std::make_shared<AnimatedImage>(std::move(images), std::move(delays), loopCountOf(*gif));
}

std::optional<Bytes> AnimatedImage::GIFData(const std::vector<std::shared_ptr<UIImage>>& frames,
                                            const std::vector<double>& delays, std::string* error) {
    if (frames.empty() || frames.size() != delays.size() || !frames.front())
        return fail(error, "no frames, or not a delay for each"), std::nullopt;
    const int width = frames.front()->pixelWidth(), height = frames.front()->pixelHeight();
    // Each frame is written over the full picture, and the loops below read count pixels from
    // each, so one size must fit all.
    for (const auto& frame : frames)
        if (!frame || frame->pixelWidth() != width || frame->pixelHeight() != height)
            return fail(error, "the frames differ in size"), std::nullopt;
    Bytes out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, writeBytes, &code);
    if (!gif) return fail(error, reason(code)), std::nullopt;
    // Closing a file being written leaves its frames: they go first.
    auto abandon = [&](std::string text) {
        GifFreeSavedImages(gif);
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return fail(error, std::move(text)), std::nullopt;
    };
    gif->SWidth = width;
    gif->SHeight = height;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 0;
    // No shared table: each frame brings its own.
    gif->SColorMap = nullptr;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
        const auto& pixels = frames[i]->argb32();
        for (std::size_t p = 0; p < count; ++p) {
            // Frames are shown over nothing: a transparent pixel becomes white.
            const std::uint32_t argb = pixels[p];
            const unsigned alpha = argb >> 24;
            auto channel = [&](int shift) {
                // Takes channels as premultiplied by alpha: 64 at alpha 128 becomes 64 + 127 =
                // 191, and a fully transparent 0 becomes 255.
                return static_cast<GifByteType>(((argb >> shift) & 0xFF) + (255 - alpha));
            };
            red[p] = channel(16);
            green[p] = channel(8);
            blue[p] = channel(0);
        }
        int colours = 256;
        std::vector<GifColorType> table(256);
        if (GifQuantizeBuffer(width, height, &colours, red.data(), green.data(), blue.data(), indexes.data(),
                              table.data()) != GIF_OK)
            return abandon("a frame could not be reduced to 256 colours");
        // The quantiser keeps 5 bits a channel; each entry becomes the mean of
        // the pixels given to it, so flat colours (white above all) stay exact.
        std::vector<std::array<std::uint64_t, 4>> sums(256, {0, 0, 0, 0});
        for (std::size_t p = 0; p < count; ++p) {
            auto& sum = sums[indexes[p]];
            sum[0] += red[p];
            sum[1] += green[p];
            sum[2] += blue[p];
            ++sum[3];
        }
        // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3. Entries no pixel uses
        // are left alone, which also avoids dividing by zero.
        for (std::size_t c = 0; c < sums.size(); ++c)
            if (const auto n = sums[c][3])
                table[c] = {static_cast<GifByteType>((sums[c][0] + n / 2) / n),
                            static_cast<GifByteType>((sums[c][1] + n / 2) / n),
                            static_cast<GifByteType>((sums[c][2] + n / 2) / n)};
        // giflib copies the table and accepts only a power of two as its size, so all 256 entries
        // are passed.
        ColorMapObject* map = GifMakeMapObject(256, table.data());
        SavedImage* saved = GifMakeSavedImage(gif, nullptr);
        // Until it is put into ImageDesc the map belongs to no frame, so abandon would not free
        // it.
        if (!map || !saved) {
            GifFreeMapObject(map);
            return abandon("out of memory");
        }
        saved->ImageDesc = {0, 0, width, height, false, map};
        // giflib releases this with free, so it must come from malloc.
        saved->RasterBits = static_cast<GifByteType*>(malloc(count));
        if (!saved->RasterBits) return abandon("out of memory");
        std::memcpy(saved->RasterBits, indexes.data(), count);
        if (i == 0) {
            // Loop for ever: the NETSCAPE2.0 extension with a count of 0.
            static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            static const GifByteType loop[] = {1, 0, 0};
            GifAddExtensionBlock(&saved->ExtensionBlockCount, &saved->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE,
                                 sizeof netscape, const_cast<GifByteType*>(netscape));
            GifAddExtensionBlock(&saved->ExtensionBlockCount, &saved->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE,
                                 sizeof loop, const_cast<GifByteType*>(loop));
        }
        // Back to hundredths of a second: 0.1 becomes 10.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, static_cast<int>(std::lround(delays[i] * 100)),
                                     NO_TRANSPARENT_COLOR};
        EGifGCBToSavedExtension(&control, gif, static_cast<int>(i));
    }
    // EGifSpew writes and closes the file but leaves the frames given to it:
    // they are freed through a stand-in of the file. Should it fail, where it
    // failed is unknown, so nothing more is touched (a memory writer does not fail).
    GifFileType written{};
    // Copied before EGifSpew, which frees gif itself on success.
    written.ImageCount = gif->ImageCount;
    written.SavedImages = gif->SavedImages;
    if (EGifSpew(gif) != GIF_OK) return fail(error, "the GIF could not be written"), std::nullopt;
    GifFreeSavedImages(&written);
    return out;
}
