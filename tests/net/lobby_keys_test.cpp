// The online lobby and its two dialogs by keys alone: each key does what its button does, and no
// key of a screen presses two of its buttons.

#include "app/scene_routes.h"
#include "net/dialog_connect.h"
#include "net/dialog_surver.h"
#include "net/online_mode.h"
#include "tests/support/button_keys.h"
#include "tests/support/headless_fixture.h"

namespace {

using namespace headless;

std::vector<platform::InputFrame> press(platform::KeySet keys) {
    platform::InputFrame f = frame(790, 10);
    f.keys = keys;
    return {f};
}

// A host that notes the scenes pushed on it and answers the board selection with nothing.
class NotingHost : public SceneRoutes {
public:
    void push(const RouteRequest& request) override { pushed.push_back(request.route); }
    std::vector<Route> pushed;
};

class LobbyKeys : public HeadlessTest {
protected:
    void TearDown() override {
        platform::closeAllConnections();
        HeadlessTest::TearDown();
    }
    std::string lastAddressText;
};

TEST_F(LobbyKeys, EveryButtonOfEachScreenHasItsOwnKey) {
    OnlineMode lobby(settings, sounds);
    buttonkeys::expectOwnKeys("lobby", {{"wait", lobby.waitButton.get()},
                                        {"connect", lobby.connectButton.get()},
                                        {"back", lobby.backButton.get()}});
    Dialog_Connect connect(sounds, lastAddressText);
    buttonkeys::expectOwnKeys("connect",
                              {{"connect", &connect.connectButton}, {"back", &connect.backButton}});
    Dialog_Surver waiting(sounds, 0);
    buttonkeys::expectOwnKeys("waiting", {{"back", &waiting.backButton}});
}

// W takes the waiting road (a formation is asked first), C opens the address dialog, whose
// Escape goes back, and Escape leaves for the title.
TEST_F(LobbyKeys, EachKeyTakesItsButtonsWay) {
    struct Case {
        const char* name;
        platform::KeySet key;
        bool finished;
        bool askedFormation;
        bool connectShown;
    };
    const Case cases[] = {
        {"W waits", platform::letterKey('w'), false, true, false},
        {"C connects", platform::letterKey('c'), false, false, true},
        {"Escape goes back", platform::KeyEscape, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotingHost host;
        OnlineMode lobby(settings, sounds);
        lobby.host = &host;
        runFrames(lobby, 1);
        // The centre of the connect dialog's address field, black while the dialog is up.
        const Dialog_Connect::Box box = Dialog_Connect(sounds, lastAddressText).fieldBox();
        const int fieldX = (box.left + box.right) / 2, fieldY = (box.top + box.bottom) / 2;
        const platform::Color under = platform::readPixel(fieldX, fieldY);
        ASSERT_NE(under.r + under.g + under.b, 0) << "the lobby itself is black there";
        bool connectShown = false;
        platform::setFrameHook([&](long) {
            const platform::Color p = platform::readPixel(fieldX, fieldY);
            connectShown |= p.r == 0 && p.g == 0 && p.b == 0;
        });
        platform::clearInput();
        platform::queueInput(press(c.key) + idle(3, 790, 10) + type("\x1b", 790, 10) +
                             idle(2, 790, 10));
        runFrames(lobby, 2);
        platform::setFrameHook(nullptr);
        EXPECT_EQ(lobby.finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(lobby.request.route, Route::Title);
        }
        EXPECT_EQ(!host.pushed.empty() && host.pushed[0] == Route::BoardSelect, c.askedFormation);
        EXPECT_EQ(connectShown, c.connectShown);
    }
}

// The waiting dialog's Escape stops the waiting (the address dialog's Escape is typed into its
// field: see the lobby's dialog tests).
TEST_F(LobbyKeys, EscapeStopsTheWaiting) {
    platform::queueInput(idle(3, 400, 100) + press(platform::KeyEscape));
    closeAtFrame(platform::frameCount() + 30);
    Dialog_Surver waiting(sounds, 0);
    ASSERT_TRUE(waiting.listening);
    EXPECT_EQ(runDialog(waiting), -1);
    EXPECT_FALSE(platform::windowClosed()) << "Escape, not the closed window, ended it";
    EXPECT_FALSE(waiting.listening);
}

}  // namespace
