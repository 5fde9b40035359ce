// The lobby's two dialogs and the bounded network wait, run headless with scripted input.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "app/scene_routes.h"
#include "net/dialog_connect.h"
#include "net/dialog_surver.h"
#include "net/network_wait.h"
#include "net/online_mode.h"
#include "tests/net/loopback.h"
#include "tests/support/headless_fixture.h"
#include "ui/dialog.h"

namespace {

using namespace headless;

// The "はい" button of a notice for `text`, as showNotice places it.
int noticeButtonLeft(const std::string& text) {
    return 400 - (platform::textWidth(text) + 64) / 2 + 32;
}

class Lobby : public HeadlessTest {
protected:
    void SetUp() override { HeadlessTest::SetUp(); }
    void TearDown() override {
        platform::closeAllConnections();
        HeadlessTest::TearDown();
    }
    // Records, frame by frame, whether a notice for `text` is on the picture, and calls
    // `eachFrame` (when given); closes the window `frames` frames from now.
    void watchForNotice(const std::string& text, long frames,
                        std::function<void(long)> eachFrame = {}) {
        long closeAt = platform::frameCount() + frames;
        platform::setFrameHook([this, text, closeAt, eachFrame](long now) {
            if (now > 1 && platform::readPixel(noticeButtonLeft(text), 312).r == 255 &&
                platform::readPixel(noticeButtonLeft(text), 312).g == 255)
                noticeFrames.push_back(now);
            if (eachFrame) eachFrame(now);
            if (now >= closeAt) platform::requestClose();
        });
    }
    // A port on which nobody listens.
    static int freePort() {
        EXPECT_TRUE(platform::startListening(0));
        int port = platform::listeningPort();
        platform::stopListening();
        return port;
    }
    std::vector<long> noticeFrames;
    std::string lastAddressText;  // the lobby's memory the dialogs are given
};

const int connectX = 400, connectY = 300;  // "接続する"
const int backX = 400, backY = 332;        // "もどる" of the connect dialog

TEST_F(Lobby, ConnectDialogRefusesABadAddressWithANoticeAndKeepsTheText) {
    const std::string notice = "入力されたIPアドレスが正しくありません";
    for (const char* text : {"300.1.1.1", "1.2.3.", "1..2.3", "192.168.0", "1.2.3.a"}) {
        SCOPED_TRACE(text);
        noticeFrames.clear();
        lastAddressText = "10.0.0.1";
        platform::clearInput();
        // Warm-up, type and Enter, let the notice open, answer it, type one more character
        // (the field has the keyboard again), then go back.
        platform::queueInput(
            idle(12, 400, 100) + type(std::string("\b\b\b\b\b\b\b\b") + text + "\n") +
            idle(20, 400, 100) + click(400, 312) + idle(20, backX, backY) + type("9") +
            idle(5, backX, backY) + click(backX, backY) + idle(5, backX, backY));
        Dialog_Connect dialog(sounds, lastAddressText);
        // The field's text as the dialog shows it, frame by frame, until "もどる" deletes it.
        std::map<long, std::string> fieldText;
        watchForNotice(notice, 200, [&](long now) {
            if (dialog.addressInput >= 0)
                fieldText[now] = platform::textFieldText(dialog.addressInput);
        });
        int result = runDialog(dialog);
        EXPECT_EQ(result, -1);
        ASSERT_FALSE(noticeFrames.empty());
        // While the notice is up, and after it, the field holds the text as typed.
        EXPECT_EQ(fieldText[noticeFrames.front()], text);
        EXPECT_EQ(fieldText[noticeFrames.back() + 1], text);
        ASSERT_FALSE(fieldText.empty());
        EXPECT_EQ(fieldText.rbegin()->second, std::string(text) + "9");
        EXPECT_EQ(lastAddressText, "10.0.0.1");  // only a text that passed is remembered
        EXPECT_EQ(dialog.attempt, -1);
    }
}

// The address field is drawn as a field: a white edge all round a dark box, the text inside,
// and a blinking caret after the text while the field has the keyboard.
TEST_F(Lobby, ConnectDialogDrawsTheAddressFieldWithAFrameAndACaret) {
    using headless::IsColor;
    const platform::Color white{255, 255, 255}, black{0, 0, 0};
    lastAddressText = "192.168.10.200";
    Dialog_Connect dialog(sounds, lastAddressText);
    const Dialog_Connect::Box box = dialog.fieldBox();
    const int textRight = box.left + 4 + platform::textWidth(lastAddressText);
    ASSERT_LT(textRight + 2, box.right - 1);  // the text and its caret fit inside
    ASSERT_LT(box.right, dialog.x + 224);     // clear of "接続中..."
    ASSERT_LE(platform::fontHeight(), box.bottom - box.top - 8);
    const int caretX = textRight + 1, caretY = box.top + 4 + platform::fontHeight() / 2;

    std::vector<platform::Color> caretOn, caretOff;
    std::vector<std::string> edgeFaults;
    platform::setFrameHook([&](long now) {
        if (now == 15) {  // drawn at frame 14: the caret is shown in frames 0..29
            std::filesystem::path dir = std::filesystem::path(KOLVARO_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(dir);
            platform::saveScreenshot((dir / "connect_dialog.png").string());
            caretOn.push_back(platform::readPixel(caretX, caretY));
            auto expect = [&](int x, int y, bool edge) {
                platform::Color c = platform::readPixel(x, y);
                bool isWhite = c.r == 255 && c.g == 255 && c.b == 255;
                if (isWhite != edge)
                    edgeFaults.push_back((edge ? "no edge at " : "stray white at ") +
                                         std::to_string(x) + "," + std::to_string(y));
            };
            // The edge all round; one pixel inside and two outside it, no white.
            for (int x = box.left; x < box.right; x += 7) {
                expect(x, box.top, true);
                expect(x, box.bottom - 1, true);
                expect(x, box.top - 2, false);
                expect(x, box.bottom + 1, false);
                if (x > box.left + 1 && x < box.right - 2) expect(x, box.top + 1, false);
            }
            for (int y = box.top; y < box.bottom; y += 3) {
                expect(box.left, y, true);
                expect(box.right - 1, y, true);
                expect(box.left - 2, y, false);
                expect(box.right + 1, y, false);
                if (y > box.top + 1 && y < box.bottom - 2) expect(box.right - 2, y, false);
            }
            EXPECT_THAT(platform::readPixel(box.right - 3, box.top + 3), IsColor(black, 0));
        }
        if (now == 45) caretOff.push_back(platform::readPixel(caretX, caretY));
        if (now >= 50) platform::requestClose();
    });
    EXPECT_EQ(runDialog(dialog), -1);
    EXPECT_THAT(edgeFaults, ::testing::IsEmpty());
    ASSERT_EQ(caretOn.size(), 1u);
    ASSERT_EQ(caretOff.size(), 1u);
    EXPECT_THAT(caretOn[0], IsColor(white, 0));
    EXPECT_THAT(caretOff[0], IsColor(black, 0));
}

// Escape in the address field goes back as "もどる" does: nothing is tried, nothing remembered.
TEST_F(Lobby, ConnectDialogEscapeGoesBackWithoutConnecting) {
    lastAddressText = "10.0.0.1";
    platform::queueInput(idle(12, 400, 100) + type("\b\b\b\b\b\b\b\b127.0.0.1\x1b") +
                         idle(30, 400, 100));
    closeAtFrame(60);
    Dialog_Connect dialog(sounds, lastAddressText);
    EXPECT_EQ(runDialog(dialog), -1);
    EXPECT_FALSE(platform::windowClosed()) << "Escape, not the closed window, ended it";
    EXPECT_EQ(dialog.attempt, -1);
    EXPECT_EQ(dialog.addressInput, -1) << "the field is gone with the dialog's answer";
    EXPECT_EQ(lastAddressText, "10.0.0.1");
}

TEST_F(Lobby, EnterConnectsAndTheAddressIsRememberedForTheNextOpen) {
    ASSERT_TRUE(platform::startListening(0));
    int port = platform::listeningPort();
    platform::queueInput(idle(12, 400, 100) + type("127.0.0.1\n") + idle(400, 400, 100));
    watchForNotice("入力されたIPアドレスが正しくありません", 2000);
    platform::Connection connection;
    {
        Dialog_Connect dialog(sounds, lastAddressText);
        dialog.port = port;
        connection = runDialog(dialog);
    }
    EXPECT_GT(connection, 0);
    EXPECT_TRUE(noticeFrames.empty());
    EXPECT_EQ(lastAddressText, "127.0.0.1");
    EXPECT_TRUE(loopback::pumpUntil([] { return platform::takeAccepted() > 0; }));

    Dialog_Connect again(sounds, lastAddressText);
    EXPECT_EQ(platform::textFieldText(again.addressInput), "127.0.0.1");
}

// The address that passed in one visit to the lobby pre-fills the field at the next, however the
// player left the lobby in between: every lobby the routes make shares the run's memory.
TEST_F(Lobby, EveryLobbyTheRoutesMakeSharesTheRunsMemory) {
    auto lobby = std::make_shared<LobbyMemory>();
    auto lobbyOf = [](const std::unique_ptr<GameLoop>& scene) {
        return dynamic_cast<OnlineMode*>(scene.get());
    };
    std::unique_ptr<GameLoop> first =
        makeScene(RouteRequest{Route::OnlineLobby}, settings, sounds, lobby);
    ASSERT_NE(lobbyOf(first), nullptr);
    {
        Dialog_Connect dialog(sounds, lobbyOf(first)->memory->lastAddressText);
        platform::queueInput(idle(12, 400, 100) + type("192.168.1.20\n") + idle(5, 400, 100));
        closeAtFrame(200);
        dialog.port = freePort();
        runDialog(dialog);  // refused: nobody listens there
        platform::clearInput();
    }
    first.reset();  // back to the title

    std::unique_ptr<GameLoop> second =
        makeScene(RouteRequest{Route::OnlineLobby}, settings, sounds, lobby);
    ASSERT_NE(lobbyOf(second), nullptr);
    Dialog_Connect again(sounds, lobbyOf(second)->memory->lastAddressText);
    EXPECT_EQ(platform::textFieldText(again.addressInput), "192.168.1.20");
}

TEST_F(Lobby, ARefusedConnectionGivesTheErrorNoticeAndStillRemembersTheAddress) {
    int port = freePort();
    const std::string notice = "接続エラーが発生しました";
    platform::queueInput(idle(12, 400, 100) + type("127.0.0.1") + idle(3, connectX, connectY) +
                         click(connectX, connectY) + idle(300, 400, 100));
    watchForNotice(notice, 250);
    Dialog_Connect dialog(sounds, lastAddressText);
    dialog.port = port;
    EXPECT_EQ(runDialog(dialog), -1);  // the window was closed while the notice was up
    EXPECT_FALSE(noticeFrames.empty());
    EXPECT_EQ(lastAddressText, "127.0.0.1");
}

TEST_F(Lobby, WaitingDialogReturnsTheFirstConnectionAndStopsListening) {
    int port = freePort();
    Dialog_Surver dialog(sounds, port);
    ASSERT_TRUE(dialog.listening);
    platform::Connection client = platform::startConnect(loopback::localhost, port, 3000);
    closeAtFrame(100000);
    int result = runDialog(dialog);
    EXPECT_GT(result, 0);
    EXPECT_NE(result, client);
    EXPECT_FALSE(platform::isListening());
}

TEST_F(Lobby, WaitingDialogGoesBackAndStopsListening) {
    int port = freePort();
    platform::queueInput(idle(12, 400, 300) + click(400, 300) + idle(5, 400, 300));
    closeAtFrame(200);
    Dialog_Surver dialog(sounds, port);
    EXPECT_EQ(runDialog(dialog), -1);
    EXPECT_FALSE(platform::isListening());
    EXPECT_FALSE(dialog.listening);
}

// The waiting dialog lists this PC's addresses under its title, in both languages, at most
// four of them, and says so when there is none.
TEST_F(Lobby, WaitingDialogShowsThisPcsAddresses) {
    // How many of the address lines (from 70 px below the dialog's top, one font height and
    // two apart) hold text in the addresses' pale yellow.
    auto shownLines = [&](const Dialog_Surver& dialog) {
        const int step = platform::fontHeight() + 2;
        int lines = 0;
        for (int line = 0; line < 6; ++line) {
            bool found = false;
            for (int y = dialog.y + 70 + line * step; y < dialog.y + 70 + (line + 1) * step; ++y)
                for (int x = dialog.x + 48; x < dialog.x + 352 && !found; ++x) {
                    platform::Color c = platform::readPixel(x, y);
                    // The addresses' colour, or its blend into the dark box at a glyph's edge;
                    // the white and grey texts keep blue equal to green, and so does the red
                    // of "no address".
                    found = c.r >= 120 && c.g >= 120 && c.b * 10 < c.g * 8;
                }
            lines += found;
        }
        return lines;
    };
    const struct {
        const char* name;
        platform::Language language;
        std::vector<std::string> addresses;
        int lines;
    } cases[] = {
        {"ja",
         platform::Language::Japanese,
         {"192.168.0.12", "2001:db8::12", "127.0.0.1", "::1"},
         4},
        {"en",
         platform::Language::English,
         {"192.168.0.12", "2001:db8::12", "127.0.0.1", "::1"},
         4},
        {"ja_six",
         platform::Language::Japanese,
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "127.0.0.1"},
         4},
        {"en_none", platform::Language::English, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setLanguage(c.language);
        int port = freePort();
        Dialog_Surver dialog(sounds, port, c.addresses);
        int lines = -1;
        // The picture is read well before the scripted click on もどる ends the dialog.
        platform::clearInput();
        platform::queueInput(idle(24, 400, 100) + click(400, 300) + idle(5, 400, 100));
        const long shotAt = platform::frameCount() + 20;
        platform::setFrameHook([&](long now) {
            if (now == shotAt) {
                std::filesystem::path dir =
                    std::filesystem::path(KOLVARO_BINARY_DIR) / "screenshots";
                std::filesystem::create_directories(dir);
                platform::saveScreenshot(
                    (dir / ("waiting_dialog_" + std::string(c.name) + ".png")).string());
                lines = shownLines(dialog);
            }
        });
        EXPECT_EQ(runDialog(dialog), -1);
        EXPECT_EQ(lines, c.lines);
        // The captions (from 32 px) and the longest address (from 48 px) stay inside the box.
        for (const std::string& text :
             {tr("他プレイヤーからの接続待ち中..."), tr("相手に伝えるこのPCのアドレス:")}) {
            EXPECT_LE(32 + platform::textWidth(text), dialog.width - 16) << text;
        }
        EXPECT_LE(48 + platform::textWidth("2001:db8:ffff:ffff:ffff:ffff:ffff:ffff"),
                  dialog.width - 16);
        EXPECT_LE(dialog.addresses.size(), Dialog_Surver::maxShownAddresses);
    }
    platform::setLanguage(platform::Language::Japanese);
}

TEST_F(Lobby, WaitingDialogKnowsWhenThePortIsTaken) {
    int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
    Dialog_Surver dialog(sounds, ntohs(addr.sin_port));
    EXPECT_FALSE(dialog.listening);
    ::close(holder);
}

// The bounded wait keeps presenting frames and ends by itself.
TEST_F(Lobby, NetworkWaitEndsOnSilenceLossOrArrival) {
    auto pair = loopback::connectedPair();
    long framesBefore = platform::frameCount();
    int drawn = 0;
    auto draw = [&] { ++drawn; };
    EXPECT_EQ(waitForBytes(pair.client, 1, std::chrono::milliseconds(200), draw), WaitEnd::Silent);
    EXPECT_GT(platform::frameCount(), framesBefore);
    EXPECT_GT(drawn, 0);

    std::uint8_t byte = 1;
    platform::sendBytes(pair.server, &byte, 1);
    EXPECT_EQ(waitForBytes(pair.client, 1, std::chrono::seconds(5), draw), WaitEnd::Arrived);

    platform::closeConnection(pair.server);
    EXPECT_EQ(waitForBytes(pair.client, 2, std::chrono::seconds(5), draw), WaitEnd::Lost);

    auto other = loopback::connectedPair();
    closeAtFrame(platform::frameCount() + 5);
    EXPECT_EQ(waitForBytes(other.client, 1, std::chrono::seconds(5), draw), WaitEnd::WindowClosed);
}

}  // namespace
