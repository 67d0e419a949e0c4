/*
 * Test support with two helpers: building the world wrapper registers the render types, while the
 * context answers each lookup with "not found" and gathers error messages in one public vector for
 * a test to read.
 */
#pragma once
// A world with the render component types registered, and a content context that records errors.
#include <string>
#include <vector>

#include "engine/core/field_context.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/register_render.h"

namespace engine::test {

struct RenderWorld {
    // The world member is built before this body runs, so registration comes ahead of the objects
    // a test creates, not ahead of the world itself.
    RenderWorld() { registerRenderTypes(); }
    World world;
};

class RecordingFieldContext : public FieldContext {
public:
    SceneObject* resolveObject(std::string_view) override { return nullptr; }
    bool assetExists(std::string_view, std::string_view) const override { return false; }
    void expected(std::string_view what, std::string_view found) override {
        errors.push_back("expected " + std::string(what) + ", found " + std::string(found));
    }
    void fail(std::string message) override { errors.push_back(std::move(message)); }
    void push(std::string) override {}
    void pop() override {}
    std::vector<std::string> errors;
};

}  // namespace engine::test
