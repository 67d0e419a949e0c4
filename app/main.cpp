// zedline: play the game, run scenes headless, check content, edit saved progress.
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/autopilot/autopilot.h"
#include "app/bench_chase.h"
#include "app/bench_horde.h"
#include "app/campaign_run.h"
#include "app/content_check.h"
#include "app/game_types.h"
#include "app/headless_play.h"
#include "app/mission_run.h"
#include "app/nav_bake.h"
#include "app/option_values.h"
#include "app/prefs_command.h"
#include "app/runtime.h"
#include "app/scene_run.h"
#include "app/screenshot.h"
#include "app/stop_signal.h"
#include "app/window_play.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/store/settings_store.h"
#include "game/missions/level_zombie_info.h"

namespace {

// Exit code for a bad command line or an option value that cannot be used; 1 is for work that was
// started and failed.
constexpr int usageError = 2;
// Long enough for any headless run or screenshot; a bound a typo cannot run past for days.
constexpr double longestRunSeconds = 3600;
// As many as stand a metre apart on the chase's floor, clear of its pillars.
constexpr int maxChaseAgents = 1200;
// As many as the test level's crowd holds without standing on one another.
constexpr int maxHordeZombies = 1000;
constexpr int maxBenchFrames = 100000;

// Options accepted before or after a subcommand, since the subcommands fall through to the app.
// storeFile is empty until main fills it in after parsing.
struct CommonOptions {
    std::filesystem::path storeFile;  // the default location unless --store names another
    std::uint64_t seed = 1;
    bool headless = false;
    std::string logFile;
    std::string content;
};

// Options of the run subcommand. seconds stays empty when --seconds is not given, because the
// default depends on the kind of run: 3 for a scene, 60 for a mission, 600 with autoplay, 3600 for
// a campaign.
struct RunOptions {
    int scene = 0;
    int mission = 0;  // 0: a scene run
    std::optional<std::string> difficulty;
    std::optional<double> seconds;
    bool json = false;
    std::string inputFile;
    ScreenshotRequest screenshot;
    bool autoplay = false;
    bool campaign = false;  // missions 1 to 9 by the autopilot
    bool skipIntro = false;
    std::string level;  // a level template played in the mission's place
};

// An autoplay mission runs until it ends; this bounds one that never does.
constexpr double autoplaySeconds = 600;
// The nine missions with their intros, completion windows and loading screens take about half this.
constexpr double campaignSeconds = longestRunSeconds;

// A folder named by --content is used as given, with no check here that it exists; without one,
// the content library locates its own.
std::filesystem::path contentRoot(const CommonOptions& common, const char* argv0) {
    return common.content.empty() ? engine::ContentLibrary::locateRoot(argv0) : std::filesystem::path(common.content);
}

// The runtime settings shared by play, run and the horde bench. soundDevice is left at its default
// here; play turns it on only once a window has opened.
RuntimeOptions runtimeOptions(const CommonOptions& common, const char* argv0) {
    RuntimeOptions options;
    options.contentRoot = contentRoot(common, argv0);
    options.storeFile = common.storeFile;
    options.shippedNavCache = shippedNavCacheFolder(argv0);
    options.seed = common.seed;
    return options;
}

// Returns the reason there is no display, or nullopt when there is one. A variable set to an empty
// string counts as not set.
std::optional<std::string> missingDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wayland && *wayland)) return std::nullopt;
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// Tries a window first and falls back to headless play, with why holding the reason that is
// printed. The fallback covers --headless, a missing display and a window that did not open. Once
// a window is open, a failure in playInWindow is final and returns 1.
int play(const CommonOptions& common, const char* argv0) {
    std::string why = "--headless asks for no window";
    if (!common.headless) {
        if (const auto missing = missingDisplay()) {
            why = *missing;
        } else {
            std::string error;
            // The window first: a failure to open one leaves no sound device or world to undo.
            if (auto platform = engine::GlPlatform::open({}, error)) {
                RuntimeOptions options = runtimeOptions(common, argv0);
                options.soundDevice = true;
                // Lives inside the if that owns platform, so it is destroyed before platform is.
                Runtime runtime(options);
                if (playInWindow(runtime, *platform, error)) return 0;
                std::cerr << "zedline: " << error << '\n';
                return 1;
            }
            why = "no window could be opened: " + error;
        }
    }
    // std::endl flushes the line at once, as headless play may go on for a long time before more
    // is written.
    std::cout << "zedline: " << why << "; playing headless until stopped (Ctrl+C)" << std::endl;
    Runtime runtime(runtimeOptions(common, argv0));
    HeadlessPlayReport report;
    std::string error;
    if (!playHeadless(runtime, report, error)) {
        std::cerr << "zedline: " << error << '\n';
        return 1;
    }
    std::cout << "played headless for " << report.seconds << " s; now in \"" << report.scene << "\"\n";
    return 0;
}

// Runs one of four modes, tested in this order: screenshot, campaign, mission, plain scene. A
// screenshot returns from inside the block with its own message; the others each set one of the
// three reports, which is printed once the runtime is gone. The exit code tells whether the scene
// loaded, not how the mission went, so a failed mission still returns 0.
int run(const CommonOptions& common, const RunOptions& options, const char* argv0) {
    std::optional<MissionRunReport> mission;
    std::optional<CampaignRunReport> campaign;
    std::optional<SceneRunReport> scene;
    {
        Runtime runtime(runtimeOptions(common, argv0));
        if (!options.level.empty()) {
            // Only a template of the content folder: the name may not lead out of it.
            if (options.level.front() == '/' || !runtime.content().templateExists(options.level)) {
                std::cerr << "zedline: --level: no level template \"" << options.level << "\" in "
                          << runtime.content().root().string() << "/templates\n";
                return usageError;
            }
            // Shared state rather than an argument, so it has to be set before a scene is loaded
            // below. loadMissionLevel sets it aside for its own loads.
            game::LevelZombieInfo::levelTemplateOverride = options.level;
        }
        if (!options.inputFile.empty()) {
            std::string error;
            if (!runtime.inputSystem().playScript(options.inputFile, error)) {
                std::cerr << "zedline: " << error << '\n';
                return usageError;
            }
        }
        if (!options.screenshot.file.empty()) {
            // chooseMission also writes the shared mission state and a given difficulty, so it
            // must run before the scene is loaded. With neither --mission nor --scene the picture
            // is of scene 0.
            const int sceneIndex =
                options.mission > 0 ? chooseMission(runtime, options.mission, options.difficulty) : options.scene;
            std::string error;
            ScreenshotRequest request = options.screenshot;
            // Declared outside the if because afterFrame holds a reference to it and is used
            // during takeScreenshot; pilot has to outlive that call.
            std::optional<autopilot::Autopilot> pilot;
            if (options.autoplay) {
                pilot.emplace(runtime.world(), runtime.inputSystem().rig(), common.seed);
                request.afterFrame = [&] { pilot->beforeFrame(runtime.input()); };
            }
            request.skipIntro = options.skipIntro;
            if (!takeScreenshot(runtime, sceneIndex, request, error)) {
                std::cerr << "zedline: no screenshot: " << error << '\n';
                return 1;
            }
            std::cout << "wrote " << options.screenshot.file.string() << ": scene \"" << runtime.scenes().activeSceneName()
                      << "\" at " << options.screenshot.atSeconds << " s\n";
            return 0;
        }
        if (options.campaign) {
            CampaignRunOptions campaignOptions;
            campaignOptions.difficulty = options.difficulty;
            campaignOptions.seconds = options.seconds.value_or(campaignSeconds);
            campaignOptions.seed = common.seed;
            campaignOptions.skipIntro = options.skipIntro;
            campaign = runCampaign(runtime, campaignOptions);
        } else if (options.mission > 0) {
            MissionRunOptions missionOptions;
            missionOptions.mission = options.mission;
            missionOptions.difficulty = options.difficulty;
            // --seconds 0 is a value and is kept; only a missing option takes the default, 600
            // with the autopilot and 60 without.
            missionOptions.seconds = options.seconds.value_or(options.autoplay ? autoplaySeconds : 60.0);
            missionOptions.autoplay = options.autoplay;
            missionOptions.seed = common.seed;
            missionOptions.skipIntro = options.skipIntro;
            mission = runMission(runtime, missionOptions);
        } else {
            scene = runScene(runtime, options.scene, options.seconds.value_or(3.0));
        }
    }  // the store is closed before the summary is printed
    // Each report was set only in its own branch above, so the first one found is the run's. scene
    // is dereferenced without a test because it must be set when the other two are not.
    if (campaign) {
        printCampaignReport(*campaign, options.json, std::cout);
        return campaign->loaded ? 0 : 1;
    }
    if (mission) {
        printMissionReport(*mission, options.json, std::cout);
        return mission->loaded ? 0 : 1;
    }
    printReport(*scene, options.json, std::cout);
    return scene->loaded ? 0 : 1;
}

struct BenchOptions {
    ChaseBenchOptions chase;
    HordeBenchOptions horde;
    bool json = false;
};

// An empty error string means success. No common options are passed on, so --seed, --store and
// --content do not reach this bench.
int benchChase(const BenchOptions& options) {
    ChaseBenchReport report;
    if (const std::string error = runChaseBench(options.chase, report); !error.empty()) {
        std::cerr << "zedline: bench chase: " << error << '\n';
        return 1;
    }
    printChaseBenchReport(report, options.json, std::cout);
    return 0;
}

// Unlike the chase bench, this one is handed the runtime options, and so follows --content, --seed
// and --store.
int benchHorde(const CommonOptions& common, const BenchOptions& options, const char* argv0) {
    HordeBenchReport report;
    if (const std::string error = runHordeBench(runtimeOptions(common, argv0), options.horde, report); !error.empty()) {
        std::cerr << "zedline: bench horde: " << error << '\n';
        return 1;
    }
    printHordeBenchReport(report, options.json, std::cout);
    return 0;
}

// Registers the component types itself, before the check, because no Runtime is made here. The
// check is not given the store that --store names.
int checkContentCommand(const CommonOptions& common, const char* argv0) {
    const std::filesystem::path root = contentRoot(common, argv0);
    registerAllTypes();
    return reportContentCheck(checkContent(root, DeclaredNames::fromCode(), shippedNavCacheFolder(argv0)), root,
                              std::cout, std::cerr);
}

// The exit code is whatever bakeNavigation returns; from common only the content root is used.
int bakeNavCommand(const CommonOptions& common, const std::filesystem::path& folder, const char* argv0) {
    return bakeNavigation(contentRoot(common, argv0), folder, std::cout, std::cerr);
}

int prefsCommand(const CommonOptions& common, const std::vector<std::string>& words) {
    // Only the store: no world, services or content are needed to read and edit progress.
    engine::SettingsStore store = engine::SettingsStore::open(common.storeFile);
    return runPrefsCommand(store, words, std::cout, std::cerr);
}

}  // namespace

// Parses the command line, makes the checks that the parser is not told about, runs one command
// and turns its result into an exit code. The store's path is settled before the log file is
// opened, because the log is compared with it, and both are ready before any command starts.
int main(int argc, char** argv) {
    // Before anything starts SDL, which would otherwise take these signals for its own.
    installStopSignals();

    CLI::App app{"Zedline: a first-person zombie shooter"};
    app.require_subcommand(0, 1);
    // CLI11 binds options to variables by reference and writes them during parse, so these and the
    // locals below have to live until that call.
    CommonOptions common;
    std::string storeFile;
    // Kept apart from common.storeFile so that the default path is worked out only when the option
    // was not given.
    app.add_option("--store", storeFile, "Saved-settings file (default: ~/.local/share/zedline/settings.db)")
        ->check(nonEmptyPath());
    app.add_option("--seed", common.seed, "Seed of the random source (default 1)")
        ->check(wholeNumberFrom(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_flag("--headless", common.headless, "No window, no sound device");
    app.add_option("--log", common.logFile, "Also write the engine log to this file")->check(nonEmptyPath());
    app.add_option("--content", common.content, "Content folder (default: the game's own)")->check(nonEmptyPath());

    // Declared so that the word parses; the dispatch below has no branch for it, and play runs
    // when no other subcommand matched.
    app.add_subcommand("play", "Play the game (the default)")->fallthrough();

    RunOptions runOptions;
    // This local hides the run function, which is why the dispatch calls ::run. Option pointers
    // are kept where a later excludes, needs or count refers to them.
    CLI::App* run = app.add_subcommand("run", "Step a scene headless and print what ran")->fallthrough();
    CLI::Option* sceneOption =
        run->add_option("--scene", runOptions.scene, "Build index of the scene")->check(CLI::Range(0, 3));
    CLI::Option* missionOption =
        run->add_option("--mission", runOptions.mission, "Play mission N (1-9) in its mission scene")
            ->check(CLI::Range(1, 9));
    // A mission picks its own scene, so naming both would conflict. In CLI11 an exclusion holds in
    // both directions, whichever option comes first on the command line.
    missionOption->excludes(sceneOption);
    // These need --mission or --campaign, checked after parsing.
    CLI::Option* difficultyOption =
        run->add_option("--difficulty", runOptions.difficulty, "Easy, Medium or Hard (saved first, as the menu does)")
            ->check(CLI::IsMember({"Easy", "Medium", "Hard"}));
    run->add_option("--seconds", runOptions.seconds, "Seconds of game to run (default 3, a mission 60)")
        ->check(numberFrom(0, longestRunSeconds));
    CLI::Option* skipIntroOption = run->add_flag(
        "--skip-intro", runOptions.skipIntro, "Skip the mission's intro on its first frame, as its skip button would");
    CLI::Option* levelOption =
        run->add_option("--level", runOptions.level, "Play this level template in the mission's place (\"levels/mission_test\")")
            ->check(nonEmptyPath());
    run->add_flag("--json", runOptions.json, "Print the summary as one JSON object");
    CLI::Option* inputOption =
        run->add_option("--input", runOptions.inputFile, "Replay timed input from this file (see docs/input-script.md)")
            ->check(nonEmptyPath())
            ->check(CLI::ExistingFile);
    // The autopilot and an input script would both drive the controls, so only one may be given.
    CLI::Option* autoplayOption =
        run->add_flag("--autoplay", runOptions.autoplay, "The autopilot plays the mission (default --seconds 600)")
            ->excludes(inputOption);
    CLI::Option* screenshotOption =
        run->add_option("--screenshot", runOptions.screenshot.file, "Draw offscreen and write this frame as a PNG")
            ->check(nonEmptyPath());
    // The autopilot plays it: a campaign run with no one at the controls would stand in mission 1.
    CLI::Option* campaignOption =
        run->add_flag("--campaign", runOptions.campaign,
                      "The autopilot plays missions 1 to 9 in a row through each completion window's next button "
                      "(default --seconds 3600)")
            ->excludes(sceneOption)
            ->excludes(missionOption)
            ->excludes(inputOption)
            ->excludes(screenshotOption);
    run->add_option("--at", runOptions.screenshot.atSeconds, "Seconds into the run for the screenshot (default 1)")
        ->check(numberFrom(0, longestRunSeconds))
        ->needs(screenshotOption);

    BenchOptions benchOptions;
    CLI::App* bench = app.add_subcommand("bench", "Time a headless scene built in code")->fallthrough();
    bench->require_subcommand(1);
    CLI::App* chase = bench->add_subcommand("chase", "A crowd of agents chasing a circling target")->fallthrough();
    chase->add_option("--agents", benchOptions.chase.agents, "Agents in the crowd (1-1200)")
        ->required()
        ->check(wholeNumberFrom(1, maxChaseAgents));
    chase->add_option("--frames", benchOptions.chase.frames, "Steps measured after the warm-up (default 500)")
        ->check(wholeNumberFrom(1, maxBenchFrames));
    chase->add_flag("--json", benchOptions.json, "Print the figures as one JSON object");
    CLI::App* horde = bench->add_subcommand("horde", "Zombies hunting the player on the test level")->fallthrough();
    horde->add_option("--zombies", benchOptions.horde.zombies, "Zombies in the horde (1-1000)")
        ->required()
        ->check(wholeNumberFrom(1, maxHordeZombies));
    horde->add_option("--frames", benchOptions.horde.frames, "Frames measured after the warm-up (default 500)")
        ->check(wholeNumberFrom(1, maxBenchFrames));
    horde->add_flag("--json", benchOptions.json, "Print the figures as one JSON object");

    app.add_subcommand("check-content", "Validate every file under content/")->fallthrough();

    std::filesystem::path bakeFolder;
    app.add_subcommand("bake-nav", "Bake every mission level's navigation mesh into a folder (the build does)")
        ->fallthrough()
        ->add_option("--out", bakeFolder, "Folder of the baked meshes")->required()->check(nonEmptyPath());

    std::vector<std::string> prefsArgs;
    CLI::App* prefs = app.add_subcommand("prefs", "Show and edit saved progress: list | get KEY | set KEY TYPE VALUE");
    prefs->fallthrough();
    prefs->add_option("words", prefsArgs, "list, get KEY, or set KEY int|float|string VALUE");

    app.add_subcommand("version", "Print the version")->fallthrough();

    // CallForHelp derives from ParseError, so its handler has to come first. Asking for help
    // prints it and returns 0; any other parse error ends with usageError in place of CLI11's own
    // code.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "zedline: " << e.what() << " (see zedline --help)\n";
        return usageError;
    }
    // needs asks for one particular option, but here either of two will do, so the test is made by
    // hand. When run was not given the counts are 0 and nothing is reported. For example, run
    // --level X alone stops here, while adding --mission 2 passes.
    for (const CLI::Option* option : {difficultyOption, skipIntroOption, levelOption, autoplayOption})
        if (option->count() > 0 && missionOption->count() == 0 && campaignOption->count() == 0) {
            std::cerr << "zedline: " << option->get_name() << " requires --mission or --campaign (see zedline --help)\n";
            return usageError;
        }
    common.storeFile = storeFile.empty() ? engine::SettingsStore::defaultPath() : std::filesystem::path(storeFile);

    if (!common.logFile.empty()) {
        // Log lines written into the store would damage the saved progress they sit in.
        if (writesIntoStore(common.logFile, common.storeFile)) {
            std::cerr << "zedline: --log: " << common.logFile << " would write into the settings file "
                      << common.storeFile.string() << "; choose another file for the log\n";
            return usageError;
        }
        // Opened before the dispatch, so that what the command logs from its start reaches the
        // file.
        if (!engine::setLogFile(common.logFile)) {
            std::cerr << "zedline: cannot write the log file " << common.logFile << '\n';
            return usageError;
        }
    }

    int code = 0;
    bool playing = false;
    if (app.got_subcommand("version")) {
        std::cout << "zedline 0.1.0\n";
    } else if (app.got_subcommand("check-content")) {
        code = checkContentCommand(common, argv[0]);
    } else if (app.got_subcommand("bake-nav")) {
        code = bakeNavCommand(common, bakeFolder, argv[0]);
    } else if (app.got_subcommand("prefs")) {
        code = prefsCommand(common, prefsArgs);
    } else if (app.got_subcommand("bench")) {
        // bench requires exactly one subcommand, so if horde was not parsed, chase was.
        code = horde->parsed() ? benchHorde(common, benchOptions, argv[0]) : benchChase(benchOptions);
    } else if (app.got_subcommand("run")) {
        code = ::run(common, runOptions, argv[0]);
    } else {
        playing = true;
        code = play(common, argv[0]);
    }
    // A run that was cut short may still have returned 0, since playAutopilot, for one, just
    // leaves its loop on a stop. The code is then replaced, so a calling script does not take it
    // for a full run.
    if (stopRequested()) {
        // Said once everything is closed, the store first of all.
        std::cerr << "zedline: stopped by " << stopSignalName() << '\n';
        // Stopping is how headless play ends; anything else was cut short.
        if (!playing) code = stopExitCode();
    }
    return code;
}
