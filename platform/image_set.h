#pragma once
// ImageSet: the images one owner loaded — a scene, a dialog, the board preview — freed when the
// set ends. Whoever loads a picture owns it: a scene run nested over another (the board
// selection over the menu) loads and frees only its own, so its parent's pictures stay.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

class ImageSet {
public:
    ImageSet() = default;
    ~ImageSet();  // deletes every image of the set
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;
    ImageSet(ImageSet&& other) noexcept;
    ImageSet& operator=(ImageSet&& other) noexcept;

    // As platform::loadImage, the image kept in the set; -1 (kept nowhere) when unreadable.
    Image load(const std::string& path);
    // As platform::loadImageCells, every cell kept in the set.
    std::vector<Image> loadCells(const std::string& path, int across, int down, int cellWidth,
                                 int cellHeight);
    // Deletes every image of the set now; the set can load again after.
    void clear();
    // The valid images the set holds.
    const std::vector<Image>& images() const { return images_; }

private:
    std::vector<Image> images_;
};

}  // namespace platform
