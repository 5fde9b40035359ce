// Image sets: ownership of loaded images by whoever loaded them.

#include "platform/image_set.h"

#include <utility>

namespace platform {

ImageSet::~ImageSet() {
    clear();
}

// The moved-from set is left empty, so its destructor deletes nothing the new owner now holds.
ImageSet::ImageSet(ImageSet&& other) noexcept : images_(std::exchange(other.images_, {})) {}

ImageSet& ImageSet::operator=(ImageSet&& other) noexcept {
    // Without this check, a move onto itself would delete the images and then take over the
    // emptied vector.
    if (this != &other) {
        clear();
        images_ = std::exchange(other.images_, {});
    }
    return *this;
}

Image ImageSet::load(const std::string& path) {
    Image image = loadImage(path);
    // A failed load gives -1, which is returned but not kept, so clear() never deletes it.
    if (image >= 0) images_.push_back(image);
    return image;
}

std::vector<Image> ImageSet::loadCells(const std::string& path, int across, int down, int cellWidth,
                                       int cellHeight) {
    std::vector<Image> cells = loadImageCells(path, across, down, cellWidth, cellHeight);
    for (Image cell : cells)
        if (cell >= 0) images_.push_back(cell);
    return cells;
}

void ImageSet::clear() {
    // Handles the callers still keep then name no image.
    for (Image image : images_) deleteImage(image);
    images_.clear();
}

}  // namespace platform
