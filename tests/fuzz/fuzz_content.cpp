// Content text in, the object builder run on a bare world: every error must be reported, never a
// crash, a hang or a wild read. The text is a scene ({"objects": [...]}) or an object description;
// templates it names come from tests/fuzz/content/templates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace {

// Content text gives a stance by name, matched through the EnumNames table further down, so a new
// enumerator needs a row there as well.
enum class Stance { Stand, Crouch, Prone };
// A tag type with no data. Its kind string is the same "mesh" under which library() adds Cube,
// which ties the mesh field to that one known name.
struct MeshKind {
    static constexpr const char* kind = "mesh";
};

// A holder struct, as the game's window groups are.
struct Holder {
    // A reference inside a plain struct, so that references are also decoded below the top level
    // of a component, including inside list elements through Everything::holders.
    engine::Ref<engine::SceneObject> window;
    // Narrower than int on purpose to the decoder: a JSON number such as 256 or -1 is a valid
    // integer but has no value in this field.
    std::uint8_t prize = 0;
    std::vector<std::string> hints;
    static void describe(engine::StructBuilder<Holder>& s) {
        s.field("window", &Holder::window).field("prize", &Holder::prize).field("hints", &Holder::hints);
    }
};

class Partner : public engine::Component {
public:
    // With a 16-bit short, 32767 fits and 32768 does not, which gives the signed range check a
    // case of its own.
    short id = 0;
    static void describe(engine::TypeBuilder<Partner>& t) { t.field("id", &Partner::id); }
};

// One field of every kind the core decodes.
class Everything : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    unsigned mask = 0;
    std::int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Stance stance = Stance::Stand;
    engine::Vec2 size{};
    engine::Vec3 offset{};
    engine::Quat turn = engine::Quat::identity;
    engine::Color tint{};
    std::vector<int> ammo;
    std::vector<engine::Vec3> path;
    std::vector<Holder> holders;
    Holder holder;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Partner> partner;
    engine::Asset<engine::TemplateAsset> spawn;
    engine::Asset<MeshKind> mesh;

    static void describe(engine::TypeBuilder<Everything>& t) {
        t.field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("mask", &Everything::mask)
            .field("big", &Everything::big)
            .field("speed", &Everything::speed)
            .field("precise", &Everything::precise)
            .field("label", &Everything::label)
            .field("stance", &Everything::stance)
            .field("size", &Everything::size)
            .field("offset", &Everything::offset)
            .field("turn", &Everything::turn)
            .field("tint", &Everything::tint)
            .field("ammo", &Everything::ammo)
            .field("path", &Everything::path)
            .field("holders", &Everything::holders)
            .field("holder", &Everything::holder)
            .field("target", &Everything::target)
            .field("partner", &Everything::partner)
            .field("spawn", &Everything::spawn)
            .field("mesh", &Everything::mesh);
    }
};

// Built on the first call and then kept for the whole run, so inputs share one library while each
// gets a fresh World. The folder comes from ZED_FUZZ_CONTENT, which the build must define.
engine::ContentLibrary& library() {
    static engine::ContentLibrary content = [] {
        engine::ContentLibrary made(ZED_FUZZ_CONTENT);
        made.addAsset("mesh", "Cube");
        return made;
    }();
    return content;
}

}  // namespace

// This stands outside the unnamed namespace because a specialization has to be declared in a
// namespace that encloses its template.
template <>
struct engine::EnumNames<Stance> {
    static constexpr std::pair<std::string_view, Stance> values[] = {
        {"Stand", Stance::Stand}, {"Crouch", Stance::Crouch}, {"Prone", Stance::Prone}};
};

// libFuzzer calls this once, before the first input. The types must be registered by then, since
// the text can only refer to components by these names.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::registerType<Partner>("Partner");
    engine::registerType<Everything>("Everything");
    engine::setLogOutput({.echoInfo = false, .echoWarnings = false});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes are not null-terminated, so the view carries the length and may hold NUL bytes.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ContentErrors errors;
    const auto parsed = engine::parseJson(text, "fuzz.json", errors);
    if (!parsed) return 0;
    engine::World world;
    engine::ObjectBuilder builder(world, library());
    // Only an array under "objects" selects the scene form. Something like {"objects": 5} falls
    // through to the other branch and is built as a single object description.
    if (const engine::ContentValue* objects = parsed->find("objects"); objects && objects->isArray()) {
        builder.setReplacingScene(true);
        // The last argument is the place in the document: the second object is "/objects/1", while
        // a lone description uses "" for the root.
        for (std::size_t i = 0; i < objects->array().size(); ++i)
            builder.add(objects->array()[i], "fuzz.json", "/objects/" + std::to_string(i));
    } else {
        builder.add(*parsed, "fuzz.json", "");
    }
    // Every object is added before any field is applied, and the commit happens only if applying
    // succeeded. The builder is declared after the world, so it is destroyed first.
    if (builder.applyFields()) builder.commit();
    return 0;
}
