#pragma once
// Loads a JSON array of object descriptions into a world as a scene file would, for tests that
// check what content may say: whether it loaded whole, and the errors it gave.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/content/content_error.h"
#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/core/world.h"

namespace testsupport {

inline std::pair<bool, std::string> loadObjectsText(engine::World& world, engine::ContentLibrary& library,
                                                    std::string_view text) {
    engine::ContentErrors errors;
    const auto tree = engine::parseJson(std::string(text), "level.json", errors);
    EXPECT_TRUE(tree && errors.empty());
    engine::ObjectBuilder builder(world, library);
    for (std::size_t i = 0; tree && i < tree->array().size(); ++i)
        builder.add(tree->array()[i], "level.json", "/" + std::to_string(i));
    const bool ok = builder.applyFields();
    if (ok) builder.commit();
    std::string said;
    for (const engine::ContentError& e : builder.errors()) said += e.text() + "\n";
    return {ok, said};
}

}  // namespace testsupport
