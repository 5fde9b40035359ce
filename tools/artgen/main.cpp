// kolvaro-artgen: draws every picture and synthesises every sound the game loads.
//
//   kolvaro-artgen DATA_DIR [REVIEW_DIR]
//   kolvaro-artgen --icons HICOLOR_DIR
//
// writes DATA_DIR/image/*.png (each also at twice the size, as NAME@2x.png, for large screens)
// and DATA_DIR/sound/*.wav, and, when REVIEW_DIR is given, the
// contact sheet and two composed screens there for people to look at. When the English catalog
// DATA_DIR/locale/en/kolvaro.mo is there, the pictures that carry words are drawn again in
// English into DATA_DIR/image/en/ (and the title screen into REVIEW_DIR/menu_preview_en.png).
// With --icons it writes the desktop icon (PNG in each size and SVG) into an icon theme folder
// instead. The same program always writes the same bytes. Exit code 0 on success, 1 when a file
// cannot be written or the catalog is there but unreadable.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/icon.h"
#include "tools/artgen/pictures.h"
#include "tools/artgen/sounds.h"
#include "tools/artgen/words.h"

namespace fs = std::filesystem;

namespace {

bool makeDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "kolvaro-artgen: cannot create %s\n", dir.string().c_str());
    return !ec;
}

// The file of the picture at twice the size: "x.png" becomes "x@2x.png".
fs::path doubleSizeName(const std::string& name) {
    const fs::path p(name);
    return p.stem().string() + "@2x" + p.extension().string();
}

// Every picture of the game, in the current catalog's words where they carry words.
std::vector<artgen::Picture> allPictures() {
    std::vector<artgen::Picture> pictures;
    artgen::addPieceSheet(pictures);
    artgen::addBoard(pictures);
    artgen::addScenery(pictures);
    artgen::addButtons(pictures);
    artgen::addDialogAndEffects(pictures);
    return pictures;
}

bool writePicture(const artgen::Surface& surface, const fs::path& path) {
    if (artgen::writePng(surface, path.string())) return true;
    std::fprintf(stderr, "kolvaro-artgen: cannot write %s\n", path.string().c_str());
    return false;
}

// The English catalog beside the data, or nothing (with the reason on stderr when it is there
// but cannot be used).
std::optional<platform::MessageCatalog> readCatalog(const fs::path& path, bool& broken) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::optional<platform::MessageCatalog> catalog = platform::MessageCatalog::parse(bytes);
    if (!in.good() && !in.eof()) catalog.reset();
    if (!catalog) {
        std::fprintf(stderr, "kolvaro-artgen: %s is not a readable catalog\n", path.c_str());
        broken = true;
    }
    return catalog;
}

int generate(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return artgen::writeIcons(argv[2]) ? 0 : 1;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: kolvaro-artgen DATA_DIR [REVIEW_DIR]\n"
                     "       kolvaro-artgen --icons HICOLOR_DIR\n");
        return 2;
    }
    fs::path data = argv[1];
    fs::path images = data / "image", sounds = data / "sound";
    if (!makeDirectory(images) || !makeDirectory(sounds)) return 1;

    std::vector<artgen::Picture> pictures = allPictures();

    bool ok = true;
    for (const artgen::Picture& p : pictures) ok = writePicture(p.surface, images / p.name) && ok;
    artgen::setPictureScale(2);
    for (const artgen::Picture& p : allPictures())
        ok = writePicture(p.surface, images / doubleSizeName(p.name)) && ok;
    artgen::setPictureScale(1);
    for (const artgen::Sound& s : artgen::makeSounds()) {
        if (!artgen::writeWav(s, (sounds / s.name).string())) {
            std::fprintf(stderr, "kolvaro-artgen: cannot write %s\n", (sounds / s.name).c_str());
            ok = false;
        }
    }

    if (argc == 3) {
        fs::path review = argv[2];
        if (!makeDirectory(review)) return 1;
        ok = writePicture(artgen::makeContactSheet(pictures), review / "contact_sheet.png") && ok;
        ok = writePicture(artgen::makeMatchPreview(pictures), review / "match_preview.png") && ok;
        ok = writePicture(artgen::makeMenuPreview(pictures), review / "menu_preview.png") && ok;
    }

    bool broken = false;
    const std::optional<platform::MessageCatalog> english =
        readCatalog(data / "locale" / "en" / "kolvaro.mo", broken);
    if (english) {
        artgen::useCatalog(&*english);
        std::vector<artgen::Picture> worded;
        artgen::addScenery(worded);
        artgen::addButtons(worded);
        if (!makeDirectory(images / "en")) return 1;
        for (const artgen::Picture& p : worded)
            if (p.words) ok = writePicture(p.surface, images / "en" / p.name) && ok;
        artgen::setPictureScale(2);
        std::vector<artgen::Picture> wordedLarge;
        artgen::addScenery(wordedLarge);
        artgen::addButtons(wordedLarge);
        for (const artgen::Picture& p : wordedLarge)
            if (p.words) ok = writePicture(p.surface, images / "en" / doubleSizeName(p.name)) && ok;
        artgen::setPictureScale(1);
        artgen::useCatalog(nullptr);
        if (argc == 3) {
            // The English title screen: the English pictures over the ones without words.
            for (artgen::Picture& p : worded)
                for (artgen::Picture& q : pictures)
                    if (p.words && q.name == p.name) std::swap(p.surface, q.surface);
            ok = writePicture(artgen::makeMenuPreview(pictures),
                              fs::path(argv[2]) / "menu_preview_en.png") &&
                 ok;
        }
    }
    return ok && !broken ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int status = generate(argc, argv);
    // Every surface is gone by now; release the font caches too, so leak checkers stay quiet.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
