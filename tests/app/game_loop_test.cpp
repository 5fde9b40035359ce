// The scene host's routing and frames, and the per-frame mouse refresh.

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/scene_host.h"
#include "tests/support/headless_fixture.h"
#include "ui/game_loop.h"
#include "ui/mouse_state.h"

using namespace headless;

namespace {

class SceneLoop : public HeadlessTest {};

// A scene that writes what happens to it into the test's log and follows a script in update().
struct SceneLog {
    std::vector<std::string> events;
    int live = 0;  // scenes made and not yet destroyed
};

// Runs its script inside update() and only then logs that the update returned. Any event logged by
// a scene the script starts therefore comes before that entry, which is how the tests tell
// "during" from "after" an update.
class ProbeScene : public GameLoop {
public:
    using Script = std::function<void(ProbeScene&)>;
    ProbeScene(SceneLog& log, std::string name, Script script)
        : log(log), name(std::move(name)), script(std::move(script)) {
        // The live count rises here and falls in the destructor, so a test can check that every
        // scene made was also destroyed.
        ++log.live;
        log.events.push_back(this->name + " made");
    }
    ~ProbeScene() override {
        --log.live;
        log.events.push_back(name + " ends");
    }
    void update() override {
        ++updates;
        if (script) script(*this);
        log.events.push_back(name + " update " + std::to_string(updates) + " returns");
    }
    // Counts draws only; the tests compare this with the number of presented frames.
    void draw() override { ++draws; }

    SceneLog& log;
    std::string name;
    Script script;
    int updates = 0, draws = 0;
};

// A host whose routes make probe scenes: each route's script, named after the route.
class ProbeRoutes {
public:
    std::map<Route, ProbeScene::Script> scripts;
    SceneLog log;
    ProbeScene* last = nullptr;  // the scene made last
    // Makes one probe scene per request, while a Back request gets no scene. scripts[r.route]
    // inserts an empty script for a route without one, and names.at throws for a route that is not
    // listed.
    SceneHost host{[this](const RouteRequest& r) -> std::unique_ptr<GameLoop> {
        if (r.route == Route::Back) return nullptr;
        auto scene = std::make_unique<ProbeScene>(log, names.at(r.route), scripts[r.route]);
        last = scene.get();
        return scene;
    }};
    const std::map<Route, std::string> names = {
        {Route::Title, "title"},       {Route::Options, "options"},    {Route::Editor, "editor"},
        {Route::OnlineLobby, "lobby"}, {Route::BoardSelect, "select"}, {Route::Match, "match"}};
};

// The scene asks for `route` in its update numbered `at`.
ProbeScene::Script leaveAt(int at, Route route) {
    // at and route are captured by value, so the script stays valid after leaveAt returns.
    return [at, route](ProbeScene& s) {
        if (s.updates == at) s.goTo(route);
    };
}

bool contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}
// An absent event yields events.size(), which orders after every event that is present.
std::ptrdiff_t indexOf(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) - events.begin();
}

// A scene that finishes in update n was drawn and presented n-1 times: finishAt 1 gives 0 draws
// and 5 gives 4.
TEST_F(SceneLoop, FrameThatFinishesIsNeitherDrawnNorPresented) {
    struct Case {
        int finishAt;
        int draws;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{5, 4}}) {
        ProbeRoutes routes;
        int updates = 0, draws = 0;
        // The script records the counts at each update, so the last update's reading holds the
        // draws of all earlier frames.
        routes.scripts[Route::Title] = [&](ProbeScene& s) {
            updates = s.updates;
            draws = s.draws;
            if (s.updates == c.finishAt) s.goTo(Route::Back);
        };
        // Frames are measured as a difference because the platform's counter persists across
        // cases.
        long before = platform::frameCount();
        routes.host.run(RouteRequest{Route::Title});
        EXPECT_EQ(updates, c.finishAt);
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(platform::frameCount() - before, c.draws);
        // Each case's run must leave no scene alive.
        EXPECT_EQ(routes.log.live, 0);
    }
}

TEST_F(SceneLoop, ReplaceMakesTheDestinationBeforeTheAskingSceneEnds) {
    ProbeRoutes routes;
    routes.scripts[Route::Title] = leaveAt(2, Route::Options);
    routes.scripts[Route::Options] = leaveAt(3, Route::Editor);
    routes.scripts[Route::Editor] = leaveAt(1, Route::Back);
    routes.host.run(RouteRequest{Route::Title});
    // A replacement asked in update n takes effect after that update returns: the destination is
    // made, then the asking scene ends, then the destination's first update runs.
    const std::vector<std::string> expected = {"title made",
                                               "title update 1 returns",
                                               "title update 2 returns",
                                               "options made",
                                               "title ends",
                                               "options update 1 returns",
                                               "options update 2 returns",
                                               "options update 3 returns",
                                               "editor made",
                                               "options ends",
                                               "editor update 1 returns",
                                               "editor ends"};
    EXPECT_EQ(routes.log.events, expected);
    EXPECT_EQ(routes.log.live, 0);
    // After run returns, nothing is left on the host's stack.
    EXPECT_EQ(routes.host.depth(), 0u);
}

TEST_F(SceneLoop, PushedSceneRunsNestedAndItsPopIsDeferredUntilItsUpdateReturns) {
    ProbeRoutes routes;
    std::size_t depthInside = 0, depthAfter = 0;
    bool nestedEndedBeforePushReturned = false;
    routes.scripts[Route::Title] = [&](ProbeScene& s) {
        if (s.updates == 2) {
            // push runs the nested scene to its end inside this update, so the checks just below
            // already see its outcome.
            s.host->push(RouteRequest{Route::BoardSelect});
            // Back to 1 once push returns, because the nested scene was popped.
            depthAfter = routes.host.depth();
            nestedEndedBeforePushReturned = contains(routes.log.events, "select ends");
        }
        if (s.updates == 4) s.goTo(Route::Back);
    };
    routes.scripts[Route::BoardSelect] = [&](ProbeScene& s) {
        // Recorded on every nested update; 2 means the pushing scene is still on the stack beneath
        // it.
        depthInside = routes.host.depth();
        if (s.updates == 3) s.goTo(Route::Back);
    };
    long before = platform::frameCount();
    routes.host.run(RouteRequest{Route::Title});
    EXPECT_EQ(depthInside, 2u);
    EXPECT_EQ(depthAfter, 1u);
    EXPECT_TRUE(nestedEndedBeforePushReturned);
    // The pop asked inside update 3 takes effect after that update has returned.
    EXPECT_LT(indexOf(routes.log.events, "select update 3 returns"),
              indexOf(routes.log.events, "select ends"));
    // The pushing scene's update 2 returns only after the nested scene has ended.
    EXPECT_LT(indexOf(routes.log.events, "select ends"),
              indexOf(routes.log.events, "title update 2 returns"));
    // Frames: title 1 drawn; select 1, 2 drawn, 3 not; title 2 (the push) drawn, 3 drawn, 4 not.
    EXPECT_EQ(platform::frameCount() - before, 5);
    EXPECT_EQ(routes.log.live, 0);
}

TEST_F(SceneLoop, TitleAskedFromANestedSceneEndsEveryScene) {
    ProbeRoutes routes;
    bool pushReturned = false;
    int titles = 0;
    routes.scripts[Route::Title] = [&](ProbeScene& s) {
        // Counting titles lets only the first title leave. The second title, made after the nested
        // scene asks for Title, stays and keeps running.
        if (s.updates == 1 && ++titles == 1) s.goTo(Route::OnlineLobby);  // only the first title
    };
    routes.scripts[Route::OnlineLobby] = [&](ProbeScene& s) {
        if (s.updates == 1) {
            s.host->push(RouteRequest{Route::BoardSelect});
            pushReturned = true;
        }
    };
    routes.scripts[Route::BoardSelect] = leaveAt(2, Route::Title);
    closeAtFrame(20);  // the second title runs until then
    routes.host.run(RouteRequest{Route::Title});
    EXPECT_TRUE(pushReturned);
    // The nested scene ends first; the scene under it finishes its update, then makes way for the
    // new title as any replaced scene does.
    const std::vector<std::string> expected = {"title made",
                                               "title update 1 returns",
                                               "lobby made",
                                               "title ends",
                                               "select made",
                                               "select update 1 returns",
                                               "select update 2 returns",
                                               "select ends",
                                               "lobby update 1 returns",
                                               "title made",
                                               "lobby ends"};
    // Only this prefix is compared, because the second title's updates follow and their number
    // depends on the close frame.
    ASSERT_GE(routes.log.events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(routes.log.events.begin(),
                                       routes.log.events.begin() + expected.size()),
              expected);
    EXPECT_EQ(routes.log.live, 0);
}

TEST_F(SceneLoop, ClosingTheWindowEndsEverySceneNestedOrNot) {
    ProbeRoutes routes;
    routes.scripts[Route::Title] = leaveAt(1, Route::OnlineLobby);
    routes.scripts[Route::OnlineLobby] = [&](ProbeScene& s) {
        if (s.updates == 2) s.host->push(RouteRequest{Route::BoardSelect});
    };
    // The window closes while the board selection is nested under the lobby; both must end.
    closeAtFrame(5);
    routes.host.run(RouteRequest{Route::Title});
    EXPECT_TRUE(contains(routes.log.events, "select ends"));
    EXPECT_EQ(routes.log.live, 0);
    EXPECT_EQ(routes.host.depth(), 0u);
    // A closed window starts nothing.
    routes.host.run(RouteRequest{Route::Title});
    EXPECT_EQ(std::count(routes.log.events.begin(), routes.log.events.end(), "title made"), 1);
}

// leftFrames seen in each frame for a scripted left button.
std::vector<int> leftFramesFor(const std::vector<platform::InputFrame>& input) {
    // Each processMessages consumes one queued input frame, and updateMouse then reads it into the
    // mouse state.
    platform::queueInput(input);
    MouseState mouse;
    std::vector<int> seen;
    for (std::size_t i = 0; i < input.size(); ++i) {
        platform::processMessages();
        updateMouse(mouse);
        seen.push_back(mouse.leftFrames);
    }
    return seen;
}

TEST_F(SceneLoop, WarmUpIgnoresButtonsForTenFrames) {
    platform::InputFrame tap = frame(5, 5);
    tap.taps = platform::MouseLeft;
    struct Case {
        const char* name;
        std::vector<platform::InputFrame> input;
        std::vector<int> leftFrames;
    };
    // During the first ten frames leftFrames reads 0 whatever the button does. A button held from
    // frame 1 reads 1 in frame 11, and a tap that falls between frames reads 1 for one frame, then
    // 0.
    const Case cases[] = {
        {"press in the warm-up is no click",
         idle(2, 0, 0) + click(5, 5) + idle(8, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"held into the eleventh frame counts there",
         hold(12, 5, 5, platform::MouseLeft),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"after the warm-up a press counts from its first frame",
         idle(10, 0, 0) + hold(3, 5, 5, 1) + idle(1, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}},
        {"a quick tap between frames reads down once",
         idle(10, 0, 0) + std::vector{tap} + idle(1, 5, 5),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(leftFramesFor(c.input), c.leftFrames) << c.name;
}

TEST_F(SceneLoop, MouseRecordTakesPositionWheelAndRightButton) {
    platform::InputFrame f = frame(123, 456, platform::MouseRight);
    f.wheel = 3;
    // Ten idle frames use up the warm-up, so the right button held in the eleventh frame counts
    // from 1.
    platform::queueInput(idle(10, 0, 0) + std::vector{f, frame(7, 8, platform::MouseRight)});
    MouseState mouse;
    for (int i = 0; i < 11; ++i) {
        platform::processMessages();
        updateMouse(mouse);
    }
    // warmUp stops counting at 10, even after 11 frames.
    EXPECT_EQ(mouse.warmUp, 10);
    EXPECT_EQ(mouse.x, 123);
    EXPECT_EQ(mouse.y, 456);
    EXPECT_EQ(mouse.wheel, 3);
    EXPECT_EQ(mouse.rightFrames, 1);
    EXPECT_EQ(mouse.leftFrames, 0);
    platform::processMessages();
    updateMouse(mouse);
    // The wheel is not accumulated: a frame without wheel input reads 0, while the right button,
    // still held, counts on to 2.
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.rightFrames, 2);
    EXPECT_EQ(mouse.x, 7);
}

}  // namespace
