// zedline: play the game, run scenes headless, check content, edit saved progress.
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/content_check.h"
#include "app/game_types.h"
#include "app/mission_run.h"
#include "app/prefs_command.h"
#include "app/runtime.h"
#include "app/scene_run.h"
#include "app/screenshot.h"
#include "app/window_play.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

constexpr int usageError = 2;

struct CommonOptions {
    std::string store;
    std::uint64_t seed = 1;
    bool headless = false;
    std::string logFile;
    std::string content;
};

RuntimeOptions runtimeOptions(const CommonOptions& common, const char* argv0) {
    RuntimeOptions options;
    options.contentRoot = common.content.empty() ? engine::ContentLibrary::locateRoot(argv0) : std::filesystem::path(common.content);
    options.storeFile = common.store;
    options.seed = common.seed;
    return options;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int play(const CommonOptions& common, const char* argv0) {
    if (!common.headless && hasDisplay()) {
        RuntimeOptions options = runtimeOptions(common, argv0);
        options.soundDevice = true;
        Runtime runtime(options);
        std::string error;
        if (playInWindow(runtime, error)) return 0;
        std::cout << "zedline: no window could be opened (" << error << "); running headless\n";
    } else {
        std::cout << "zedline: no display; running the start scene headless\n";
    }
    Runtime runtime(runtimeOptions(common, argv0));
    printReport(runScene(runtime, 0, 3.0), false, std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zedline: a first-person zombie shooter"};
    app.require_subcommand(0, 1);
    CommonOptions common;
    app.add_option("--store", common.store, "Saved-settings file (default: ~/.local/share/zedline/settings.db)");
    app.add_option("--seed", common.seed, "Seed of the random source");
    app.add_flag("--headless", common.headless, "No window, no sound device");
    app.add_option("--log", common.logFile, "Also write the engine log to this file");
    app.add_option("--content", common.content, "Content folder (default: the game's own)");

    app.add_subcommand("play", "Play the game (the default)")->fallthrough();

    int scene = 0;
    double seconds = 3.0;
    int mission = 0;
    std::string difficulty;
    bool json = false;
    CLI::App* run = app.add_subcommand("run", "Step a scene headless and print what ran")->fallthrough();
    CLI::Option* sceneOption = run->add_option("--scene", scene, "Build index of the scene")->check(CLI::Range(0, 3));
    CLI::Option* missionOption =
        run->add_option("--mission", mission, "Play mission N (1-9) in its mission scene")->check(CLI::Range(1, 9));
    missionOption->excludes(sceneOption);
    run->add_option("--difficulty", difficulty, "Easy, Medium or Hard (saved first, as the menu does)")
        ->check(CLI::IsMember({"Easy", "Medium", "Hard"}))
        ->needs(missionOption);
    run->add_option("--seconds", seconds, "Seconds of game to run")->check(CLI::NonNegativeNumber);
    run->add_flag("--json", json, "Print the summary as one JSON object");
    std::string inputFile;
    run->add_option("--input", inputFile, "Replay timed input from this file (see docs/input-script.md)")
        ->check(CLI::ExistingFile);
    ScreenshotRequest screenshot;
    run->add_option("--screenshot", screenshot.file, "Draw offscreen and write this frame as a PNG");
    run->add_option("--at", screenshot.atSeconds, "Seconds into the run for the screenshot (default 1)")
        ->check(CLI::NonNegativeNumber);

    app.add_subcommand("check-content", "Validate every file under content/")->fallthrough();

    std::vector<std::string> prefsArgs;
    CLI::App* prefs = app.add_subcommand("prefs", "Show and edit saved progress: list | get KEY | set KEY TYPE VALUE");
    prefs->fallthrough();
    prefs->add_option("words", prefsArgs, "list, get KEY, or set KEY int|float|string VALUE");

    app.add_subcommand("version", "Print the version")->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "zedline: " << e.what() << " (see zedline --help)\n";
        return usageError;
    }

    if (!common.logFile.empty() && !engine::setLogFile(common.logFile)) {
        std::cerr << "zedline: cannot write the log file " << common.logFile << '\n';
        return usageError;
    }

    if (app.got_subcommand("version")) {
        std::cout << "zedline 0.1.0\n";
        return 0;
    }
    if (app.got_subcommand("check-content")) {
        const std::filesystem::path root = common.content.empty() ? engine::ContentLibrary::locateRoot(argv[0]) : std::filesystem::path(common.content);
        registerAllTypes();
        const ContentCheckResult result = checkContent(root);
        for (const auto& e : result.errors) std::cerr << e.text() << '\n';
        std::cout << "checked " << result.filesChecked << " content files under " << root.string() << ": "
                  << result.errors.size() << " errors\n";
        return result.errors.empty() ? 0 : 1;
    }
    if (app.got_subcommand("prefs")) {
        // Only the store: no world, services or content are needed to read and edit progress.
        engine::SettingsStore store = engine::SettingsStore::open(
            common.store.empty() ? engine::SettingsStore::defaultPath() : std::filesystem::path(common.store));
        return runPrefsCommand(store, prefsArgs, std::cout, std::cerr);
    }
    if (app.got_subcommand("run")) {
        Runtime runtime(runtimeOptions(common, argv[0]));
        if (!screenshot.file.empty()) {
            std::string error;
            if (!takeScreenshot(runtime, scene, screenshot, error)) {
                std::cerr << "zedline: no screenshot: " << error << '\n';
                return 1;
            }
            std::cout << "wrote " << screenshot.file.string() << '\n';
            return 0;
        }
        if (!inputFile.empty()) {
            std::string error;
            if (!runtime.inputSystem().playScript(inputFile, error)) {
                std::cerr << "zedline: " << error << '\n';
                return usageError;
            }
        }
        if (mission > 0) {
            MissionRunOptions options;
            options.mission = mission;
            if (!difficulty.empty()) options.difficulty = difficulty;
            options.seconds = run->count("--seconds") ? seconds : 60.0;
            const MissionRunReport report = runMission(runtime, options);
            printMissionReport(report, json, std::cout);
            return report.loaded ? 0 : 1;
        }
        const SceneRunReport report = runScene(runtime, scene, seconds);
        printReport(report, json, std::cout);
        return report.loaded ? 0 : 1;
    }
    return play(common, argv[0]);
}
