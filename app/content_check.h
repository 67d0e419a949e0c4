#pragma once
// Validates every scene and template under a content folder, and the names the content and the
// code call by: each must have something that provides it.
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/call_name.h"

// The names code calls and reads by where it cannot name the receiver's type.
struct DeclaredNames {
    std::span<const engine::CallName> calls;
    std::span<const engine::FieldName> fields;

    static DeclaredNames fromCode() { return {engine::declaredCalls(), engine::declaredFields()}; }
};

struct ContentCheckResult {
    int filesChecked = 0;
    int levelsChecked = 0;  // missions whose level template exists and was checked
    // Broken files, and names that nothing provides (unknown component types, operations named
    // by interface bindings or animation events that no component has, declared names whose
    // receiver type lacks them).
    engine::ContentErrors errors;
    // Declared names whose receiver type is not built yet: "krelplayer.ApplyDamage (waiting for
    // its subsystem)". Not errors: the call is skipped until the type exists.
    std::vector<std::string> waiting;
};

// Also loads each mission's scene as the game does and checks its level: the children the level
// set-up needs, a navigation mesh on which every spawner reaches the player's start (read from
// `shippedNavCache` when it holds the level's, else built), and waves that bring the kill target.
ContentCheckResult checkContent(const std::filesystem::path& contentRoot,
                                const DeclaredNames& declared = DeclaredNames::fromCode(),
                                const std::filesystem::path& shippedNavCache = {});

// The result as `zedline check-content` prints it: every error on `err`, then the waiting names
// and a summary line on `out`. Returns the exit code: 0 when there are no errors.
int reportContentCheck(const ContentCheckResult& result, const std::filesystem::path& contentRoot, std::ostream& out,
                       std::ostream& err);
