/*
 * Turns JSON object descriptions into detached scene objects and hands them to the world only
 * while errors_ is empty. build() walks a description, expands templates and children into a tree,
 * and queues component fields and overrides in assignments_ instead of setting them. applyFields()
 * plays that queue back in order, with the builder itself as the context that resolves references
 * and collects errors. Add everything first, then call applyFields(), then commit(). The queue
 * holds plain pointers into the descriptions, so those and the library's cached files must outlive
 * applyFields().
 */
#include "engine/content/object_builder.h"

#include <algorithm>
#include <array>

#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// Limits templates that lead to further templates. The depth starts at 0, so 16 expansions inside
// each other pass and the 17th is refused.
constexpr int maxTemplateDepth = 16;
// Children inside children, across templates: the shipped trees go three deep, and every walk of
// the hierarchy (lookups, transforms, destruction) recurses once per level.
constexpr int maxObjectDepth = 100;
// A key that build() learns to read must be listed here too, or it is reported as unknown and
// blocks the commit.
constexpr std::array objectKeys = {"name",     "tag",      "layer",    "active",   "position", "rotation",
                                   "scale",    "template", "components", "children", "overrides"};

bool isObjectKey(std::string_view key) {
    for (const char* k : objectKeys)
        if (key == k) return true;
    return false;
}

// Depth first, starting with the root itself, so the earliest match in child order wins when names
// repeat.
SceneObject* findInTree(SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (SceneObject* c : root.children())
        if (SceneObject* hit = findInTree(*c, name)) return hit;
    return nullptr;
}

}  // namespace

ObjectBuilder::ObjectBuilder(World& world, ContentLibrary& library) : world_(world), library_(library) {}

void ObjectBuilder::error(const std::string& file, const std::string& path, std::string message) {
    errors_.push_back({file, path, std::move(message)});
}

bool ObjectBuilder::add(const ContentValue& description, const std::string& file, const std::string& jsonPath) {
    // Only errors added by this call decide the result, while ok() and commit() look at all of
    // them.
    const std::size_t before = errors_.size();
    Tree tree;
    build(description, file, jsonPath, tree, nullptr, 0);
    // A tree with errors is kept if it has a root, so applyFields() can still report its field
    // mistakes. Each entry in trees_ thus has a root, which resolveObject() reads without
    // checking.
    if (tree.root) trees_.push_back(std::move(tree));
    return errors_.size() == before;
}

bool ObjectBuilder::addTemplate(std::string_view templateName) {
    // This description dies when the call returns. That is fine because it holds only "template":
    // the queued assignments point into the template files cached by the library, not into it.
    ContentValue desc;
    desc.data = ContentValue::Object{{"template", ContentValue{std::string(templateName)}}};
    return add(desc, "templates/" + std::string(templateName) + ".json", "");
}

SceneObject* ObjectBuilder::build(const ContentValue& desc, const std::string& file, const std::string& path,
                                  Tree& tree, SceneObject* parent, int depth) {
    if (!desc.isObject()) {
        error(file, path, std::string("expected an object description, found ") + desc.kindName());
        return nullptr;
    }
    // An unknown key does not stop the build, so one run can report several mistakes.
    for (const auto& [key, value] : desc.object())
        if (!isObjectKey(key)) error(file, path + "/" + key, "unknown key \"" + key + "\" in an object description");

    SceneObject* object = nullptr;
    if (const ContentValue* templ = desc.find("template")) {
        if (!templ->isString()) {
            error(file, path + "/template", std::string("expected a template name, found ") + templ->kindName());
            return nullptr;
        }
        // expanding_ holds only the templates around this point, so siblings may use the same one.
        // If A holds B and B holds A, the second A is caught here with the chain "A" -> "B" ->
        // "A".
        if (std::find(expanding_.begin(), expanding_.end(), templ->string()) != expanding_.end()) {
            // One report per loop, however many places repeat it; the first keeps the build failed.
            if (reportedLoops_.insert(templ->string()).second) {
                std::string chain;
                for (const auto& t : expanding_) chain += "\"" + t + "\" -> ";
                error(file, path + "/template", "template \"" + templ->string() + "\" would include itself (" + chain +
                                                    "\"" + templ->string() + "\")");
            }
            return nullptr;
        }
        if (depth >= maxTemplateDepth) {
            error(file, path + "/template", "templates nest more than " + std::to_string(maxTemplateDepth) + " deep");
            return nullptr;
        }
        if (!library_.templateExists(templ->string())) {
            error(file, path + "/template", "missing template \"" + templ->string() + "\"");
            return nullptr;
        }
        const std::string templFile = "templates/" + templ->string() + ".json";
        const ContentValue* templDesc = library_.objectTemplate(templ->string(), errors_);
        if (!templDesc) return nullptr;
        expanding_.push_back(templ->string());
        // The nested call makes the object in the same tree and under the same parent, with paths
        // restarting at the template file's root so that errors point there. The rest of this
        // function then applies the instance's own keys to that object.
        object = build(*templDesc, templFile, "", tree, parent, depth + 1);
        expanding_.pop_back();
        if (!object) return nullptr;
    } else {
        std::string name = "Object";
        if (const ContentValue* n = desc.find("name")) {
            if (n->isString())
                name = n->string();
            else
                error(file, path + "/name", std::string("expected a string, found ") + n->kindName());
        }
        auto owned = world_.createDetached(std::move(name));
        object = owned.get();
        // An object is made before its children, so the first one in a tree is its root. The tree
        // owns all of them in a flat list, apart from the parent links.
        if (!tree.root)
            tree.root = std::move(owned);
        else
            tree.descendants.push_back(std::move(owned));
        if (parent) object->setParent(parent, false);
    }

    // From here on, keys are applied over what a template set, and a key that is left out keeps
    // the template's value.
    if (const ContentValue* n = desc.find("name"); n && n->isString()) object->setName(n->string());
    if (const ContentValue* t = desc.find("tag")) {
        if (t->isString())
            object->setTag(t->string());
        else
            error(file, path + "/tag", std::string("expected a string, found ") + t->kindName());
    }
    if (const ContentValue* l = desc.find("layer")) {
        if (l->isInteger() && l->number() >= 0 && l->number() <= 31)
            object->setLayer(static_cast<int>(l->number()));
        else
            error(file, path + "/layer", "expected a layer number from 0 to 31");
    }
    if (const ContentValue* a = desc.find("active")) {
        if (a->isBool())
            object->setActive(a->boolean());
        else
            error(file, path + "/active", std::string("expected true or false, found ") + a->kindName());
    }
    applyTransform(desc, *object, file, path);
    if (const ContentValue* list = desc.find("components")) buildComponents(*list, *object, file, path + "/components");
    if (const ContentValue* children = desc.find("children")) {
        if (!children->isArray()) {
            error(file, path + "/children", std::string("expected an array, found ") + children->kindName());
        } else if (objectDepth_ >= maxObjectDepth) {
            error(file, path + "/children", "objects nest more than " + std::to_string(maxObjectDepth) + " deep");
        } else {
            // This counter is a member so that it carries on through template expansions. Children
            // pass on the same template depth, because a child level is not a template level.
            ++objectDepth_;
            for (std::size_t i = 0; i < children->array().size(); ++i)
                build(children->array()[i], file, path + "/children/" + std::to_string(i), tree, object, depth);
            --objectDepth_;
        }
    }
    // Overrides come last because they look up their targets at once: the template's objects and
    // the children and components added above must already exist.
    if (const ContentValue* overrides = desc.find("overrides")) queueOverrides(*overrides, *object, file, path + "/overrides");
    return object;
}

bool ObjectBuilder::applyTransform(const ContentValue& desc, SceneObject& object, const std::string& file,
                                   const std::string& path) {
    bool ok = true;
    // Decodes one optional key and applies it only on success; an absent key leaves the transform
    // untouched. The file and path must be set before decoding, since expected() and fail() build
    // their reports from them. The type of the value picks the codec.
    auto read = [&](const char* key, auto apply, auto& value) {
        if (const ContentValue* v = desc.find(key)) {
            currentFile_ = file;
            pathStack_ = {path + "/" + key};
            if (FieldCodec<std::remove_reference_t<decltype(value)>>::decode(*v, value, *this))
                apply(value);
            else
                ok = false;
            pathStack_.clear();
        }
    };
    Vec3 position{}, scaleValue{1, 1, 1};
    Quat rotation = Quat::identity;
    read("position", [&](const Vec3& p) { object.transform().setLocalPosition(p); }, position);
    read("rotation", [&](const Quat& r) { object.transform().setLocalRotation(r); }, rotation);
    read("scale", [&](const Vec3& s) { object.transform().setLocalScale(s); }, scaleValue);
    return ok;
}

bool ObjectBuilder::buildComponents(const ContentValue& list, SceneObject& object, const std::string& file,
                                    const std::string& path) {
    if (!list.isArray()) {
        error(file, path, std::string("expected an array of components, found ") + list.kindName());
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < list.array().size(); ++i) {
        const ContentValue& c = list.array()[i];
        const std::string at = path + "/" + std::to_string(i);
        const ContentValue* typeName = c.find("type");
        if (!typeName || !typeName->isString()) {
            error(file, at, "expected a component with a \"type\" name");
            ok = false;
            continue;
        }
        const ComponentType* type = types().find(typeName->string());
        if (!type) {
            error(file, at + "/type", "unknown component type \"" + typeName->string() + "\"");
            ok = false;
            continue;
        }
        Component& component = object.addComponent(type->create(), type);
        if (const ContentValue* enabled = c.find("enabled")) {
            if (enabled->isBool())
                component.setEnabled(enabled->boolean());
            else
                error(file, at + "/enabled", std::string("expected true or false, found ") + enabled->kindName());
        }
        // Fields wait for applyFields(), because a reference may name an object that is not built
        // yet. The entry keeps the address of the description, not a copy.
        assignments_.push_back({&component, &c, file, at});
    }
    return ok;
}

void ObjectBuilder::queueOverrides(const ContentValue& overrides, SceneObject& object, const std::string& file,
                                   const std::string& path) {
    // {"Child/Path#Type": {fields}} or {"#Type": {fields}} for the object itself.
    if (!overrides.isObject()) {
        error(file, path, std::string("expected an object of overrides, found ") + overrides.kindName());
        return;
    }
    for (const auto& [key, fields] : overrides.object()) {
        const std::string at = path + "/" + key;
        // The first '#' splits the key: "Arm/Hand#Light" gives the object path "Arm/Hand" and the
        // type "Light", while "#Light" gives an empty path and means the object itself.
        const auto hash = key.find('#');
        if (hash == std::string::npos || !fields.isObject()) {
            error(file, at, "expected \"path#Type\": {fields}");
            continue;
        }
        const std::string objectPath = key.substr(0, hash);
        SceneObject* target = objectPath.empty() ? &object : object.findChild(objectPath);
        Component* component = target ? target->getComponent(key.substr(hash + 1)) : nullptr;
        if (!component) {
            error(file, at, "no component \"" + key.substr(hash + 1) + "\" at \"" + objectPath + "\" to override");
            continue;
        }
        // Queued behind the template's own fields, so the override is assigned later and wins. An
        // outer template's overrides likewise follow those of the templates inside it.
        assignments_.push_back({component, &fields, file, at});
    }
}

bool ObjectBuilder::applyFields() {
    const std::size_t before = errors_.size();
    for (const Assignment& a : assignments_) {
        // References in this component's fields resolve relative to its object, which is also what
        // "." means.
        current_ = &a.component->object();
        currentFile_ = a.file;
        const ComponentType* type = a.component->type();
        for (const auto& [key, value] : a.fields->object()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = type ? type->field(key) : nullptr;
            if (!field) {
                error(a.file, a.path + "/" + key,
                      "unknown field \"" + key + "\" of " + (type ? type->name : std::string("component")));
                continue;
            }
            // The first segment is the whole path to the field; segments pushed during decoding
            // extend it.
            pathStack_ = {a.path + "/" + key};
            field->assign(*a.component, value, *this);
            pathStack_.clear();
        }
    }
    // Overrides set fields after the template's own values, so a component is checked once all are in.
    std::set<const Component*> checked;
    for (const Assignment& a : assignments_) {
        // A component with overrides appears several times in the queue. Its first entry is its
        // own description, so the check runs once and reports there, not at an override.
        if (!checked.insert(a.component).second) continue;
        if (std::string problem = runContentCheck(*a.component); !problem.empty()) error(a.file, a.path, problem);
    }
    current_ = nullptr;
    return errors_.size() == before;
}

std::vector<SceneObject*> ObjectBuilder::commit(SceneObject* parent) {
    std::vector<SceneObject*> roots;
    // Errors from any step block the join, and the trees then stay with the builder.
    if (!ok()) return roots;
    std::vector<std::unique_ptr<SceneObject>> objects;
    for (Tree& tree : trees_) {
        // Each root goes before its descendants, which are in creation order, so a parent always
        // precedes its children.
        objects.push_back(std::move(tree.root));
        for (auto& d : tree.descendants) objects.push_back(std::move(d));
    }
    trees_.clear();
    roots = world_.adopt(std::move(objects), parent);
    // The entries refer to components that now belong to the world, and their fields are already
    // set.
    assignments_.clear();
    return roots;
}

std::vector<SceneObject*> ObjectBuilder::pendingRoots() const {
    std::vector<SceneObject*> out;
    for (const Tree& t : trees_) out.push_back(t.root.get());
    return out;
}

SceneObject* ObjectBuilder::resolveObject(std::string_view path) {
    if (path.empty()) return nullptr;
    if (path == ".") return current_;
    if (path.front() == '/') {
        const std::string_view rest = path.substr(1);
        const auto slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        // For "/Level/Door", the first loaded root named "Level" decides: its "Door" is returned,
        // or null if it has none, without trying the world. Only when no loaded root has that name
        // is the whole path looked up there.
        for (const Tree& t : trees_)
            if (t.root->name() == first)
                return slash == std::string_view::npos ? t.root.get() : t.root->findChild(rest.substr(slash + 1));
        return findInWorld(path);
    }
    if (current_) {
        if (SceneObject* hit = current_->findChild(path)) return hit;
    }
    // Explicitly relative paths stop at the current object and never fall back to a wider search.
    if (path.starts_with("./") || path.starts_with("../")) return nullptr;
    // A plain name: anywhere in what is being loaded, then anywhere in the world.
    if (path.find('/') == std::string_view::npos)
        for (const Tree& t : trees_)
            if (SceneObject* hit = findInTree(*t.root, path)) return hit;
    return findInWorld(path);
}

SceneObject* ObjectBuilder::findInWorld(std::string_view path) const {
    SceneObject* hit = world_.find(path);
    // The object's root decides whether it outlives the scene change, so a nested object counts as
    // kept when its root is.
    if (hit && replacingScene_ && !world_.isKeptAcrossLoads(*hit->root())) return nullptr;
    return hit;
}

bool ObjectBuilder::assetExists(std::string_view kind, std::string_view name) const {
    return library_.assetExists(kind, name);
}

std::string ObjectBuilder::currentPath() const {
    std::string out;
    // Index segments lose their brackets: "/objects/0/points" followed by "[2]" gives
    // "/objects/0/points/2". Other segments are joined as they are, and none may be empty because
    // front() is read.
    for (const auto& s : pathStack_) out += s.front() == '[' ? "/" + s.substr(1, s.size() - 2) : s;
    return out;
}

void ObjectBuilder::expected(std::string_view what, std::string_view found) {
    error(currentFile_, currentPath(), "expected " + std::string(what) + ", found " + std::string(found));
}

void ObjectBuilder::fail(std::string message) { error(currentFile_, currentPath(), std::move(message)); }

}  // namespace engine
