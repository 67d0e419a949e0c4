// Scene loading: by index and by name, now, at the end of the frame and in the background;
// what survives a load and what is dropped with the old scene.
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "tests/content/content_dir.h"
#include "tests/content/probe.h"

namespace contenttest {
namespace {

using Journal = std::vector<std::string>;
// One frame at sixty per second, in seconds.
constexpr double frame = 1.0 / 60.0;

// Members are built in the order they are declared, so the directory, world and library exist by
// the time scenes refers to them. SetUp writes the files after that, which means constructing the
// manager does not require them to exist.
class Scenes : public testing::Test {
protected:
    void SetUp() override {
        resetProbes();
        dir.write("scenes/Alpha.json", R"({"name": "Alpha", "objects": [
            {"name": "Lamp", "components": [{"type": "Probe", "label": "lamp"}]},
            {"name": "Desk", "components": [{"type": "Probe", "label": "desk"}]}]})");
        // Beta sets its own fixed step, and Gate refers to Wall, which comes after it in the file.
        dir.write("scenes/Beta.json", R"({"name": "Beta", "settings": {"fixedStep": 0.05}, "objects": [
            {"name": "Gate", "components": [{"type": "Probe", "label": "gate", "target": "Wall"}]},
            {"name": "Wall", "components": [{"type": "Probe", "label": "wall"}]}]})");
    }
    // Names in the world's own order. Duplicates stay in, which matters when a kept object stands
    // beside a new one of the same name.
    std::vector<std::string> roots() const {
        std::vector<std::string> out;
        for (const engine::SceneObject* r : world.roots()) out.push_back(r->name());
        return out;
    }

    ContentDir dir;
    engine::World world;
    engine::ContentLibrary library{dir.root()};
    // Positions in this list are the build indices: Alpha is 0 and Beta is 1.
    engine::SceneManager scenes{world, library, {{"Alpha", "scenes/Alpha.json"}, {"Beta", "scenes/Beta.json"}}};
};

TEST_F(Scenes, LoadNowReplacesTheSceneAndAppliesItsSettings) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    EXPECT_EQ(scenes.activeSceneName(), "Alpha");
    EXPECT_EQ(roots(), (std::vector<std::string>{"Lamp", "Desk"}));
    // Alpha has no settings, so this is the default step.
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.02f);
    // Moves the scene clock well away from zero; otherwise the check of timeSinceSceneLoad after
    // the next load would prove nothing. It also gets Alpha's start hooks out of the way before
    // the journal is cleared.
    world.run(1.0);
    journal().clear();

    ASSERT_TRUE(scenes.loadNow(1).empty());
    EXPECT_EQ(scenes.activeSceneName(), "Beta");
    EXPECT_EQ(roots(), (std::vector<std::string>{"Gate", "Wall"}));
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.05f);
    EXPECT_NEAR(world.clock().timeSinceSceneLoad(), 0.0, 1e-9);
    // The old scene's hooks end before the new scene's begin; every create and enable before any start.
    world.step(frame);
    EXPECT_EQ(journal(), (Journal{"lamp:disable", "lamp:destroy", "desk:disable", "desk:destroy", "gate:create",
                                  "wall:create", "gate:enable", "wall:enable", "gate:start", "wall:start"}));
}

// Components may look each other up in their creation hooks, as in any scene.
// A step too small would stall every frame in steps; one too large (or infinite) breaks the simulation.
TEST_F(Scenes, AFixedStepOutOfRangeIsRefusedAndTheSceneStays) {
    int n = 0;
    // Zero, far too small, too large, huge and negative. 1e300 fits a double but lies beyond the
    // range of a float. Since 0.5 is refused and Beta's 0.05 is accepted, the upper limit lies
    // between them.
    for (const char* step : {"0", "0.0000001", "0.5", "1e300", "-0.02"}) {
        // Each value gets its own file, Step0 to Step4, so no result can come from the text of an
        // earlier one.
        const std::string file = "scenes/Step" + std::to_string(n++) + ".json";
        dir.write(file, std::string(R"({"name": "Step", "settings": {"fixedStep": )") + step + R"(}, "objects": []})");
        // validate is static and takes no world, so a scene file can be checked without loading
        // it.
        const engine::ContentErrors errors = engine::SceneManager::validate(library, file);
        ASSERT_EQ(errors.size(), 1u) << step;
        EXPECT_EQ(errors[0].path, "/settings/fixedStep") << step;
    }
    ASSERT_TRUE(scenes.loadNow(0).empty());
    // Replaces the Beta that SetUp wrote, before this test has loaded it. The load must report the
    // error and leave both Alpha and its fixed step in place.
    dir.write("scenes/Beta.json", R"({"name": "Beta", "settings": {"fixedStep": 1e300}, "objects": []})");
    EXPECT_EQ(scenes.loadNow(1).size(), 1u);
    EXPECT_EQ(scenes.activeSceneName(), "Alpha");
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.02f);
}

TEST_F(Scenes, EveryObjectOfTheSceneExistsWhenCreationHooksRun) {
    // First is the telling one: it stands before Second in the file, so it can only find Second if
    // hooks wait until all objects exist.
    dir.write("scenes/Finders.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "label": "first", "lookFor": "Second"}]},
        {"name": "Second", "components": [{"type": "Probe", "label": "second", "lookFor": "First"}]}]})");
    // A second manager over the same world and library, with its own build list.
    engine::SceneManager finders(world, library, {{"Finders", "scenes/Finders.json"}});
    ASSERT_TRUE(finders.loadNow(0).empty());
    EXPECT_THAT(journal(), testing::IsSupersetOf({"first:sees Second yes", "second:sees First yes"}));
}

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    world.step(frame);
    // Each round goes to whichever scene is not active: first by index from Alpha to Beta, then by
    // name back to Alpha.
    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by index");
        const std::string from = scenes.activeSceneName();
        const int to = scenes.activeSceneIndex() == 0 ? 1 : 0;
        ASSERT_TRUE(byName ? scenes.load(scenes.buildList()[to].name) : scenes.load(to));
        // A request only records what to load, so until the next step the old scene is still
        // active with its two roots.
        EXPECT_EQ(scenes.activeSceneName(), from);
        EXPECT_EQ(world.roots().size(), 2u);
        world.step(frame);
        EXPECT_EQ(scenes.activeSceneIndex(), to);
        EXPECT_EQ(world.roots().front()->name(), to == 0 ? "Lamp" : "Gate");
        // Two and not four: the old objects are gone by the end of the same step that brings in
        // the new ones.
        EXPECT_EQ(world.objectCount(), 2u);
    }
}

TEST_F(Scenes, BackgroundLoadReportsRisingProgressOverFrames) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    const auto progress = scenes.loadInBackground("Beta");
    // The first sample is taken before any step and must be 0.
    std::vector<float> seen{progress->progress};
    int frames = 0;
    // The limit of 30 frames stops the test from hanging if the load never ends; the assertion
    // after the loop then fails.
    while (!progress->done && frames < 30) {
        // The old scene stays active for as long as the load is unfinished.
        EXPECT_EQ(scenes.activeSceneName(), "Alpha");
        world.step(frame);
        ++frames;
        seen.push_back(progress->progress);
    }
    ASSERT_TRUE(progress->done);
    EXPECT_FALSE(progress->failed);
    EXPECT_GE(frames, 2);  // spread over frames, not all at once
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << testing::PrintToString(seen);
    // Being sorted is not enough, since 0, 0, 1 is sorted too; at least one sample must lie
    // strictly between the ends.
    EXPECT_THAT(seen, testing::Contains(testing::AllOf(testing::Gt(0.0f), testing::Lt(1.0f))));
    EXPECT_EQ(scenes.activeSceneName(), "Beta");
    EXPECT_EQ(roots(), (std::vector<std::string>{"Gate", "Wall"}));
    EXPECT_EQ(world.find("Gate")->getComponent<Probe>()->target.get(), world.find("Wall"));
}

TEST_F(Scenes, KeptObjectsSurviveOthersAreDestroyedWithTheirHooks) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    engine::SceneObject& music = world.createObject("Music");
    music.addComponent<Probe>().label = "music";
    // Desk came from the scene file and Music was made in code; both kinds can be kept.
    world.keepAcrossLoads(*world.find("Desk"));
    world.keepAcrossLoads(music);
    // Lets pending start hooks run before the journal is cleared, so that it holds only what the
    // load causes.
    world.step(frame);
    journal().clear();

    ASSERT_TRUE(scenes.loadNow(1).empty());
    // Kept roots come first, in their earlier order, followed by Beta's own.
    EXPECT_EQ(roots(), (std::vector<std::string>{"Desk", "Music", "Gate", "Wall"}));
    // Nothing from desk or music: kept objects are neither disabled nor enabled again. No start
    // lines appear either, because no step has run since the load.
    EXPECT_EQ(journal(), (Journal{"lamp:disable", "lamp:destroy", "gate:create", "wall:create", "gate:enable",
                                  "wall:enable"}));
    // Still kept on the next load.
    ASSERT_TRUE(scenes.loadNow(0).empty());
    // Two Desks: the kept one and the one Alpha's file creates anew. Keeping an object does not
    // stop its scene from making another.
    EXPECT_EQ(roots(), (std::vector<std::string>{"Desk", "Music", "Lamp", "Desk"}));
}

// The old scene's scheduled calls and waiting sequences never fire after a load; a kept object's do.
TEST_F(Scenes, LoadDropsTheOldScenesPendingCallsAndSequences) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    engine::SceneObject& keeper = world.createObject("Keeper");
    Probe& kept = keeper.addComponent<Probe>();
    kept.label = "kept";
    world.keepAcrossLoads(keeper);
    world.step(frame);

    Probe* lamp = world.find("Lamp")->getComponent<Probe>();
    lamp->invoke("Tick", 0.5f);
    // Repeats every 0.2 seconds, so if it survived the load it would fire many times in the two
    // seconds run below.
    lamp->invokeRepeating("Tick", 0.2f, 0.2f);
    // The lambda captures nothing and takes the Probe as a parameter because a coroutine copies
    // its parameters into its frame, while the closure object is gone after this statement. The
    // parameter is a reference, so the sequence must not resume once the Probe is destroyed.
    lamp->startSequence([](Probe& p) -> engine::Sequence {
        co_await engine::wait::GameSeconds{0.5};
        p.note("sequence");
    }(*lamp), "late");
    kept.invoke("Tick", 0.5f);
    kept.startSequence([](Probe& p) -> engine::Sequence {
        co_await engine::wait::GameSeconds{0.5};
        p.note("sequence");
    }(kept));
    // Proves the call was pending, so that silence after the load means it was dropped.
    ASSERT_TRUE(lamp->isInvoking("Tick"));
    journal().clear();

    // Lamp is destroyed here and the pointer must not be used afterwards; kept stays valid because
    // its object is kept.
    ASSERT_TRUE(scenes.loadNow(1).empty());
    world.run(2.0);
    // The prefix "lamp:T" matches the Tick lines but not the disable and destroy lines that the
    // load itself writes.
    EXPECT_THAT(journal(), testing::Not(testing::Contains(testing::StartsWith("lamp:T"))));
    EXPECT_THAT(journal(), testing::Not(testing::Contains("lamp:sequence")));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "kept:Tick"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "kept:sequence"), 1);
    // The kept object's only call has fired by now, so zero also shows that Lamp's repeating call
    // is gone from the queue.
    EXPECT_EQ(world.invokes().count(), 0u);
}

// The same through a requested load, where the old scene still runs until the frame ends.
TEST_F(Scenes, RequestedLoadDropsCallsScheduledDuringItsLastFrame) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    world.step(frame);
    Probe* desk = world.find("Desk")->getComponent<Probe>();
    ASSERT_TRUE(scenes.load("Beta"));
    // Scheduled after the load was requested. The delay of 0.1 seconds is longer than the single
    // frame the old scene has left, so the call cannot come due before the load.
    desk->invoke("Tick", 0.1f);
    journal().clear();
    world.step(frame);
    world.run(1.0);
    EXPECT_THAT(journal(), testing::Not(testing::Contains("desk:Tick")));
}

// A scene's references name its own objects or kept ones, never the scene it replaces.
TEST_F(Scenes, ReferencesDoNotLandOnTheSceneBeingReplaced) {
    // Lamp belongs to Alpha, which is being replaced, while Music is kept, so the same component
    // holds one reference that must fail and one that must resolve.
    dir.write("scenes/Gamma.json", R"({"objects": [
        {"name": "Switch", "components": [{"type": "Probe", "label": "switch", "target": "Lamp", "partner": "Music"}]}]})");
    engine::SceneManager gamma(world, library, {{"Alpha", "scenes/Alpha.json"}, {"Gamma", "scenes/Gamma.json"}});
    ASSERT_TRUE(gamma.loadNow(0).empty());
    engine::SceneObject& music = world.createObject("Music");
    music.addComponent<Partner>();
    world.keepAcrossLoads(music);

    engine::LogCapture log;
    // Lamp is still in the world while this load is tried, yet it does not count. Exactly one
    // error also means that the reference to Music was accepted.
    EXPECT_THAT(errorTexts(gamma.loadNow(1)),
                testing::ElementsAre(R"(scenes/Gamma.json: /objects/0/components/0/target: dangling reference: no object at "Lamp")"));
    EXPECT_EQ(gamma.activeSceneName(), "Alpha");

    // Without the stale name, the reference to the kept object resolves.
    dir.write("scenes/Gamma2.json", R"({"objects": [
        {"name": "Switch", "components": [{"type": "Probe", "label": "switch", "partner": "Music"}]}]})");
    engine::SceneManager gamma2(world, library, {{"Gamma2", "scenes/Gamma2.json"}});
    ASSERT_TRUE(gamma2.loadNow(0).empty());
    // The path names the object Music; the reference picks out its Partner.
    EXPECT_EQ(world.find("Switch")->getComponent<Probe>()->partner.get(), music.getComponent<Partner>());
}

// A caller waiting on a background load that another load replaced still hears that it ended.
TEST_F(Scenes, ReplacedBackgroundLoadStillEnds) {
    ASSERT_TRUE(scenes.loadNow(0).empty());
    for (const bool replacedByRequest : {false, true}) {
        SCOPED_TRACE(replacedByRequest ? "replaced by load()" : "replaced by another background load");
        const auto first = scenes.loadInBackground("Beta");
        // One frame gets the first load going without finishing it, since a background load of
        // Beta takes at least two.
        world.step(frame);
        if (replacedByRequest)
            scenes.load("Alpha");
        else
            scenes.loadInBackground("Alpha");
        world.run(0.5);
        EXPECT_EQ(scenes.activeSceneName(), "Alpha");
        // Both flags together: a caller looping until done is released, and failed tells it that
        // the scene did not arrive.
        EXPECT_TRUE(first->done);
        EXPECT_TRUE(first->failed);  // it never became the scene
    }
}

// request returns true if the manager accepted the scene, so each row must give false. logLine is
// the complete log expected, not a part of it.
struct UnknownScene {
    const char* name;
    std::function<bool(engine::SceneManager&)> request;
    const char* logLine;
};
void PrintTo(const UnknownScene& c, std::ostream* out) { *out << c.name; }

class UnknownScenes : public testing::TestWithParam<UnknownScene> {};

TEST_P(UnknownScenes, FailWithALogLineAndLeaveTheCurrentScene) {
    resetProbes();
    const UnknownScene& c = GetParam();
    ContentDir dir;
    dir.write("scenes/Alpha.json", R"({"objects": [{"name": "Lamp"}]})");
    engine::World world;
    engine::ContentLibrary library(dir.root());
    engine::SceneManager scenes(world, library, {{"Alpha", "scenes/Alpha.json"}});
    ASSERT_TRUE(scenes.loadNow(0).empty());
    engine::LogCapture log;
    EXPECT_FALSE(c.request(scenes));
    // Gives a load that was queued by mistake time to take effect before the scene is checked.
    world.run(0.5);
    // ElementsAre demands exactly this one line, so a second message, even from the frames just
    // run, fails the test.
    EXPECT_THAT(log.lines(), testing::ElementsAre(c.logLine));
    EXPECT_EQ(scenes.activeSceneName(), "Alpha");
    EXPECT_NE(world.find("Lamp"), nullptr);
}

// Where a request does not return a bool, the row converts it: the failed flag is negated, and an
// empty error list counts as success.
const UnknownScene unknownScenes[] = {
    {"IndexTooHigh", [](engine::SceneManager& s) { return s.load(7); }, "No scene with build index 7"},
    {"NegativeIndex", [](engine::SceneManager& s) { return s.load(-1); }, "No scene with build index -1"},
    {"Name", [](engine::SceneManager& s) { return s.load("Moon"); }, R"(No scene named "Moon" in the build list)"},
    {"BackgroundIndex", [](engine::SceneManager& s) { return !s.loadInBackground(4)->failed; },
     "No scene with build index 4"},
    {"BackgroundName", [](engine::SceneManager& s) {
         // Gives false only if both flags are already set on return, so a handle that failed but
         // never reports done fails the test.
         const auto progress = s.loadInBackground("Moon");
         return !(progress->failed && progress->done);
     },
     R"(No scene named "Moon" in the build list)"},
    {"NowIndex", [](engine::SceneManager& s) { return s.loadNow(5).empty(); }, "No scene with build index 5"},
};
INSTANTIATE_TEST_SUITE_P(Each, UnknownScenes, testing::ValuesIn(unknownScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace contenttest
