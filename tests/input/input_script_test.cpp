/*
 * Tests the input-script reader and the playback of what it reads. The parser tests check text
 * against the game's rig and compare either the error or the decoded events, and the loader tests
 * do the same for paths that cannot be read as a script. The playback tests start a parsed script
 * in an InputWorld, step it frame by frame, and watch the rig, a component or the log for the
 * effect. A script is parsed against the rig that will play it and started before the first step,
 * so that script time and frame numbers line up.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// The error is only the expected start of the message, so a case may leave out the tail, as the
// one for -1 does.
struct ParseErrorCase {
    const char* text;
    const char* error;
};

TEST(InputScriptParser, ReportsFileLineAndWhatWasExpected) {
    const std::vector<ParseErrorCase> cases = {
        {"soon down Fire", "moves.txt:1: expected a time in seconds (0 or more) at the start of the line, found \"soon\""},
        {"-1 down Fire", "moves.txt:1: expected a time in seconds (0 or more)"},
        {"1", "moves.txt:1: expected an action after the time 1"},
        {"1 press Fire", "moves.txt:1: expected an action (down, up, tap, axis, key or call), found \"press\""},
        {"# warm up\n\n1 down Fier", "moves.txt:3: expected a button of the input rig, found \"Fier\""},
        {"1 down", "moves.txt:1: expected a button name after down"},
        {"1 axis \"Mouse X\" fast", "moves.txt:1: expected a number for axis \"Mouse X\", found \"fast\""},
        {"1 axis \"Mouse X\"", "moves.txt:1: expected a value after axis \"Mouse X\""},
        {"1 axis Fire 1", "moves.txt:1: expected an axis of the input rig, found \"Fire\""},
        {"2 down Fire\n1 up Fire", "moves.txt:2: expected a time of at least 2 (times must not go backwards), found 1"},
        {"1 down \"Throw Grenade", "moves.txt:1: expected a closing \""},
        {"1 key push W", "moves.txt:1: expected down or up after key, found \"push\""},
        {"1 key down Banana", "moves.txt:1: expected a key name such as W, Space, Escape or 1, found \"Banana\""},
        {"1 call", "moves.txt:1: expected an object name after call"},
        {"1 call GP_Manager", "moves.txt:1: expected an operation name after call \"GP_Manager\""},
        {"1 down Fire now", "moves.txt:1: expected the end of the line, found \"now\""},
        {"1 call A B 1 2", "moves.txt:1: expected the end of the line, found \"2\""},
    };
    const InputRig rig = gameRig();
    for (const ParseErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScriptResult r = parseInputScript(c.text, "moves.txt", rig);
        EXPECT_FALSE(r.script.has_value());
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test: 0 on a match, npos otherwise.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

TEST(InputScriptParser, ReadsEveryActionWithCommentsAndQuotedNames) {
    const InputRig rig = gameRig();
    // The text opens with a UTF-8 byte order mark and its first line ends in CRLF. Neither may
    // leak into the first event or upset the line count.
    const InputScriptResult r = parseInputScript(
        "\xEF\xBB\xBF# a run\r\n"
        "0     down Fire        # hold fire\n"
        "0.5   up Fire\n"
        "\n"
        "1     tap \"Throw Grenade\"\n"
        "1     axis \"Joystick Move Y\" -0.5\n"
        "2     key down Escape\n"
        "3     call GP_Manager KillEnemy\n"
        "3     call \"Level 1/Door\" Open 2\n"
        "3     call Player Heal 2.5\n"
        "3     call Player SetGod true\n"
        "3     call Player Say \"hello there\"\n",
        "run.txt", rig);
    // This has to be an ASSERT, because the next line dereferences the script and must not run
    // without one.
    ASSERT_TRUE(r.script) << r.error;
    const auto& e = r.script->events;
    // Twelve lines less the comment line and the blank one.
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0].action, ScriptAction::Down);
    EXPECT_EQ(e[1].time, 0.5);
    EXPECT_EQ(e[2].action, ScriptAction::Tap);
    EXPECT_EQ(e[2].name, "Throw Grenade");
    EXPECT_EQ(e[2].line, 5);
    EXPECT_EQ(e[3].value, -0.5f);
    EXPECT_EQ(e[4].key, Key::Escape);
    EXPECT_TRUE(e[4].down);
    EXPECT_EQ(e[5].operation, "KillEnemy");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(e[5].argument));
    EXPECT_EQ(e[6].name, "Level 1/Door");
    // The spelling picks the argument's type: 2 is an int, 2.5 a float, true a bool and quoted
    // text a string. std::get throws if another type is held, so these lines check the type along
    // with the value.
    EXPECT_EQ(std::get<int>(e[6].argument), 2);
    EXPECT_EQ(std::get<float>(e[7].argument), 2.5f);
    EXPECT_EQ(std::get<bool>(e[8].argument), true);
    EXPECT_EQ(std::get<std::string>(e[9].argument), "hello there");
}

TEST(InputScriptParser, MissingFileIsAClearError) {
    const InputScriptResult r = loadInputScript("/nonexistent/zed/moves.txt", gameRig());
    EXPECT_FALSE(r.script);
    EXPECT_EQ(r.error, "/nonexistent/zed/moves.txt: cannot open the input script");
}

// An excerpt keeps 40 bytes of the input and then adds "...". For the long time that is "0." plus
// 38 x's. Control bytes and stray non-UTF-8 bytes appear as \x escapes, while a valid sequence
// such as C3 A9 is kept.
TEST(InputScriptParser, QuotesOnlyAShortEscapedExcerptOfWhatItFound) {
    const InputRig rig = gameRig();
    const std::string huge(50u << 20, 'x');
    const std::string long1(1u << 20, 'x');
    const std::string forty(40, 'x');
    // The label goes into the trace in place of the text, which can be 50 MB. The text is a
    // std::string because the NUL case needs its explicit length of 12; a plain literal would end
    // at the NUL.
    const struct {
        const char* label;
        std::string text;
        std::string error;
    } cases[] = {
        {"a 50 MB button name", "1 down " + huge, "moves.txt:1: expected a button of the input rig, found \"" + forty + "...\""},
        {"a long unclosed name", "1 down \"" + long1,
         "moves.txt:1: expected a closing \" for the name that starts with \"" + forty + "...\""},
        {"a long time", "0." + long1, "moves.txt:1: expected a time in seconds (0 or more) at the start of the line, found \"0." +
                                            std::string(38, 'x') + "...\""},
        {"a long object to call", "1 call " + long1 + " Open",
         "moves.txt:1: expected an object name of at most 200 bytes, found \"" + forty + "...\""},
        {"control bytes", "1 down Fi\x01\x1b[2Jre\x7f", "moves.txt:1: expected a button of the input rig, found \"Fi\\x01\\x1B[2Jre\\x7F\""},
        {"a quote and a backslash", "1 down \"a\\\"b\\\\c\"", "moves.txt:1: expected a button of the input rig, found \"a\\\"b\\\\c\""},
        {"UTF-8 kept, a stray byte escaped", "1 down F\xc3\xa9u\xff", "moves.txt:1: expected a button of the input rig, found \"F\xc3\xa9u\\xFF\""},
        {"NUL bytes", std::string("1 down F\0ire", 12), "moves.txt:1: expected a button of the input rig, found \"F\\x00ire\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const InputScriptResult r = parseInputScript(c.text, "moves.txt", rig);
        EXPECT_FALSE(r.script);
        // The whole message is compared here, not just its start, so an excerpt that runs on too
        // long fails.
        EXPECT_EQ(r.error, c.error);
    }
}

// /dev/zero never reaches an end, so the limit has to stop the reading itself; waiting for end of
// file would hang this test.
TEST(InputScriptParser, EndlessDevicesAndFoldersAreRefused) {
    const InputScriptResult endless = loadInputScript("/dev/zero", gameRig());
    EXPECT_FALSE(endless.script);
    EXPECT_EQ(endless.error, "/dev/zero: larger than 64 MB, too large for an input script");
    const InputScriptResult folder = loadInputScript("/tmp", gameRig());
    EXPECT_FALSE(folder.script);
    EXPECT_EQ(folder.error, "/tmp: is a folder, not an input script");
}

// Stands in for a game object that scripts can call. The operations are found by the names given
// in describe, and kills keeps each argument so a test can check both the value and the number of
// calls.
struct Target : Component {
    std::vector<int> kills;
    int doors = 0;
    void KillEnemy(int n) { kills.push_back(n); }
    void Open() { ++doors; }
    static void describe(TypeBuilder<Target>& b) {
        b.operation("KillEnemy", &Target::KillEnemy);
        b.operation("Open", &Target::Open);
    }
};

// The frame (counted from 1) in which each condition first held.
struct Timeline {
    // Zero means "not seen", which is free to use because frames count from 1.
    int fireDown = 0, fireUp = 0, jumpDown = 0, jumpUp = 0, moveY = 0, kill = 0, escape = 0;
};

// Plays a script from start to finish and returns when each effect first showed. The text must
// call KillEnemy exactly once with 3 and be over within 200 frames, since both are checked at the
// end.
Timeline play(const char* text, float timeScale) {
    InputWorld w;
    w.world.clock().setTimeScale(timeScale);
    registerType<Target>("InputScriptTarget");
    Target& target = w.world.createObject("GP_Manager").addComponent<Target>();
    const InputScriptResult r = parseInputScript(text, "run.txt", w.rig());
    EXPECT_TRUE(r.script) << r.error;
    w.input.script().start(*r.script);
    Timeline t;
    // Only the first frame is kept. The axis, for one, still reads 1 on later frames, and those
    // must not overwrite the frame where it changed.
    const auto mark = [](int& at, bool now, int frame) {
        if (now && at == 0) at = frame;
    };
    // 200 steps of 1/60 s cover about 3.3 s, enough for a script whose last event is at 2.5 s.
    for (int frame = 1; frame <= 200; ++frame) {
        w.step();
        mark(t.fireDown, w.rig().getButtonDown("Fire"), frame);
        mark(t.fireUp, w.rig().getButtonUp("Fire"), frame);
        mark(t.jumpDown, w.rig().getButtonDown("Jump"), frame);
        mark(t.jumpUp, w.rig().getButtonUp("Jump"), frame);
        mark(t.moveY, w.rig().getAxisRaw("Joystick Move Y") == 1.0f, frame);
        mark(t.kill, !target.kills.empty(), frame);
        // Looks for the release of Escape, not the press, so it records the event at 2.5 s and not
        // the one at 2 s.
        mark(t.escape, w.rig().getKeyUp(Key::Escape), frame);
    }
    EXPECT_EQ(target.kills, std::vector<int>{3});
    EXPECT_FALSE(w.input.script().playing());
    return t;
}

TEST(InputScriptPlayback, EventsLandOnTheFramesOfTheirTimesEvenWhilePaused) {
    const char* text =
        "0    down Fire\n"
        "0.5  up Fire\n"
        "1    tap Jump\n"
        "1    axis \"Joystick Move Y\" 1\n"
        "1.5  call GP_Manager KillEnemy 3\n"
        "2    key down Escape\n"
        "2.5  key up Escape\n";
    // A time scale of 0 pauses the game clock. Both runs must give the same frames, because script
    // time follows the real length of each step.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        const Timeline t = play(text, scale);
        EXPECT_EQ(t.fireDown, 1);
        // An event lands on the frame whose step ends at its time: 0.5 s * 60 = frame 30, 1.5 s
        // gives 90 and 2.5 s gives 150. Time 0 falls on frame 1, the first there is.
        EXPECT_EQ(t.fireUp, 30);
        EXPECT_EQ(t.jumpDown, 60);
        EXPECT_EQ(t.jumpUp, 61);  // a tap holds for one frame
        EXPECT_EQ(t.moveY, 60);
        EXPECT_EQ(t.kill, 90);
        EXPECT_EQ(t.escape, 150);
    }
}

// Parsing succeeds although no such object exists, because button names are checked against the
// rig but objects are looked up only when the call is played.
TEST(InputScriptPlayback, CallToAMissingObjectIsLoggedWithItsLine) {
    InputWorld w;
    const InputScriptResult r = parseInputScript("0 up Fire\n0 call Nobody KillEnemy", "run.txt", w.rig());
    ASSERT_TRUE(r.script);
    w.input.script().start(*r.script);
    // The capture has to be in place before the step, which is when the call runs and the message
    // is logged.
    LogCapture log;
    w.step();
    EXPECT_TRUE(log.contains("run.txt:2: no object \"Nobody\" to call KillEnemy on"));
}

TEST(InputScriptPlayback, StoppingLetsGoOfWhatTheScriptHolds) {
    InputWorld w;
    const InputScriptResult r = parseInputScript("0 down Crouch\n0 axis \"Joystick Move X\" -1", "run.txt", w.rig());
    ASSERT_TRUE(r.script);
    w.input.script().start(*r.script);
    w.step();
    // Shows that the button really was held; without this, the checks after the stop would also
    // pass for a script that did nothing.
    EXPECT_TRUE(w.rig().getButton("Crouch"));
    // The script has no up event and never sets the axis back, so the release and the return to 0
    // can come only from stopping it.
    w.input.script().stop();
    w.step();
    EXPECT_FALSE(w.rig().getButton("Crouch"));
    EXPECT_EQ(w.rig().getAxisRaw("Joystick Move X"), 0.0f);
}

}  // namespace
}  // namespace input_test
