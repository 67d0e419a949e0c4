/*
 * Checks the settings store's normal behaviour: typed reads and writes, what survives closing and
 * reopening, key matching, sorted listing and the default file location. Tests about persistence
 * write inside a block, let the store close, then open the same file again, so values held only in
 * memory cannot satisfy them. Reads do not fail: a missing key or one of another type gives the
 * default of the requested type. The path test changes process-wide environment variables through
 * a guard that puts them back.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "tests/store/temp_dir.h"

namespace {

using engine::SettingsStore;
using engine::SettingType;
using store_test::TempDir;

// Opening a file that does not exist yet gives an empty store that is still persistent. Reads of
// absent keys return 0, 0.0f or an empty string, so hasKey is needed to tell absence from a stored
// default.
TEST(SettingsStore, MissingKeysReadAsDefaults) {
    TempDir dir;
    const SettingsStore store = SettingsStore::open(dir / "settings.db");
    EXPECT_FALSE(store.hasKey("TotalDoller"));
    EXPECT_EQ(store.getInt("TotalDoller"), 0);
    EXPECT_EQ(store.getFloat("sensivity"), 0.0f);
    EXPECT_EQ(store.getString("GameplayDifficulty"), "");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(store.isPersistent());
}

TEST(SettingsStore, TypedValuesSurviveReopen) {
    TempDir dir;
    const auto file = dir / "nested" / "folders" / "settings.db";  // folders are created
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        SettingsStore store = SettingsStore::open(file);
        store.setInt("min", std::numeric_limits<int>::min());
        store.setInt("max", std::numeric_limits<int>::max());
        store.setInt("Temp_percentage =3", -30);
        store.setFloat("sensivity", 0.1f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("infinite", std::numeric_limits<float>::infinity());
        store.setFloat("nan", nan);
        store.setString("GameplayDifficulty", "Medium");
        store.setString("empty", "");
        // The explicit length keeps the text after the nul; built from the bare literal, the
        // string would end at "a".
        store.setString("with nul", std::string("a\0b", 3));
        store.setString("unicode", "Zombi\xC3\xA9 \xF0\x9F\xA7\x9F");
        store.setInt("overwritten", 1);
        store.setInt("overwritten", 2);
        EXPECT_FALSE(store.writesFailing());
    }
    const SettingsStore store = SettingsStore::open(file);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getInt("Temp_percentage =3"), -30);
    EXPECT_EQ(store.getFloat("sensivity"), 0.1f);
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("infinite"), std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("GameplayDifficulty"), "Medium");
    // getString returns "" for a missing key too; hasKey proves that the empty string was really
    // stored.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_EQ(store.getString("with nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.getString("unicode"), "Zombi\xC3\xA9 \xF0\x9F\xA7\x9F");
    EXPECT_EQ(store.getInt("overwritten"), 2);
    // Thirteen sets were made, but "overwritten" was set twice and counts once.
    EXPECT_EQ(store.entries().size(), 12u);
}

TEST(SettingsStore, AwkwardKeysAreStoredExactlyAsGiven) {
    // Pairs that differ by one space or one capital must stay separate entries. Keys holding
    // quotes, SQL text, "?1" or "%_*" must be treated as plain data, and the one with a nul inside
    // must not be cut short at it.
    const std::vector<std::string> keys = {
        "Total Enemies Kill In Mission1",
        "Total Enemy In Mission 1",  // differs from the next only by the space
        "Total Enemy In Mission1",
        "Total Enemies Kills By Weapon ",  // trailing space
        "Total Enemies Kills By Weapon",
        "sound",
        "Sound",
        "Temp_percentage =1",
        "key \"with\" 'quotes'",
        "'; DROP TABLE settings; --",
        "\"); DELETE FROM settings; --",
        "?1",
        "%_*",
        "\xD0\x97\xD0\xBE\xD0\xBC\xD0\xB1\xD0\xB8 \xE3\x82\xBE\xE3\x83\xB3\xE3\x83\x93",
        "",
        std::string("nul\0inside", 10),
    };
    TempDir dir;
    const auto file = dir / "settings.db";
    {
        SettingsStore store = SettingsStore::open(file);
        // Each key gets its own value from 100 up, so two keys merged into one would show a wrong
        // number, and the 0 of a missing key cannot match.
        for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    }
    const SettingsStore store = SettingsStore::open(file);
    ASSERT_EQ(store.entries().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key \"" + keys[i] + "\"");
        EXPECT_TRUE(store.hasKey(keys[i]));
        EXPECT_EQ(store.getInt(keys[i]), static_cast<int>(i) + 100);
    }
}

TEST(SettingsStore, ReadingAnotherTypeGivesThatTypesDefaultAndASetReplacesTheType) {
    TempDir dir;
    const auto file = dir / "settings.db";
    {
        SettingsStore store = SettingsStore::open(file);
        store.setString("GameplayDifficulty", "7");
        store.setFloat("sensivity", 1.5f);
        store.setInt("sound", 1);
        // No conversion takes place: the string "7" read as an int gives 0, not 7.
        EXPECT_EQ(store.getInt("GameplayDifficulty"), 0);
        EXPECT_EQ(store.getFloat("GameplayDifficulty"), 0.0f);
        EXPECT_EQ(store.getInt("sensivity"), 0);
        EXPECT_EQ(store.getString("sensivity"), "");
        EXPECT_EQ(store.getFloat("sound"), 0.0f);
        // A set replaces the type as well as the value, so the old string must be gone after
        // reopening.
        store.setInt("GameplayDifficulty", 3);
    }
    const SettingsStore store = SettingsStore::open(file);
    const engine::SettingValue* value = store.find("GameplayDifficulty");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(engine::typeOf(*value), SettingType::Int);
    EXPECT_EQ(store.getInt("GameplayDifficulty"), 3);
    EXPECT_EQ(store.getString("GameplayDifficulty"), "");
}

TEST(SettingsStore, EntriesAreSortedWithTheirTypes) {
    SettingsStore store = SettingsStore::inMemory();
    // Keys are set in the order b, c, a, so the sorted result cannot come from insertion order.
    store.setString("b", "x");
    store.setFloat("c", 2.5f);
    store.setInt("a", 1);
    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(engine::typeOf(entries[0].value), SettingType::Int);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(engine::typeOf(entries[1].value), SettingType::String);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(engine::typeOf(entries[2].value), SettingType::Float);
    EXPECT_FALSE(store.writesFailing());
}

// Sets or unsets an environment variable for the length of a scope and then restores the earlier
// state. Guards on the same variable must end in reverse order of creation, which block scope
// ensures.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the setenv or unsetenv below may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here do.
    const char* name_;
    // Empty when the variable was unset, which is restored differently from a variable set to "".
    std::optional<std::string> old_;
};

TEST(SettingsStore, DefaultPathFollowsXdgDataHomeElseHome) {
    const ScopedEnv home("HOME", "/home/player");
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(SettingsStore::defaultPath(), "/data/home/zedline/settings.db");
    }
    // Unset, empty and relative values all fall back to HOME. The cast gives the null entry the
    // same type as the strings, as the list needs a single element type.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(dataHome ? dataHome : "(unset)");
        const ScopedEnv data("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(SettingsStore::defaultPath(), "/home/player/.local/share/zedline/settings.db");
    }
}

}  // namespace
