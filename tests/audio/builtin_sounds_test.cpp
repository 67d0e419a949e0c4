// The synthesised sounds of the engine and the game's table: all there, short, audible, within
// range and the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/builtin_sounds.h"
#include "game/state/sound_table.h"

namespace engine {
namespace {

// One sound the library must hold: its full name and the shortest and longest length it may have,
// both ends allowed.
struct Expected {
    std::string name;
    double minSeconds, maxSeconds;
};

// Rows for gunshots, handling, pickups, footsteps and impacts come from the game's own tables, so
// an entry added there is expected here without an edit. A sound under a literal name needs its
// own row, or the count in the first test no longer matches.
std::vector<Expected> expectedSounds() {
    namespace sounds = game::sounds;
    std::vector<Expected> out;
    for (const auto& [weaponClass, shape] : sounds::gunshots) out.push_back({"gunshot_" + std::string(weaponClass), 0.2, 1.5});
    for (const char* name : {"dry_fire", "reload_mag_out", "reload_mag_in", "reload_bolt", "shell_drop_1", "shell_drop_2",
                             "shell_drop_3", "shell_hull_1", "shell_hull_2", "ui_click", "coin_count", "typing_tick"})
        out.push_back({name, 0.02, 0.6});
    for (const auto& [name, shape] : sounds::handlingSounds) out.push_back({std::string(name), 0.1, 0.6});
    for (const auto& [name, shape] : sounds::pickupSounds) out.push_back({std::string(name), 0.1, 0.6});
    // Variants are numbered from 1, and the surface keeps its spelling from the table, as in
    // "footstep_Wood_1".
    for (const auto& [surface, shape] : sounds::footstepSurfaces)
        for (int n = 1; n <= sounds::footstepVariants; ++n)
            out.push_back({"footstep_" + std::string(surface) + "_" + std::to_string(n), 0.1, 0.6});
    for (const auto& [surface, shape] : sounds::impactSounds)
        for (int n = 1; n <= sounds::impactVariants; ++n)
            out.push_back({"impact_" + std::string(surface) + "_" + std::to_string(n), 0.2, 0.9});
    for (const char* name : {"zombie_groan_1", "zombie_groan_2", "zombie_groan_3", "zombie_attack_1", "zombie_attack_2",
                             "zombie_death_1", "zombie_death_2", "zombie_alert_1", "zombie_alert_2", "zombie_hurt_1",
                             "zombie_hurt_2", "zombie_heavy_groan_1", "zombie_heavy_groan_2", "zombie_heavy_death",
                             "friend_follow_1", "friend_follow_2", "friend_stay_1", "friend_stay_2", "friend_death",
                             "player_pain_1", "player_pain_2", "player_death", "explosion", "wave_start", "wave_end"})
        out.push_back({name, 0.25, 2.5});
    out.push_back({"mine_beep", 0.1, 0.6});
    out.push_back({"crate_break", 0.25, 2.5});
    // Equal bounds pin the music to the loop length, give or take the millisecond the test allows.
    out.push_back({"music_menu", synthLoopSeconds, synthLoopSeconds});
    out.push_back({"music_mission", synthLoopSeconds, synthLoopSeconds});
    return out;
}

// Built on the first call and kept for the whole process. The recipes are registered before
// addBuiltinSounds turns them into clips. They are held outside any library, so tests that need
// the game's sounds call made() first, even when only its side effect matters.
const AudioClipLibrary& made() {
    static const AudioClipLibrary library = [] {
        addSoundRecipes(game::sounds::table());
        AudioClipLibrary l;
        addBuiltinSounds(l);
        return l;
    }();
    return library;
}

TEST(BuiltinSounds, EveryNamedSoundIsMadeShortAudibleAndInRange) {
    const std::vector<Expected> expected = expectedSounds();
    // The count catches a sound that nobody listed; the loop below catches a listed one that is
    // absent.
    EXPECT_EQ(made().size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const AudioClipRef clip = made().find(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), e.minSeconds - 1e-3);
        EXPECT_LE(clip->length(), e.maxSeconds + 1e-3);
        EXPECT_GT(rootMeanSquare(*clip), 0.01f);
        const auto [lo, hi] = std::minmax_element(clip->samples().begin(), clip->samples().end());
        EXPECT_GE(*lo, -1.0f);
        EXPECT_LE(*hi, 1.0f);
        // Comparisons with NaN are false, so the search for the lowest and highest sample can pass
        // over one. This looks at each sample by itself.
        EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(), [](float s) { return std::isfinite(s); }));
    }
}

// Synthesis is repeated from the same recipes and compared sample for sample with no tolerance, so
// anything random in it must start from a fixed state.
TEST(BuiltinSounds, AreTheSameOnEveryRunAndVariantsDiffer) {
    const AudioClipLibrary& first = made();
    AudioClipLibrary again;
    addBuiltinSounds(again);
    for (const std::string& name : first.names()) {
        SCOPED_TRACE(name);
        ASSERT_NE(again.find(name), nullptr);
        EXPECT_EQ(again.find(name)->samples(), first.find(name)->samples());
    }
    EXPECT_NE(made().find("footstep_Wood_1")->samples(), made().find("footstep_Wood_2")->samples());
    EXPECT_NE(made().find("footstep_Wood_1")->samples(), made().find("footstep_Metal_1")->samples());
}

TEST(BuiltinSounds, MusicLoopsMeetAtTheSeam) {
    for (const char* name : {"music_menu", "music_mission"}) {
        SCOPED_TRACE(name);
        const auto& s = made().find(name)->samples();
        // A looping clip goes from its last sample straight to its first; a large step between
        // them would be heard as a click.
        EXPECT_NEAR(s.front(), s.back(), 0.05f);
    }
}

// Compares pointers, not samples: a clip made a second time would have equal samples but another
// address, and first keeps the old one alive so its address can't be reused.
TEST(BuiltinSounds, EnsureMakesThemOnceIntoTheSharedLibrary) {
    made();
    ensureBuiltinSounds();
    const AudioClipRef first = audioClips().find("gunshot_rifle");
    ASSERT_NE(first, nullptr);
    ensureBuiltinSounds();
    EXPECT_EQ(audioClips().find("gunshot_rifle"), first);
}

// Calling made() first also fixes its library before the recipe changes, so its "explosion" stays
// a valid reference.
TEST(BuiltinSounds, ARecipeAddedAgainReplacesTheOneOfItsName) {
    made();
    const std::size_t before = soundRecipes().size();
    const SoundRecipe blast{"player_death", PresetShape{SynthPreset::Blast}};
    addSoundRecipes(std::span(&blast, 1));
    // An unchanged count shows the recipe took the old one's place and was not appended.
    EXPECT_EQ(soundRecipes().size(), before);
    AudioClipLibrary l;
    addBuiltinSounds(l);
    EXPECT_EQ(l.find("player_death")->samples(), made().find("explosion")->samples());
    // Recipes outlive the test, so a blast left under "player_death" would reach later tests that
    // build a library.
    addSoundRecipes(game::sounds::table());  // as the game has it
}

}  // namespace
}  // namespace engine
