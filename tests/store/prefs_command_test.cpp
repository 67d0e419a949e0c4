/*
 * Runs the prefs command in-process against a settings store and checks its exit code, its output
 * and what it leaves in the store. The tests go through one helper that passes the arguments on
 * and captures both streams as text. Code 0 means done, 1 means the request was well formed but
 * could not be carried out, and 2 means the arguments were wrong. Stores are in memory where only
 * parsing and printing matter, and in a temporary folder where the file itself plays a part.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/store/settings_store.h"
#include "tests/store/temp_dir.h"

namespace {

using engine::SettingsStore;

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Gives the command fresh streams on each call, so the text in a Result comes from that call
// alone. The store is passed by reference and keeps its changes between calls.
Result prefs(SettingsStore& store, const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runPrefsCommand(store, args, out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, SetThenGetThroughTheFile) {
    store_test::TempDir dir;
    const auto file = dir / "settings.db";
    {
        SettingsStore store = SettingsStore::open(file);
        const Result set = prefs(store, {"set", "Total Enemies Kill In Mission1", "int", "7"});
        EXPECT_EQ(set.code, 0) << set.err;
        // Joining the two streams checks with one comparison that a successful set prints nothing
        // on either.
        EXPECT_EQ(set.out + set.err, "");
    }
    // The first store is destroyed at the end of its block, so the value read here must come from
    // the file.
    SettingsStore store = SettingsStore::open(file);
    const Result get = prefs(store, {"get", "Total Enemies Kill In Mission1"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "7\n");
    EXPECT_EQ(get.err, "");
}

TEST(PrefsCommand, ValuesPrintInTheirShortestExactForm) {
    SettingsStore store = SettingsStore::inMemory();
    // Floats print with the fewest digits that read back as the same float. The float nearest to
    // 1234.5678 is about 1234.567749, and 1234.5677 is the closer of the two four-decimal
    // spellings that lead back to it.
    const struct {
        std::vector<std::string> set;
        std::string printed;
    } cases[] = {
        {{"set", "sensivity", "float", "0.1"}, "0.1\n"},
        {{"set", "sensivity", "float", "1.0"}, "1\n"},
        {{"set", "Total Time Played", "float", "1234.5678"}, "1234.5677\n"},
        {{"set", "Total Time Played", "float", "-2.5e-7"}, "-2.5e-07\n"},
        {{"set", "Temp_percentage =2", "int", "-20"}, "-20\n"},
        {{"set", "GameplayDifficulty", "string", "Hard mode = on"}, "Hard mode = on\n"},
        {{"set", "GameplayDifficulty", "string", ""}, "\n"},
    };
    // The cases share one store and reuse keys, so a set also has to replace the value left by an
    // earlier case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set[1] + " = " + c.set[3]);
        ASSERT_EQ(prefs(store, c.set).code, 0);
        const Result get = prefs(store, {"get", c.set[1]});
        EXPECT_EQ(get.code, 0);
        EXPECT_EQ(get.out, c.printed);
        if (c.set[2] == "float") {
            // std::stof stops at the newline that get prints after the number.
            EXPECT_EQ(std::stof(get.out), std::stof(c.set[3])) << "reads back the same";
        }
    }
}

TEST(PrefsCommand, ListShowsEveryKeySortedWithTypeAndQuotedText) {
    SettingsStore store = SettingsStore::inMemory();
    store.setString("GameplayDifficulty", "Easy");
    store.setInt("Total Enemy In Mission 1", 12);
    store.setFloat("sensivity", 1.0f);
    // Quotes, backslashes and newlines are escaped in the listing, which keeps an entry on one
    // line. Sorting goes by bytes, so this lowercase key comes after "Total Enemy In Mission 1".
    store.setString("say \"hi\"", "back\\slash\nnew line");
    store.setInt("Temp_percentage =1", -10);
    const Result list = prefs(store, {"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.out,
              "\"GameplayDifficulty\" string \"Easy\"\n"
              "\"Temp_percentage =1\" int -10\n"
              "\"Total Enemy In Mission 1\" int 12\n"
              "\"say \\\"hi\\\"\" string \"back\\\\slash\\nnew line\"\n"
              "\"sensivity\" float 1\n");
}

TEST(PrefsCommand, ErrorsGiveOneLineAndChangeNothing) {
    SettingsStore store = SettingsStore::inMemory();
    store.setInt("TotalDoller", 100);
    // An empty err stands for the usage message, not for silence. Numbers must use up the whole
    // argument, so "7x", " 7" and "1.5f" are refused, and must fit the type: 99999999999 is above
    // the int maximum of 2147483647.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"get", "TotalDollar"}, 1, "prefs: no saved setting \"TotalDollar\"\n"},
        {{"set", "TotalDoller", "int", "7x"}, 2, "prefs: \"7x\" is not a valid int\n"},
        {{"set", "TotalDoller", "int", " 7"}, 2, "prefs: \" 7\" is not a valid int\n"},
        {{"set", "TotalDoller", "int", "99999999999"}, 2, "prefs: \"99999999999\" is not a valid int\n"},
        {{"set", "TotalDoller", "int", ""}, 2, "prefs: \"\" is not a valid int\n"},
        {{"set", "TotalDoller", "float", "1.5f"}, 2, "prefs: \"1.5f\" is not a valid float\n"},
        {{"set", "TotalDoller", "float", "1e99"}, 2, "prefs: \"1e99\" is not a valid float\n"},
        {{"set", "TotalDoller", "integer", "7"}, 2, "prefs: unknown type \"integer\"; use int, float or string\n"},
        {{"set", "TotalDoller", "int"}, 2, ""},
        {{"get"}, 2, ""},
        {{"list", "extra"}, 2, ""},
        {{"remove", "TotalDoller"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        const Result result = prefs(store, c.args);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.out, "");
        if (c.err.empty()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(result.err.rfind("prefs: usage: ", 0), 0u) << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    }
    EXPECT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.getInt("TotalDoller"), 100);
}

TEST(PrefsCommand, AStoreWithoutItsFileRefusesEveryAction) {
    store_test::TempDir dir;
    store_test::writeBytes(dir / "blocker", "x");
    const auto file = dir / "blocker" / "settings.db";
    SettingsStore store = SettingsStore::open(file);
    // The first element spells out its type because the list's element type is deduced from it;
    // the bare braces after it cannot supply one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "TotalDoller"},
                                                 {"set", "TotalDoller", "int", "3"}}) {
        SCOPED_TRACE(args[0]);
        const Result result = prefs(store, args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "prefs: cannot use the settings file " + file.string() + "; nothing was read or changed\n");
    }
    // The refused set must not reach the store at all, as setInt would keep the value in memory
    // even without a file.
    EXPECT_FALSE(store.hasKey("TotalDoller"));
}

TEST(PrefsCommand, SetThatCannotBeSavedFails) {
    store_test::TempDir dir;
    const auto file = dir / "settings.db";
    // This temporary store creates the file and is closed at the end of the statement, before the
    // read-only open.
    SettingsStore::open(file).setInt("TotalDoller", 1);
    SettingsStore store = SettingsStore::open(file, {.readOnly = true});
    const Result set = prefs(store, {"set", "TotalDoller", "int", "2"});
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, "prefs: \"TotalDoller\" was not saved: " + file.string() + " is read-only\n");
}

}  // namespace
