#pragma once
// What a field codec needs while content is being applied: reference lookup and error reports.
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object a path names, seen from the object being loaded; null when nothing matches.
    virtual SceneObject* resolveObject(std::string_view path) = 0;
    virtual bool assetExists(std::string_view kind, std::string_view name) const = 0;
    // True when a path that finds nothing may stand unresolved: a template checked on its own
    // can name objects of the scenes that will hold it.
    virtual bool acceptsUnresolved(std::string_view /*path*/) const { return false; }
    // Records that the value at the current JSON path is not what the field expects.
    virtual void expected(std::string_view what, std::string_view found) = 0;
    virtual void fail(std::string message) = 0;
    // Descends into an array element or object member, for the JSON path in error messages.
    virtual void push(std::string segment) = 0;
    virtual void pop() = 0;
};

}  // namespace engine
