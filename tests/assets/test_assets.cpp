// The generated data/ of the run folder: every picture and sound the game loads is there, in
// the size and format its scenes cut and place, and the pictures keep the promises the game
// relies on (empty sheet cells, a board overlay that never covers a cell, light slots for the
// black counts, silhouettes that show as shapes, no pure-green colour key inside the art).
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every test reads the shipped pictures from image/ below this folder, the sounds from sound/, and
// the English pictures from image/en/.
const fs::path kData = fs::path(KOLVARO_RUN_DIR) / "data";

// One decoded picture: pixels holds width * height * 4 bytes, and at(x, y) points at the four
// bytes of one pixel.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, row by row, straight alpha
    // The offset is (y * width + x) * 4, done in size_t. For example x 3, y 2 in a width of 8
    // gives (16 + 3) * 4 = 76. There is no bounds check, so x and y must lie inside the picture.
    const uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    // Weights red, green and blue 0.299, 0.587 and 0.114, which sum to 1, so white is 255. It
    // ignores alpha.
    double luminance(int x, int y) const {
        const uint8_t* p = at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
};

// Reads a PNG through libpng into straight RGBA; false when it is missing or not a PNG.
bool readPng(const fs::path& path, Rgba& out) {
    // The libpng simplified API needs the struct zeroed and its version set before begin_read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 makes libpng pack the rows, matching the width * 4 layout at() assumes.
    bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    // Frees libpng's state whether or not the read succeeded.
    png_image_free(&image);
    return ok;
}

// EXPECT rather than ASSERT: a failed read records a failure and returns a picture of width and
// height 0, so the test carries on.
Rgba load(const std::string& name) {
    Rgba image;
    EXPECT_TRUE(readPng(kData / "image" / name, image)) << name;
    return image;
}

// Whole file as bytes. A file that cannot be opened reads as an empty vector.
std::vector<char> readBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct PictureSize {
    const char* name;
    int width, height;
};

// Exact sizes of the 37 shipped pictures. koma.png's 512 by 384 gives the 8 by 6 grid of 64-pixel
// cells the piece sheet tests walk.
const PictureSize kPictures[] = {
    {"koma.png", 512, 384},
    {"board_back.png", 800, 600},
    {"board_fore.png", 800, 600},
    {"background.png", 800, 600},
    {"background2.png", 800, 600},
    {"background3.png", 800, 600},
    {"mainmenu.png", 224, 336},
    {"owaru.png", 112, 112},
    {"offline.png", 560, 88},
    {"computer.png", 560, 88},
    {"online.png", 560, 88},
    {"waitconnect.png", 560, 112},
    {"actconnect.png", 560, 112},
    {"back.png", 240, 80},
    {"start.png", 240, 80},
    {"title.png", 112, 56},
    {"hint.png", 112, 56},
    {"matta.png", 96, 56},
    {"open.png", 112, 56},
    {"save.png", 112, 56},
    {"init.png", 112, 56},
    {"option_1.png", 80, 80},
    {"option_2.png", 80, 80},
    {"option_3.png", 80, 80},
    {"option_on.png", 160, 80},
    {"option_off.png", 160, 80},
    {"kolvaro_logo.png", 800, 160},
    {"option_soundvolume.png", 192, 80},
    {"option_background.png", 192, 80},
    {"option_effect.png", 192, 80},
    {"option_marks.png", 192, 80},
    {"havepieces_back.png", 64, 448},
    {"havepieces_fore.png", 64, 448},
    {"havepieces_change.png", 16, 64},
    {"dialog.png", 48, 48},
    {"effect01.png", 32, 32},
    {"effect02.png", 64, 64},
};

// Picture buttons: the game draws them through a black-to-red colour multiplier.
const char* const kSilhouettes[] = {
    "mainmenu.png",    "owaru.png",      "offline.png",  "computer.png",  "online.png",
    "waitconnect.png", "actconnect.png", "back.png",     "start.png",     "title.png",
    "hint.png",        "matta.png",      "open.png",     "save.png",      "init.png",
    "option_1.png",    "option_2.png",   "option_3.png", "option_on.png", "option_off.png"};

// The five sounds checked for format and compared byte for byte against a fresh generator run.
const char* const kSounds[] = {"mouseover.wav", "decide.wav", "change.wav", "chime.wav",
                               "chime_last.wav"};

// Little-endian read. The top byte is widened to uint32_t before the shift by 24, so a byte of 128
// or more does not shift into the sign bit of int. For example bytes 2C 00 00 00 give 44.
uint32_t le32(const std::vector<char>& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t le16(const std::vector<char>& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

}  // namespace

TEST(AssetFiles, EveryPictureIsAPngOfItsSize) {
    size_t count = 0;
    for (const PictureSize& p : kPictures) {
        Rgba image;
        ASSERT_TRUE(readPng(kData / "image" / p.name, image)) << p.name << " missing or not a PNG";
        EXPECT_EQ(image.width, p.width) << p.name;
        EXPECT_EQ(image.height, p.height) << p.name;
        ++count;
    }
    // The loop only ends after every entry passed the ASSERT, so this pins the list at 37
    // pictures. Adding or dropping one means changing this number too.
    EXPECT_EQ(count, 37u);
}

// For large screens every picture, in each language it is drawn in, has a twin drawn at twice the
// size: exactly twice as wide and high, and looking the same (the twin scaled down is close to
// the picture).
TEST(AssetFiles, EveryPictureHasATwinOfTwiceItsSize) {
    // Collects the base pictures of both folders, skipping any whose stem already contains "@2x".
    std::vector<fs::path> pictures;
    for (const fs::path& folder : {kData / "image", kData / "image" / "en"})
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".png" &&
                e.path().stem().string().find("@2x") == std::string::npos)
                pictures.push_back(e.path());
    ASSERT_GE(pictures.size(), 36u);
    for (const fs::path& one : pictures) {
        SCOPED_TRACE(one.string());
        const fs::path two = one.parent_path() / (one.stem().string() + "@2x.png");
        Rgba small, large;
        ASSERT_TRUE(readPng(one, small));
        ASSERT_TRUE(readPng(two, large)) << "no twin of twice the size";
        EXPECT_EQ(large.width, 2 * small.width);
        EXPECT_EQ(large.height, 2 * small.height);
        // Without this skip, at() would read past the end of a twin that is too small.
        if (large.width != 2 * small.width || large.height != 2 * small.height) continue;
        // Mean difference of each 2x2 block's average from the pixel it stands for, in colour
        // weighed by alpha (the colour of a transparent pixel does not show).
        auto weighed = [](const uint8_t* p, int c) { return c == 3 ? p[3] : p[c] * p[3] / 255.0; };
        double difference = 0;
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    // d from 0 to 3 visits (0,0), (1,0), (0,1) and (1,1) of the 2x2 block through
                    // d % 2 and d / 2.
                    for (int d = 0; d < 4; ++d)
                        sum += weighed(large.at(2 * x + d % 2, 2 * y + d / 2), c);
                    difference += std::abs(sum / 4.0 - weighed(small.at(x, y), c));
                }
        // Averaged over every pixel and all four channels, so the limit of 12 is on the 0 to 255
        // scale.
        difference /= double(small.width) * small.height * 4;
        EXPECT_LT(difference, 12.0) << "the twin shows another picture";
    }
}

TEST(AssetFiles, SoundsAreShortMono16BitPcmWav) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        std::vector<char> b = readBytes(kData / "sound" / name);
        // The checks below expect the 44-byte canonical header: RIFF, a 16-byte fmt chunk, then
        // the data chunk with no other chunks between.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.data(), 4), "RIFF");
        // The RIFF size excludes its own 8 bytes ("RIFF" and the size field).
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
        // A fmt chunk of 16 bytes with format code 1 is plain PCM with no extension.
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1) << "PCM";
        uint16_t channels = le16(b, 22);
        uint32_t rate = le32(b, 24);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(le16(b, 34), 16) << "bits per sample";
        // Block align is channels times 2 bytes, and byte rate is rate times that. 22050 Hz mono
        // gives 44100 bytes a second.
        EXPECT_EQ(le16(b, 32), channels * 2) << "block align";
        EXPECT_EQ(le32(b, 28), rate * channels * 2) << "byte rate";
        ASSERT_EQ(std::string(b.data() + 36, 4), "data");
        uint32_t bytes = le32(b, 40);
        // The data chunk must fill the rest of the file exactly.
        ASSERT_EQ(bytes, b.size() - 44);
        // For example 4410 data bytes at 22050 Hz mono give 4410 / 44100 = 0.1 s.
        double seconds = static_cast<double>(bytes) / (rate * channels * 2);
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 0.5);
        int peak = 0;
        // i + 1 < size stops before a lone trailing byte.
        for (size_t i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(le16(b, i))));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
}

// The clock's last second is told apart by ear: its chime is higher and longer than the others.
TEST(AssetFiles, TheLastChimeIsHigherAndLonger) {
    struct Tone {
        std::size_t samples = 0;
        int crossings = 0;  // of zero, rising: the pitch over the first tenth of a second
    };
    auto toneOf = [](const char* name) {
        const std::vector<char> b = readBytes(kData / "sound" / name);
        Tone tone;
        if (b.size() < 44) return tone;
        // Assumes 16-bit mono, as the format test checks.
        tone.samples = (b.size() - 44) / 2;
        int16_t last = 0;
        // 4410 samples is a tenth of a second at 44100 samples a second.
        for (size_t i = 44; i + 1 < b.size() && i < 44 + 2 * 4410; i += 2) {
            const auto s = static_cast<int16_t>(le16(b, i));
            // Counts only rises from negative to non-negative. last starts at 0, so the first
            // sample never counts.
            if (last < 0 && s >= 0) ++tone.crossings;
            last = s;
        }
        return tone;
    };
    const Tone count = toneOf("chime.wav"), last = toneOf("chime_last.wav");
    ASSERT_GT(count.samples, 0u) << "no chime.wav";
    EXPECT_GT(last.samples, count.samples * 2);
    // Integer division: 40 crossings give 50, so the last chime needs at least 51.
    EXPECT_GT(last.crossings, count.crossings * 5 / 4);
}

TEST(PieceSheet, UnusedCellsAreEmptyAndEveryOtherCellHasAPiece) {
    Rgba koma = load("koma.png");
    ASSERT_EQ(koma.width, 512);
    // Cells run left to right in 8 columns. Cell 28 starts at (256, 192) and cell 44 at (256,
    // 320).
    for (int cell = 0; cell < 48; ++cell) {
        int x0 = cell % 8 * 64, y0 = cell / 8 * 64;
        int opaque = 0, touched = 0;
        for (int y = y0; y < y0 + 64; ++y)
            for (int x = x0; x < x0 + 64; ++x) {
                // opaque needs alpha 255 and touched any alpha above 0. An empty cell must touch
                // nothing, and every other cell needs more than 1024 of its 4096 pixels fully
                // opaque.
                opaque += koma.alpha(x, y) == 255;
                touched += koma.alpha(x, y) != 0;
            }
        if (cell == 28 || cell == 44)
            EXPECT_EQ(touched, 0) << "cell " << cell << " must stay empty";
        else
            EXPECT_GT(opaque, 64 * 64 / 4) << "cell " << cell << " holds no piece";
    }
}

TEST(PieceSheet, FirstPlayerIsDarkAndSecondLight) {
    // Chess, go and reversi: row 0 against row 1, by the mean luminance of opaque pixels.
    Rgba koma = load("koma.png");
    // Averages only fully opaque pixels. A cell with none gives 0, which passes the dark check but
    // fails the light one.
    auto meanLuminance = [&](int cell) {
        double sum = 0;
        int n = 0;
        for (int y = cell / 8 * 64; y < cell / 8 * 64 + 64; ++y)
            for (int x = cell % 8 * 64; x < cell % 8 * 64 + 64; ++x)
                if (koma.alpha(x, y) == 255) sum += koma.luminance(x, y), ++n;
        return n ? sum / n : 0;
    };
    // Cells 0 to 7 form row 0 and cells 8 to 15 form row 1, compared column by column.
    for (int col = 0; col < 8; ++col) {
        EXPECT_LT(meanLuminance(col), 128) << "cell " << col;
        EXPECT_GT(meanLuminance(col + 8), 150) << "cell " << col + 8;
        EXPECT_GT(meanLuminance(col + 8) - meanLuminance(col), 40) << "column " << col;
    }
}

TEST(Pictures, NoPixelCarriesThePureGreenColourKey) {
    for (const PictureSize& p : kPictures) {
        Rgba image = load(p.name);
        int hits = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* px = image.at(x, y);
                // Only pixels with alpha above 0 count, so fully transparent pure green is
                // allowed.
                hits += px[3] != 0 && px[0] == 0 && px[1] == 255 && px[2] == 0;
            }
        EXPECT_EQ(hits, 0) << p.name;
    }
}

TEST(Board, BackCoversTheCellsAndForeLeavesThemClear) {
    Rgba back = load("board_back.png"), fore = load("board_fore.png");
    int backHoles = 0, foreInk = 0, panelsCovered = 0, frame = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // A 576-pixel square from (112, 12): 576 is nine 64-pixel cells a side.
            bool inCells = x >= 112 && x < 688 && y >= 12 && y < 588;
            // Two columns 80 pixels wide. Only rows 16 to 463 are checked, the 448-row height of
            // the havepieces pictures.
            bool inPanels = (x >= 16 && x < 96) || (x >= 704 && x < 784);
            if (inCells) {
                backHoles += back.alpha(x, y) != 255;
                foreInk += fore.alpha(x, y) != 0;
            } else {
                // Outside the square lie 800 * 600 - 576 * 576 = 148224 pixels, and more than
                // 20000 of them must be fully opaque in the overlay.
                frame += fore.alpha(x, y) == 255;
            }
            if (inPanels && y >= 16 && y < 464)
                panelsCovered += back.alpha(x, y) != 0 || fore.alpha(x, y) != 0;
        }
    EXPECT_EQ(backHoles, 0) << "the board under the cells is opaque";
    EXPECT_EQ(foreInk, 0) << "the overlay never draws over a cell";
    EXPECT_EQ(panelsCovered, 0) << "the hand panels' places stay clear";
    EXPECT_GT(frame, 20000) << "the overlay frames the board";
}

TEST(Backgrounds, OpaqueAndLightEnoughForBlackShapes) {
    for (const char* name : {"background.png", "background2.png", "background3.png"}) {
        Rgba image = load(name);
        double sum = 0;
        int translucent = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                translucent += image.alpha(x, y) != 255;
                sum += image.luminance(x, y);
            }
        EXPECT_EQ(translucent, 0) << name;
        // Once every pixel is opaque, this is the plain mean luminance, which must exceed 175.
        EXPECT_GT(sum / (image.width * image.height), 175) << name;
    }
}

TEST(Buttons, SilhouettesHaveAShapeAndTurnFullyRed) {
    for (const char* name : kSilhouettes) {
        Rgba image = load(name);
        double coverage = 0, red = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // coverage sums alpha as a fraction. red / coverage is then the alpha-weighted
                // mean red, so transparent pixels do not pull it down.
                double a = image.alpha(x, y) / 255.0;
                coverage += a;
                red += a * image.at(x, y)[0];
            }
        double area = image.width * image.height;
        EXPECT_GT(coverage / area, 0.3) << name << ": too little to see";
        // Between 30% and 95% of the area, so the picture has both a body and transparent holes.
        EXPECT_LT(coverage / area, 0.95) << name << ": no cut-out words or icon";
        // The multiplier keeps only red: a dull picture would hover a dull red.
        EXPECT_GT(red / coverage, 230) << name;
    }
    Rgba menu = load("mainmenu.png");
    // Three rows of 224 by 112. Each needs more than 8362 pixels with alpha above 128.
    for (int cell = 0; cell < 3; ++cell) {
        int opaque = 0;
        for (int y = cell * 112; y < cell * 112 + 112; ++y)
            for (int x = 0; x < 224; ++x) opaque += menu.alpha(x, y) > 128;
        EXPECT_GT(opaque, 224 * 112 / 3) << "main menu cell " << cell;
    }
}

TEST(HandPanel, SlotsAreLightUnderTheCountsAndTheOverlayLeavesThemOpen) {
    Rgba back = load("havepieces_back.png"), fore = load("havepieces_fore.png");
    for (int k = 0; k < 6; ++k) {
        // Slots start at row 32, 64 rows apart. Slot 5 starts at 352, so its checks stay inside
        // the 448 rows.
        int top = 32 + 64 * k;
        double sum = 0;
        int n = 0;
        // The 22 by 16 corner block of the slot must be fully opaque with mean luminance above
        // 170.
        for (int y = top + 2; y < top + 18; ++y)
            for (int x = 2; x < 24; ++x) {
                EXPECT_EQ(back.alpha(x, y), 255);
                sum += back.luminance(x, y), ++n;
            }
        EXPECT_GT(sum / n, 170) << "slot " << k << " corner is too dark for a black count";
        int covered = 0;
        // The slot inset by 6 pixels, a 52 by 52 square, must be fully transparent in the overlay.
        for (int y = top + 6; y < top + 58; ++y)
            for (int x = 6; x < 58; ++x) covered += fore.alpha(x, y) != 0;
        EXPECT_EQ(covered, 0) << "slot " << k;
    }
}

TEST(Dialog, FrameIsDarkAndStretchesCleanly) {
    Rgba frame = load("dialog.png");
    double sum = 0;
    // The 48 by 48 frame is a 3 by 3 grid of 16-pixel cells. Rows and columns 16 to 31 are the
    // centre.
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 32; ++x) {
            EXPECT_GT(frame.alpha(x, y), 200);
            sum += frame.luminance(x, y);
        }
    // 256 is the number of centre pixels.
    EXPECT_LT(sum / 256, 60) << "white text needs a dark centre";
    // Edge cells are stretched along their length, so they must not change along it.
    for (int i = 0; i < 16; ++i)
        for (int j = 17; j < 32; ++j) {
            // Each row of the top edge cell must repeat its pixel at column 16. j starts at 17
            // because column 16 is the reference. The other edges follow the same rule along their
            // own length.
            EXPECT_EQ(0, std::memcmp(frame.at(j, i), frame.at(16, i), 4)) << "top edge";
            EXPECT_EQ(0, std::memcmp(frame.at(j, 32 + i), frame.at(16, 32 + i), 4))
                << "bottom edge";
            EXPECT_EQ(0, std::memcmp(frame.at(i, j), frame.at(i, 16), 4)) << "left edge";
            EXPECT_EQ(0, std::memcmp(frame.at(32 + i, j), frame.at(32 + i, 16), 4)) << "right edge";
            // Compares each checked centre pixel with (16, 16), so the centre is one colour.
            EXPECT_EQ(0, std::memcmp(frame.at(16 + i, j), frame.at(16, 16), 4)) << "centre";
        }
}

TEST(Effects, BrightOnTransparentCorners) {
    for (const char* name : {"effect01.png", "effect02.png"}) {
        Rgba image = load(name);
        int w = image.width, h = image.height;
        // The four corner pixels must be fully transparent.
        for (auto [x, y] : {std::array<int, 2>{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(image.alpha(x, y), 0) << name;
        double brightest = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                brightest = std::max(brightest, image.luminance(x, y) * image.alpha(x, y) / 255.0);
        EXPECT_GT(brightest, 200) << name;
    }
}

TEST(Generator, WritesTheSameBytesEveryRun) {
    // Generator path taken from KOLVARO_BINARY_DIR.
    fs::path generator = fs::path(KOLVARO_BINARY_DIR) / "kolvaro-artgen";
    ASSERT_TRUE(fs::exists(generator));
    fs::path out =
        fs::temp_directory_path() / ("kolvaro-artgen-test-" + std::to_string(::getpid()));
    // Clears whatever an earlier run left there.
    fs::remove_all(out);
    // Paths are quoted for the shell in case they contain spaces.
    std::string command = "\"" + generator.string() + "\" \"" + out.string() + "\"";
    // A failing ASSERT here returns at once, so the folder is not removed on that path.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const PictureSize& p : kPictures)
        EXPECT_EQ(readBytes(out / "image" / p.name), readBytes(kData / "image" / p.name)) << p.name;
    for (const char* name : kSounds)
        EXPECT_EQ(readBytes(out / "sound" / name), readBytes(kData / "sound" / name)) << name;
    fs::remove_all(out);
}
