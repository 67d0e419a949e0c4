// The content check of the mission levels: the real content with one fault put into the level
// that mission 1 is played in, whichever template the mission scene names for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content_check.h"
#include "app/game_types.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kUnderTest = "levels/under_test";
constexpr const char* kUnderTestFile = "templates/levels/under_test.json: ";

// A copy of the shipped content in a temporary folder, with mission 1 played on a copy of its own
// level that a test may break.
class MissionLevelFixture : public testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        std::string pattern = (fs::temp_directory_path() / "zedline-levels-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::copy(ZED_CONTENT_DIR, root_, fs::copy_options::recursive);
        json scene = read("scenes/Mission.json");
        json& list = levelList(scene);
        ASSERT_TRUE(list.is_array() && !list.empty()) << "no GOLevel list on GP_Manager";
        missionOneLevel_ = list[0].get<std::string>();
        write("templates/" + std::string(kUnderTest) + ".json", read("templates/" + missionOneLevel_ + ".json"));
        list[0] = kUnderTest;
        write("scenes/Mission.json", scene);
    }
    void TearDown() override { fs::remove_all(root_); }

    json read(const std::string& file) const {
        std::ifstream in(root_ / file);
        return json::parse(in);
    }
    void write(const std::string& file, const json& value) const { std::ofstream(root_ / file) << value.dump(1); }

    static json& levelList(json& scene) {
        for (json& object : scene["objects"])
            if (object.value("name", "") == "GP_Manager")
                for (json& component : object["components"])
                    if (component.value("type", "") == "LevelZombieInfo") return component["GOLevel"];
        static json none;
        return none;
    }

    // Edits the level under test and saves it.
    void editLevel(const std::function<void(json&)>& edit) const {
        const std::string file = "templates/" + std::string(kUnderTest) + ".json";
        json level = read(file);
        edit(level);
        write(file, level);
    }
    // Every component of `type` in the level under test and the templates it is made of, edited
    // where it stands (the shared templates change for every mission that uses them).
    int editComponents(const std::string& type, const std::function<void(json&)>& edit) const {
        return editTemplate(kUnderTest, type, edit);
    }
    int editTemplate(const std::string& name, const std::string& type, const std::function<void(json&)>& edit) const {
        const std::string file = "templates/" + name + ".json";
        json tree = read(file);
        int edited = 0;
        std::function<void(json&)> visit = [&](json& object) {
            if (object.contains("template")) edited += editTemplate(object["template"].get<std::string>(), type, edit);
            if (object.contains("components"))
                for (json& component : object["components"])
                    if (component.value("type", "") == type) {
                        edit(component);
                        ++edited;
                    }
            if (object.contains("children"))
                for (json& child : object["children"]) visit(child);
        };
        visit(tree);
        write(file, tree);
        return edited;
    }

    // The errors the check finds in mission 1's level.
    std::vector<std::string> missionOneErrors() const {
        const ContentCheckResult result = checkContent(root_);
        std::vector<std::string> out;
        for (const auto& e : result.errors)
            if (e.text().find("mission 1:") != std::string::npos) out.push_back(e.text());
        return out;
    }

    fs::path root_;
    std::string missionOneLevel_;
};

TEST_F(MissionLevelFixture, TheShippedLevelsPass) {
    const ContentCheckResult result = checkContent(ZED_CONTENT_DIR);
    EXPECT_EQ(result.levelsChecked, 9);
    EXPECT_TRUE(result.errors.empty()) << testing::PrintToString(result.errors.size());
    for (const auto& e : result.errors) ADD_FAILURE() << e.text();
    // The copy under test is the same level: it passes too.
    EXPECT_THAT(missionOneErrors(), ElementsAre());
}

// A template that is not there stops the scene (and the check names it); a list too short for a
// mission is named with the mission.
TEST_F(MissionLevelFixture, EveryMissionNeedsATemplateThatExists) {
    json scene = read("scenes/Mission.json");
    const json list = levelList(scene);
    levelList(scene)[0] = "levels/nowhere";
    write("scenes/Mission.json", scene);
    const ContentCheckResult missing = checkContent(root_);
    EXPECT_THAT(missing.errors, testing::Contains(testing::Property(
                                    &engine::ContentError::text, testing::AllOf(testing::StartsWith("scenes/Mission.json: /objects/"),
                                                                               testing::EndsWith("/GOLevel/0: missing template \"levels/nowhere\"")))));

    levelList(scene) = json::array({list[0]});
    write("scenes/Mission.json", scene);
    std::vector<std::string> unlisted;
    for (const auto& e : checkContent(root_).errors) unlisted.push_back(e.text());
    EXPECT_THAT(unlisted, testing::Contains("scenes/Mission.json: GP_Manager/LevelZombieInfo/GOLevel: no level template "
                                            "for mission 2 (the list has 1)"));
    EXPECT_THAT(unlisted, testing::Not(testing::Contains(HasSubstr("for mission 1 "))));

    // There, but it does not build: the mission goes home instead of playing it.
    levelList(scene) = list;
    levelList(scene)[0] = kUnderTest;
    write("scenes/Mission.json", scene);
    editLevel([](json& level) { level["children"].push_back({{"name", "Odd"}, {"components", {{{"type", "Jetpack"}}}}}); });
    EXPECT_THAT(missionOneErrors(), testing::Contains(std::string(kUnderTestFile) +
                                                      "mission 1: the level does not build in scenes/Mission.json"));
}

// Each child the level set-up finds by name, taken away or stripped of what it must carry.
TEST_F(MissionLevelFixture, EachChildTheSetUpNeedsIsChecked) {
    struct Case {
        const char* child;
        std::function<void(json&)> edit;  // applied to the child; null removes it
        const char* error;
    };
    const auto dropComponents = [](json& child) { child["components"] = json::array(); };
    // The flight's wave manager reference, set to `target`.
    const auto flightWaves = [](json target) {
        return [target](json& flying) {
            for (json& camera : flying["children"])
                if (camera.value("name", "") == "Camera")
                    for (json& component : camera["components"])
                        if (component.value("type", "") == "FlythroughCameraController") component["WaveManger"] = target;
        };
    };
    const Case cases[] = {
        {"PlayerPosition", nullptr, "no direct child \"PlayerPosition\": the level set-up needs one"},
        {"FlyingCamera", nullptr, "no direct child \"FlyingCamera\": the level set-up needs one"},
        {"otherobject", nullptr, "no direct child \"otherobject\": the level set-up needs one"},
        {"PlayerPosition", dropComponents,
         "PlayerPosition: mission 1: no PlayerAngle: the player's start gives the look limits and the start yaw"},
        {"otherobject", dropComponents, "otherobject: mission 1: no Skip: the intro's skip has nothing to end"},
        {"FlyingCamera", [](json& c) { c["children"] = json::array(); },
         "FlyingCamera: mission 1: no child \"Camera\" with a FlythroughCameraController: the intro has no flight"},
        {"FlyingCamera", flightWaves(".."),
         "FlyingCamera/Camera: mission 1: the flight's WaveManger \"FlyingCamera\" has no wave manager: no waves "
         "start after the intro"},
        {"FlyingCamera", flightWaves(nullptr),
         "FlyingCamera/Camera: mission 1: the flight's WaveManger names no object: no waves start after the intro"},
    };
    const json original = read("templates/" + std::string(kUnderTest) + ".json");
    for (const Case& c : cases) {
        write("templates/" + std::string(kUnderTest) + ".json", original);
        editLevel([&](json& level) {
            json& children = level["children"];
            for (auto it = children.begin(); it != children.end(); ++it)
                if (it->value("name", "") == c.child) {
                    if (c.edit)
                        c.edit(*it);
                    else
                        children.erase(it);
                    return;
                }
            ADD_FAILURE() << missionOneLevel_ << " has no direct child " << c.child;
        });
        const std::string expected =
            kUnderTestFile + std::string(c.edit ? "" : "mission 1: ") + c.error;
        EXPECT_THAT(missionOneErrors(), testing::Contains(expected)) << c.child;
    }
}

// A spawner the player's start cannot reach: on a floor of its own, or off every floor.
TEST_F(MissionLevelFixture, ASpawnerTheMeshDoesNotJoinToTheStartIsAnError) {
    struct Case {
        const char* name;
        bool island;
        const char* why;
    };
    const Case cases[] = {
        {"Island Spawner", true, "the navigation mesh has no way from \"PlayerPosition\" to it"},
        {"Sky Spawner", false, "it stands off the navigation mesh"},
    };
    const json original = read("templates/" + std::string(kUnderTest) + ".json");
    for (const Case& c : cases) {
        write("templates/" + std::string(kUnderTest) + ".json", original);
        editLevel([&](json& level) {
            // High above the player's start: a floor of its own, or nothing at all.
            json start = {0, 0, 0};
            for (const json& child : level["children"])
                if (child.value("name", "") == "PlayerPosition") start = child.value("position", start);
            const float x = start[0].get<float>(), y = start[1].get<float>(), z = start[2].get<float>();
            if (c.island)
                level["children"].push_back({{"name", "Island"},
                                             {"position", {x, y + 40, z}},
                                             {"components", {{{"type", "BoxCollider"}, {"size", {12, 0.2, 12}}}}}});
            level["children"].push_back({{"name", c.name},
                                         {"position", {x, y + (c.island ? 40.1f : 80.0f), z}},
                                         {"components", {{{"type", "ZombieSpawner"}}}}});
        });
        EXPECT_THAT(missionOneErrors(),
                    ElementsAre(kUnderTestFile + std::string(c.name) +
                                ": mission 1: the spawner cannot reach the player: " + c.why))
            << c.name;
    }
}

// Waves that cannot bring the ten kills of mission 1: a cap below them, and waves that never end.
TEST_F(MissionLevelFixture, WavesThatCannotBringTheKillsAreAnError) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;  // on each wave manager
        const char* error;
    };
    const auto eachWave = [](const std::function<void(json&)>& edit) {
        return [edit](json& manager) {
            for (json& wave : manager["waves"]) edit(wave);
        };
    };
    const Case cases[] = {
        {"cap", [](json& m) { m["TotalEnemies"] = 9; }, "(TotalEnemies is 9)"},
        {"no one", eachWave([](json& w) { for (json& n : w["NpcCounts"]) n = 0; }), "(wave 1 never ends: it creates no one)"},
        {"no room", eachWave([](json& w) { for (json& n : w["NpcLoads"]) n = 0; }),
         "(wave 1 never ends: a spawner of it cannot create its share)"},
        {"short column", eachWave([](json& w) { w["NpcDelay"] = json::array(); }),
         "(wave 1 cannot be prepared: NpcDelay has 0 entries for"},
        {"no waves", [](json& m) { m["waves"] = json::array(); }, "(it has no waves)"},
    };
    const fs::path pristine = root_.string() + "-pristine";
    fs::copy(root_, pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::copy(pristine, root_, fs::copy_options::recursive);
        ASSERT_GT(editComponents("ZombieWaveManager", c.edit), 0) << missionOneLevel_ << " has no wave manager";
        const auto errors = missionOneErrors();
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << testing::PrintToString(errors);
        EXPECT_THAT(errors[0], testing::StartsWith(kUnderTestFile + std::string("mission 1: the waves bring ")))
            << c.name;
        EXPECT_THAT(errors[0], HasSubstr(" of the 10 kills: ")) << c.name;
        EXPECT_THAT(errors[0], HasSubstr(c.error)) << c.name;
    }
    fs::remove_all(pristine);
}

}  // namespace
