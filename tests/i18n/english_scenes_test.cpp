// The game in English, headless with the real art: the title, the match-type page, the options,
// a notice, the editor and a match (both views) show the English pictures — each compared pixel
// by pixel with its file under data/image/en/ — and English texts. The pictures are saved in
// build/screenshots/ for a person to look at. Switching the language in the options changes the
// very frame in which it is clicked.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/computer_match_dialog.h"
#include "app/main_menu.h"
#include "app/option_mode.h"
#include "formations/board_select.h"
#include "formations/edit_mode.h"
#include "formations/file_dialog.h"
#include "formations/formation_title.h"
#include "match/dialog_nari.h"
#include "match/dialog_promotion.h"
#include "match/main_game.h"
#include "net/dialog_connect.h"
#include "platform/language.h"
#include "tests/support/png_picture.h"
#include "platform/message_catalog.h"
#include "tests/support/button_keys.h"
#include "tests/support/headless_fixture.h"
#include "ui/dialog.h"

using namespace headless;
using platform::Language;
namespace fs = std::filesystem;

namespace {

const fs::path kImages = fs::path(KOLVARO_RUN_DIR) / "data/image";
const fs::path kShots = fs::path(KOLVARO_BINARY_DIR) / "screenshots";
// Where the cursor rests: over no button of any scene here, so every picture button is drawn
// at rest (black through its colour multiplier).
constexpr int kRestX = 790, kRestY = 8;

using Rgba = testpng::Picture;

enum class Drawn { Silhouette, AsIs };

// One picture (or one cell of a sheet) drawn at a place on the screen.
struct Placed {
    const char* name;
    int x, y;
    Drawn drawn = Drawn::Silhouette;
    int cellY = 0, cellHeight = 0;  // a cell of a sheet one column wide; 0: the whole picture
};

// Where the English and the Japanese picture differ, whether the screen shows the one of
// `shown`. A picture button at rest is drawn black through its alpha, so where the expected
// picture is nearly opaque and the other nearly clear, the screen must be dark there (the other
// would let the background through). A picture drawn as it is must show its own colour where it
// is opaque and the other's colour differs. Returns how many such pixels there were and how many
// the screen matched.
struct Agreement {
    int points = 0, matched = 0;
};

Agreement compareWithScreen(const Placed& p, Language shown) {
    const Rgba english = testpng::read(kImages / "en" / p.name),
               japanese = testpng::read(kImages / p.name);
    Agreement a;
    if (english.width == 0 || english.width != japanese.width || english.height != japanese.height)
        return a;
    const Rgba& expected = shown == Language::English ? english : japanese;
    const Rgba& other = shown == Language::English ? japanese : english;
    const int top = p.cellY, bottom = p.cellHeight ? p.cellY + p.cellHeight : english.height;
    for (int y = top; y < bottom; y += 2)
        for (int x = 0; x < english.width; x += 2) {
            const png_byte *e = expected.at(x, y), *o = other.at(x, y);
            const platform::Color s = platform::readPixel(p.x + x, p.y + y - top);
            if (p.drawn == Drawn::Silhouette) {
                if (e[3] < 192 || o[3] > 32) continue;
                ++a.points;
                const int darkest = 255 - e[3] + 24;
                a.matched += s.r <= darkest && s.g <= darkest && s.b <= darkest;
            } else {
                if (e[3] < 250) continue;
                int difference = o[3] < 128 ? 255 : 0;
                for (int c = 0; c < 3; ++c)
                    difference = std::max(difference, std::abs(e[c] - o[c]));
                if (difference < 60) continue;
                ++a.points;
                a.matched += std::abs(s.r - e[0]) <= 30 && std::abs(s.g - e[1]) <= 30 &&
                             std::abs(s.b - e[2]) <= 30;
            }
        }
    return a;
}

// Checks that every picture of `placed` shows in `language` on the last presented frame.
void expectPictures(const std::vector<Placed>& placed, Language language) {
    for (const Placed& p : placed) {
        const Agreement a = compareWithScreen(p, language);
        EXPECT_GT(a.points, 20) << p.name << ": the two languages' pictures hardly differ";
        EXPECT_GE(a.matched, a.points * 95 / 100)
            << p.name << " at (" << p.x << ", " << p.y << "): " << a.matched << " of " << a.points
            << " pixels as in the " << (language == Language::English ? "English" : "Japanese")
            << " picture";
    }
}

// The pixels of a box that are near white: the cores of white letters, whatever lies behind.
std::vector<bool> whiteMask(int x, int y, int w, int h) {
    std::vector<bool> mask;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const platform::Color c = platform::readPixel(i, j);
            mask.push_back(std::min({c.r, c.g, c.b}) > 200);
        }
    return mask;
}

// Whether the last frame shows `text` in white at (x, y): its letters' cores are compared with
// the same text drawn alone on black.
::testing::AssertionResult showsText(const std::string& text, int x, int y) {
    const int w = platform::textWidth(text) + 8, h = platform::fontHeight() + 4;
    const std::vector<bool> shown = whiteMask(x - 4, y - 2, w, h);
    platform::clearScreen();
    platform::drawText(x, y, text, {255, 255, 255});
    platform::present();
    const std::vector<bool> reference = whiteMask(x - 4, y - 2, w, h);
    int letters = 0, same = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        letters += reference[i];
        same += reference[i] == shown[i];
    }
    if (letters > 10 && same >= int(shown.size()) * 98 / 100) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\" not shown at (" << x << ", " << y << "): " << same << " of "
           << shown.size() << " pixels agree, " << letters << " letter pixels";
}

bool hasJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xe3) return true;  // kana, kanji and full-width forms start at U+3000
    return false;
}

void save(const std::string& name) {
    fs::create_directories(kShots);
    ASSERT_TRUE(platform::saveScreenshot((kShots / name).string())) << name;
}

class EnglishScenes : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The build draws the English pictures; without them these checks cannot pass.
        ASSERT_TRUE(haveArt() && fs::exists(kImages / "en/back.png"))
            << "no generated English art in the run folder";
        platform::setLanguage(Language::English);
        ASSERT_EQ(tr("はい"), "Yes") << "the English catalog was not read";
    }
    void TearDown() override {
        platform::setLanguage(Language::Japanese);
        HeadlessTest::TearDown();
    }
};

TEST_F(EnglishScenes, TitleAndMatchTypePage) {
    MainMenu menu(settings, sounds);
    platform::queueInput(idle(10, kRestX, kRestY));
    runFrames(menu, 10);
    expectPictures({{"mainmenu.png", 300, 200, Drawn::Silhouette, 0, 112},
                    {"mainmenu.png", 300, 328, Drawn::Silhouette, 112, 112},
                    {"mainmenu.png", 300, 456, Drawn::Silhouette, 224, 112},
                    {"owaru.png", 0, 488},
                    {"kifu.png", 688, 488},
                    {"kolvaro_logo.png", 0, 32, Drawn::AsIs}},
                   Language::English);
    save("title_en.png");

    // The description bar of a hovered button.
    platform::queueInput(idle(2, 412, 384));
    runFrames(menu, 2);
    EXPECT_TRUE(showsText("Create the starting formations used in matches", 124, 572));

    platform::queueInput(click(412, 256) + idle(3, kRestX, kRestY));
    runFrames(menu, 5);
    ASSERT_EQ(menu.page, 1);
    expectPictures({{"offline.png", 110, 196},
                    {"computer.png", 110, 292},
                    {"online.png", 110, 388},
                    {"back.png", 280, 490}},
                   Language::English);
    save("match_type_en.png");
}

TEST_F(EnglishScenes, Options) {
    OptionMode options(settings, sounds);
    platform::queueInput(idle(10, kRestX, kRestY));
    runFrames(options, 10);
    expectPictures({{"back.png", 544, 40},
                    {"option_on.png", 465, 342},
                    {"option_off.png", 633, 342},
                    {"option_soundvolume.png", 64, 150, Drawn::AsIs},
                    {"option_background.png", 64, 246, Drawn::AsIs},
                    {"option_effect.png", 64, 342, Drawn::AsIs},
                    {"option_language.png", 64, 522, Drawn::AsIs},
                    {"option_marks.png", 64, 438, Drawn::AsIs}},
                   Language::English);
    save("options_en.png");
}

TEST_F(EnglishScenes, Editor) {
    EditMode editor(settings, sounds);
    platform::queueInput(idle(10, kRestX, kRestY));
    runFrames(editor, 10);
    expectPictures({{"open.png", 0, 472},
                    {"save.png", 0, 536},
                    {"init.png", 688, 472},
                    {"title.png", 688, 536}},
                   Language::English);
    save("editor_en.png");
}

TEST_F(EnglishScenes, MatchInBothViews) {
    for (bool flipped : {false, true}) {
        MainGame match(settings, sounds, -1, "save/本将棋.board", -1);
        match.board.flipped = flipped;
        platform::queueInput(idle(10, kRestX, kRestY));
        runFrames(match, 10);
        expectPictures({{"title.png", 688, 536}}, Language::English);
        save(flipped ? "match_en_flipped.png" : "match_en.png");
    }
}

// A notice as the game shows it (the warning of a board no one can win), then every notice and
// question of the program: English, drawn, and inside its box on the screen.
TEST_F(EnglishScenes, Notices) {
    const std::string warning =
        tr("王将、キングが存在しない陣営があるので、この盤では勝敗が着きません");
    std::unique_ptr<Dialog_Notice> notice = makeCenteredNotice(sounds, warning);
    platform::clearScreen();
    notice->draw();
    platform::present();
    save("notice_en.png");
    EXPECT_TRUE(showsText("A side has no king, so no one can win on this board", notice->x + 32,
                          notice->y + 32));

    const char* const notices[] = {
        "保存しました",
        "保存に失敗しました",
        "その名前は使えません",
        "ファイルが見つかりません",
        "ファイル名が長すぎます",
        "ファイルを開けませんでした",
        "盤面ファイルを開けませんでした",
        "ファイルが大きすぎて盤面として読み込めません",
        "王将、キングが存在しない陣営があるので、この盤では勝敗が着きません",
        "先攻側の勝利！",
        "後攻側の勝利！",
        "先攻は指せる手がありません。膠着のため引き分けです",
        "後攻は指せる手がありません。膠着のため引き分けです",
        "接続しました",
        "あなたは先攻です",
        "あなたは後攻です",
        "入力されたIPアドレスが正しくありません",
        "接続エラーが発生しました",
        "接続を待てません（ポート11686は使用中です）",
        "通信が切断されました",
        "不正なデータを受信したため切断しました"};
    for (const char* japanese : notices) {
        const std::string text = tr(japanese);
        if (std::string(japanese) == "盤面ファイルを開けませんでした") {
            std::unique_ptr<Dialog_Notice> n =
                makeCenteredNotice(sounds, text + ": 碁石対リバーシ.board");
            platform::clearScreen();
            n->draw();
            platform::present();
            save("notice_formation_unreadable_en.png");
        }
        EXPECT_FALSE(hasJapanese(text)) << japanese << " is shown untranslated: " << text;
        std::unique_ptr<Dialog_Notice> n = makeCenteredNotice(sounds, text);
        EXPECT_GE(n->x, 0) << text << " is wider than the screen";
        EXPECT_LE(n->x + n->width, 800) << text << " is wider than the screen";
        platform::clearScreen();
        n->draw();
        platform::present();
        EXPECT_TRUE(showsText(text, n->x + 32, n->y + 32));
    }
    // Questions are asked in a box of fixed width: the question must fit inside it.
    const char* const questions[] = {"ファイルを上書きしますか？", "盤を初期化しますか？",
                                     "タイトルに戻りますか？"};
    for (const char* japanese : questions) {
        const std::string text = tr(japanese);
        EXPECT_FALSE(hasJapanese(text)) << japanese << " is shown untranslated: " << text;
        EXPECT_LE(platform::textWidth(text), 256 - 64) << text << " runs out of its box";
    }
}

// A notice's single answer is an acknowledgement ("OK"); a question's answers stay "Yes"/"No".
TEST_F(EnglishScenes, ANoticeAnswersOkAndAQuestionYes) {
    std::unique_ptr<Dialog_Notice> notice = makeCenteredNotice(sounds, tr("保存しました"));
    Dialog_YesOrNo question(sounds, tr("タイトルに戻りますか？"));
    EXPECT_EQ(notice->okButton.caption, "OK");
    EXPECT_EQ(question.yesButton.caption, "Yes");
    EXPECT_EQ(question.noButton.caption, "No");
    platform::setLanguage(Language::Japanese);
    EXPECT_EQ(makeCenteredNotice(sounds, "保存しました")->okButton.caption, "はい");
}

// The shipped formations are listed under English names (their files keep their Japanese
// names), a player's own under its file name; the chosen one is framed.
TEST_F(EnglishScenes, TheFormationListShowsEnglishNamesAndTheChosenOne) {
    const std::string shipped[] = {"チェス対将棋", "九列チェス", "持ち駒合戦",
                                   "本将棋",       "混成軍",     "碁石対リバーシ"};
    for (const std::string& name : shipped) {
        const std::string title = formationTitle(name + ".board");
        EXPECT_FALSE(hasJapanese(title)) << name << " is listed as " << title;
        EXPECT_FALSE(title.empty()) << name;
    }
    EXPECT_EQ(formationTitle("本将棋.board"), "Shogi");
    EXPECT_EQ(formationTitle("わたしの陣形.board"), "わたしの陣形") << "a player's own name stays";
    EXPECT_EQ(formationTitle("本将棋.board.board"), "本将棋") << "only the shipped file itself";

    std::string chosen;
    BoardSelect select(chosen, settings, sounds);
    int listed = 0;
    for (const std::optional<Button>& b : select.listButtons)
        if (b && !hasJapanese(b->caption)) ++listed;
    EXPECT_GE(listed, 6) << "the shipped formations are not all listed in English";
    platform::queueInput(idle(3, kRestX, kRestY));
    runFrames(select, 3);
    save("formation_list_en.png");
    // The first entry chosen: its button is framed in gold, the second's is not.
    const Button& first = *select.listButtons[0];
    platform::queueInput(idle(12, first.x + 20, first.y + 10) + click(first.x + 20, first.y + 10) +
                         idle(3, kRestX, kRestY));
    runFrames(select, 17);
    ASSERT_FALSE(select.selectedPath.empty());
    save("formation_list_chosen_en.png");
    const Button& second = *select.listButtons[1];
    EXPECT_THAT(platform::readPixel(first.x - 1, first.y + 12),
                IsColor(platform::Color{255, 200, 40}, 8));
    EXPECT_THAT(platform::readPixel(second.x - 1, second.y + 12),
                ::testing::Not(IsColor(platform::Color{255, 200, 40}, 40)));
}

// The English words are mostly longer than the Japanese: every box button's caption must still
// fit inside its box, in every dialog and scene that has them.
TEST_F(EnglishScenes, BoxCaptionsFitTheirBoxes) {
    Dialog_ComputerMatch computer(sounds, ComputerChoice{});
    Dialog_FileChooser open(sounds, Dialog_FileChooser::Mode::Open, "save", FileFilter::Board);
    Dialog_FileChooser saving(sounds, Dialog_FileChooser::Mode::Save, "save", FileFilter::Board);
    std::string chosen;
    BoardSelect select(chosen, settings, sounds);
    Dialog_Promotion promotion(sounds);
    Dialog_Nari nari(sounds);
    std::string address;
    Dialog_Connect connect(sounds, address);
    // The narrowest notice: the shortest English text.
    std::unique_ptr<Dialog_Notice> notice = makeCenteredNotice(sounds, tr("保存しました"));
    auto question = std::make_unique<Dialog_YesOrNo>(sounds, tr("タイトルに戻りますか？"));
    std::vector<const Button*> buttons = {
        &computer.startButton,   &computer.backButton,  &open.upButton,
        &open.boardFilterButton, &open.allFilterButton, &open.confirmButton,
        &open.cancelButton,      &saving.confirmButton, &select.nextButton,
        &select.prevButton,      &select.fileButton,    &promotion.knightButton,
        &promotion.bishopButton, &promotion.rookButton, &promotion.queenButton,
        &promotion.keepButton,   &nari.yesButton,       &nari.noButton,
        &connect.connectButton,  &connect.backButton,   &notice->okButton,
        &question->yesButton,    &question->noButton};
    for (const Button& b : computer.sideButtons) buttons.push_back(&b);
    for (const Button& b : computer.levelButtons) buttons.push_back(&b);
    for (const Button* b : buttons) {
        EXPECT_FALSE(hasJapanese(b->caption)) << b->caption << " is shown untranslated";
        EXPECT_LE(platform::textWidth(b->caption) + 4, b->width)
            << "\"" << b->caption << "\" runs out of its " << b->width << "-pixel box";
    }
    // The keys shown after the captions fit as well, on the screens that show them there.
    std::vector<const Button*> keyed = {
        &computer.startButton, &computer.backButton,   &open.upButton,
        &open.confirmButton,   &open.cancelButton,     &saving.confirmButton,
        &select.fileButton,    &connect.connectButton, &connect.backButton};
    for (const Button& b : computer.sideButtons) keyed.push_back(&b);
    for (const Button* b : keyed) buttonkeys::expectKeyFits("English", b->caption.c_str(), *b);
    computer.draw();
    platform::present();
    save("computer_dialog_en.png");
    platform::clearScreen();
    open.draw();
    platform::present();
    save("file_dialog_en.png");
}

// Every picture with words has an English twin of the same size, and no other picture has one.
// (Their twins at twice the size for large screens are checked with the rest in the asset test.)
TEST_F(EnglishScenes, EnglishPicturesMatchTheJapaneseSizes) {
    std::set<std::string> english;
    for (const auto& entry : fs::directory_iterator(kImages / "en"))
        if (entry.path().stem().string().find("@2x") == std::string::npos)
            english.insert(entry.path().filename().string());
    const std::set<std::string> expected = {"mainmenu.png",
                                            "owaru.png",
                                            "offline.png",
                                            "computer.png",
                                            "online.png",
                                            "waitconnect.png",
                                            "actconnect.png",
                                            "back.png",
                                            "start.png",
                                            "title.png",
                                            "hint.png",
                                            "open.png",
                                            "save.png",
                                            "init.png",
                                            "option_on.png",
                                            "option_off.png",
                                            "kolvaro_logo.png",
                                            "option_soundvolume.png",
                                            "option_background.png",
                                            "option_effect.png",
                                            "option_language.png",
                                            "option_marks.png",
                                            "matta.png",
                                            "kifu.png",
                                            "fromhere.png"};
    EXPECT_EQ(english, expected);
    for (const std::string& name : english) {
        const Rgba en = testpng::read(kImages / "en" / name), ja = testpng::read(kImages / name);
        EXPECT_GT(en.width, 0) << name;
        EXPECT_EQ(en.width, ja.width) << name;
        EXPECT_EQ(en.height, ja.height) << name;
    }
}

// Switching in the options: the frame in which 日本語 or English is clicked already shows the
// scene's pictures in that language; the choice reaches option.dat with the rest.
class LanguageChoice : public HeadlessTempDirTest {
protected:
    void SetUp() override {
        HeadlessTempDirTest::SetUp();
        // The build draws the English pictures; without them these checks cannot pass.
        ASSERT_TRUE(haveArt() && fs::exists(kImages / "en/back.png"))
            << "no generated English art in the run folder";
        platform::setLanguage(Language::Japanese);
    }
    void TearDown() override {
        platform::setLanguage(Language::Japanese);
        HeadlessTempDirTest::TearDown();
    }
};

TEST_F(LanguageChoice, TheClickedLanguageShowsInTheNextFrame) {
    const std::vector<Placed> pictures = {{"back.png", 544, 40},
                                          {"option_on.png", 465, 342},
                                          {"option_language.png", 64, 522, Drawn::AsIs}};
    OptionMode options(settings, sounds);
    platform::queueInput(idle(10, kRestX, kRestY));
    runFrames(options, 10);
    expectPictures(pictures, Language::Japanese);

    struct Step {
        int x, y;
        Language language;
    };
    for (const Step& step : {Step{713, 562, Language::English}, Step{545, 562, Language::Japanese},
                             Step{713, 562, Language::English}}) {
        platform::queueInput(click(step.x, step.y) + idle(1, kRestX, kRestY));
        // Frame by frame: the first frame in which the choice is made is drawn in it.
        int frames = 0;
        while (settings.language != step.language && frames < 4) frames += runFrames(options, 1);
        ASSERT_EQ(settings.language, step.language);
        EXPECT_EQ(platform::language(), step.language);
        expectPictures(pictures, step.language);
        runFrames(options, 1);
    }
    save("options_switched_en.png");

    // The back button stores the choice after the nine bytes and the computer's two.
    platform::queueInput(click(664, 80));
    runFrames(options, 4);
    std::ifstream f("option.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[11], '\x01');
}

}  // namespace
