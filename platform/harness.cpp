// The headless harness (scripted input, the frame hook, reading and saving the presented
// picture), random numbers and the on-screen debug text.

#include <png.h>

#include <iostream>

#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

bool readPresentedPixels() {
    State& s = state();
    if (!s.initialised) return false;
    if (s.presentedPixelsValid) return true;
    const int w = kPictureWidth * s.pixelScale, h = kPictureHeight * s.pixelScale;
    s.presentedPixels.assign(std::size_t(w) * h, 0);
    // Without a kept copy the picture itself is read: right until the next draw.
    SDL_SetRenderTarget(s.renderer, s.presentedCopy ? s.presented : s.picture);
    int rc = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                  s.presentedPixels.data(), w * 4);
    drawInto(s.picture);
    s.presentedPixelsValid = rc == 0;
    return s.presentedPixelsValid;
}

}  // namespace

int randomInt(int max) {
    if (max <= 0) return 0;
    return std::uniform_int_distribution<int>(0, max)(state().random);
}

void seedRandom(std::uint32_t seed) {
    state().random.seed(seed);
}

void debugText(const std::string& line) {
    State& s = state();
    std::cerr << line << std::endl;
    s.debug.push_back(line);
    ++s.debugLinesAdded;
    // Only the newest lines fit on the picture; older ones scroll away.
    constexpr std::size_t kKept = 256;
    if (s.debug.size() > kKept) s.debug.erase(s.debug.begin(), s.debug.end() - kKept);
}

const std::vector<std::string>& debugLines() {
    return state().debug;
}

void queueInput(const std::vector<InputFrame>& frames) {
    State& s = state();
    s.script.insert(s.script.end(), frames.begin(), frames.end());
}

void clearInput() {
    state().script.clear();
    state().scriptPos = 0;
}

std::size_t pendingInput() {
    return state().script.size() - state().scriptPos;
}

void setFrameHook(std::function<void(long frame)> hook) {
    state().frameHook = std::move(hook);
}

Color readPixel(int x, int y) {
    State& s = state();
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight || !readPresentedPixels())
        return {};
    // At the scale of 2, the top-left pixel of the unit.
    const int k = s.pixelScale;
    std::uint32_t p = s.presentedPixels[std::size_t(y * k) * kPictureWidth * k + x * k];
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

bool saveScreenshot(const std::string& path) {
    State& s = state();
    if (!readPresentedPixels()) return false;
    // The picture at its own resolution: 1600x1200 at the scale of 2.
    const int w = kPictureWidth * s.pixelScale, h = kPictureHeight * s.pixelScale;
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < s.presentedPixels.size(); ++i) {
        std::uint32_t p = s.presentedPixels[i];
        rgb[i * 3] = (p >> 16) & 255;
        rgb[i * 3 + 1] = (p >> 8) & 255;
        rgb[i * 3 + 2] = p & 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
}

}  // namespace platform
