// Pictures belong to whoever loaded them: an image set frees its own images when it ends, a
// scene's images end with the scene, and a nested scene leaves its parent's pictures alone.

#include <memory>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/option_mode.h"
#include "app/scene_host.h"
#include "app/scene_routes.h"
#include "formations/board_select.h"
#include "platform/image_set.h"
#include "tests/support/headless_fixture.h"

using namespace headless;

namespace {

class SceneImages : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The build draws the art; without it these checks cannot pass.
        ASSERT_TRUE(haveArt()) << "no generated art in the run folder";
    }
};

// An image counts as loaded when imageSize succeeds for it; the tests detect freeing when this
// call starts failing for a handle that worked before.
bool loaded(platform::Image image) {
    int w = 0, h = 0;
    return platform::imageSize(image, w, h);
}

// Each bool adds 0 or 1, so a list of 49 live handles counts 49 and a fully freed list counts 0.
int countLoaded(const std::vector<platform::Image>& images) {
    int n = 0;
    for (platform::Image image : images) n += loaded(image);
    return n;
}

TEST_F(SceneImages, ASetFreesOnlyItsOwnImages) {
    std::vector<platform::Image> firstImages;
    platform::ImageSet second;
    // The second set loads the same picture as the first set; it must stay loaded after the first
    // set ends, so two sets never share an image just because they loaded the same path.
    const platform::Image kept = second.load("data/image/back.png");
    {
        platform::ImageSet first;
        first.load("data/image/back.png");
        first.loadCells("data/image/koma.png", 8, 6, 64, 64);
        first.load("data/image/no-such-picture.png");  // -1, kept nowhere
        firstImages = first.images();
        // 49 is one back.png plus 8 × 6 = 48 cells cut from koma.png; the missing picture adds no
        // entry.
        ASSERT_EQ(firstImages.size(), 49u);
        EXPECT_EQ(countLoaded(firstImages), 49);
    }
    // Leaving the scope ran the first set's destructor, which freed all 49 of its images.
    EXPECT_EQ(countLoaded(firstImages), 0);
    EXPECT_TRUE(loaded(kept));

    // A moved set hands its images over; the emptied one frees nothing.
    platform::ImageSet moved(std::move(second));
    EXPECT_TRUE(second.images().empty());
    EXPECT_TRUE(loaded(kept));
    // clear frees the images right away, without waiting for the set to be destroyed.
    moved.clear();
    EXPECT_FALSE(loaded(kept));
}

TEST_F(SceneImages, AnEndedScenesImagesAreFreed) {
    std::vector<platform::Image> menuImages;
    {
        // The menu loads its pictures into its own images set, so they are freed when the menu is
        // destroyed.
        MainMenu menu(settings, sounds);
        menuImages = menu.images.images();
        ASSERT_FALSE(menuImages.empty());
        EXPECT_EQ(countLoaded(menuImages), int(menuImages.size()));
    }
    EXPECT_EQ(countLoaded(menuImages), 0);
}

TEST_F(SceneImages, ANestedSceneKeepsItsParentsPicturesAndFreesItsOwn) {
    MainMenu menu(settings, sounds);
    const std::vector<platform::Image> menuImages = menu.images.images();
    std::vector<platform::Image> selectImages;
    {
        std::string path;
        BoardSelect select(path, settings, sounds);
        selectImages = select.images.images();
        // The board preview holds a set of its own; its images join the list so that both sets are
        // checked as freed.
        const std::vector<platform::Image>& preview = select.preview.images.images();
        selectImages.insert(selectImages.end(), preview.begin(), preview.end());
        ASSERT_FALSE(selectImages.empty());
        EXPECT_EQ(countLoaded(menuImages), int(menuImages.size()))
            << "the nested scene loaded over the menu's";
    }
    EXPECT_EQ(countLoaded(menuImages), int(menuImages.size()))
        << "the nested scene freed the menu's";
    EXPECT_EQ(countLoaded(selectImages), 0);
}

TEST_F(SceneImages, AReplacedSceneFreesItsPicturesOnceItsSuccessorIsMade) {
    std::vector<platform::Image> menuImages, optionImages;
    // The factory wraps makeScene and records each scene's image handles as it is built; the host
    // keeps ownership of the returned scene.
    SceneHost host([&](const RouteRequest& request) {
        std::unique_ptr<GameLoop> scene = makeScene(request, settings, sounds);
        if (auto* menu = dynamic_cast<MainMenu*>(scene.get())) menuImages = menu->images.images();
        if (auto* options = dynamic_cast<OptionMode*>(scene.get()))
            optionImages = options->images.images();
        return scene;
    });
    int menuLoadedAfter = -1, optionsLoadedAfter = -1;
    // At frame 40, well after the queued idle frames and the click, the hook samples both lists
    // and asks the run to end.
    platform::setFrameHook([&](long frame) {
        if (frame == 40) {
            menuLoadedAfter = countLoaded(menuImages);
            optionsLoadedAfter = countLoaded(optionImages);
            platform::requestClose();
        }
    });
    // The options button of the top page.
    platform::queueInput(idle(12, 412, 512) + click(412, 512));
    host.run(RouteRequest{Route::Title});
    ASSERT_FALSE(optionImages.empty()) << "the options scene was never made";
    // The menu's pictures are gone once the options scene has replaced it, while every one of the
    // options scene's pictures is still loaded.
    EXPECT_EQ(menuLoadedAfter, 0);
    EXPECT_EQ(optionsLoadedAfter, int(optionImages.size()));
    // Once run returns, the host has destroyed the last scene too.
    EXPECT_EQ(countLoaded(optionImages), 0) << "the host ended the last scene";
}

}  // namespace
