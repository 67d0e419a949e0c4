/*
 * Turns parsed JSON into clips and state machines, gathering problems with their paths instead of
 * stopping at the first. loadAnimationContent reads the clips, then the state machines, whose
 * states may name clips from the same file or from the library. A Reader goes down through the
 * read functions and appends to a shared error list; comparing the list's length before and after
 * tells whether anything below failed. The library is changed only after the whole file has
 * passed, so a file with an error adds nothing.
 */
#include "engine/anim/animation_json.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "engine/anim/animation_library.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Supplies the "found" part of a message: a string is shown in full, so a misspelt name can be
// seen, and other values by their kind.
std::string describe(const ContentValue& v) {
    if (v.isString()) return quoted(v.string());
    return v.kindName();
}

template <NamedEnum E>
std::string choices() {
    std::string out = "one of";
    for (const auto& [name, value] : EnumNames<E>::values) out += " " + quoted(name);
    return out;
}

// Reads values and records what is wrong with them, with the JSON path.
class Reader {
public:
    // Copies the file name but refers to the caller's error list, which must outlive the Reader.
    // Several Readers may append to the same list.
    Reader(std::string_view file, AnimationErrors& errors) : file_(file), errors_(errors) {}

    void fail(const std::string& path, std::string message) { errors_.push_back({file_, path, std::move(message)}); }
    void expected(const std::string& path, std::string_view what, const ContentValue& found) {
        fail(path, "expected " + std::string(what) + ", found " + describe(found));
    }

    // An object whose keys are all among `allowed`.
    bool object(const ContentValue& v, const std::string& path, std::initializer_list<std::string_view> allowed) {
        // The comma operator records the problem and then returns false, a form used throughout
        // these readers.
        if (!v.isObject()) return expected(path, "an object", v), false;
        // The loop carries on after an unknown key, so one pass reports all of them.
        bool ok = true;
        for (const auto& [key, value] : v.object()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                fail(path + "/" + key, "unknown key " + quoted(key));
                ok = false;
            }
        }
        return ok;
    }

    const ContentValue* required(const ContentValue& obj, std::string_view key, const std::string& path) {
        const ContentValue* v = obj.find(key);
        // Reported at the enclosing object's path, since the missing member has no place of its
        // own.
        if (!v) fail(path, "missing " + quoted(key));
        return v;
    }

    bool number(const ContentValue& v, const std::string& path, float& out) {
        if (!v.isNumber()) return expected(path, "a number", v), false;
        // Written only on success, so after an error out still holds the caller's default.
        out = static_cast<float>(v.number());
        return true;
    }
    bool optionalNumber(const ContentValue& obj, std::string_view key, const std::string& path, float& out) {
        const ContentValue* v = obj.find(key);
        // An absent key counts as success and leaves out at its default; a key of the wrong kind
        // does not.
        return !v || number(*v, path + "/" + std::string(key), out);
    }
    bool text(const ContentValue& v, const std::string& path, std::string& out, bool allowEmpty = false) {
        if (!v.isString()) return expected(path, "a string", v), false;
        // Empty text is an error unless the caller allows it, as readCurve does for a path, where
        // "" means the animated object itself.
        if (!allowEmpty && v.string().empty()) return fail(path, "must not be empty"), false;
        out = v.string();
        return true;
    }
    bool requiredText(const ContentValue& obj, std::string_view key, const std::string& path, std::string& out) {
        const ContentValue* v = required(obj, key, path);
        return v && text(*v, path + "/" + std::string(key), out);
    }
    bool boolean(const ContentValue& obj, std::string_view key, const std::string& path, bool& out) {
        const ContentValue* v = obj.find(key);
        if (!v) return true;
        if (!v->isBool()) return expected(path + "/" + std::string(key), "true or false", *v), false;
        out = v->boolean();
        return true;
    }
    template <NamedEnum E>
    bool enumeration(const ContentValue& v, const std::string& path, E& out) {
        if (v.isString())
            if (auto e = enumFromName<E>(v.string())) return out = *e, true;
        // Reached both for a value that is not a string and for a name the enum does not know, so
        // both get the list of choices.
        expected(path, choices<E>(), v);
        return false;
    }
    // Null can mean an optional array is absent, or that an error was recorded. Callers that treat
    // null as nothing to read rely on the error count being compared further up.
    const ContentValue* array(const ContentValue& obj, std::string_view key, const std::string& path, bool isRequired) {
        const ContentValue* v = isRequired ? required(obj, key, path) : obj.find(key);
        if (!v) return nullptr;
        if (!v->isArray()) {
            expected(path + "/" + std::string(key), "an array", *v);
            return nullptr;
        }
        return v;
    }

    // Counts the whole list, including errors from before this Reader was made, so compare two
    // readings and do not test for zero.
    std::size_t errorCount() const { return errors_.size(); }

private:
    std::string file_;
    AnimationErrors& errors_;
};

// Reads either form of a key. explicitTangents tells readCurve whether to keep the slopes read
// here or to use computed ones.
bool readKey(Reader& in, const ContentValue& v, const std::string& path, Keyframe& key, bool& explicitTangents) {
    explicitTangents = false;
    if (v.isArray()) {
        const auto& a = v.array();
        if (a.size() != 2 && a.size() != 4) return in.expected(path, "[time, value] or [time, value, inTangent, outTangent]", v), false;
        // Starts at zero, so the two-number form leaves both tangents at 0 until setTangents fills
        // them in.
        float f[4] = {};
        bool ok = true;
        // The call stands before "&& ok" so that it runs even after a failure, and each bad
        // element gets its own message.
        for (std::size_t i = 0; i < a.size(); ++i) ok = in.number(a[i], path + "/" + std::to_string(i), f[i]) && ok;
        if (!ok) return false;
        key = {f[0], f[1], f[2], f[3]};
        explicitTangents = a.size() == 4;
        return true;
    }
    if (!v.isObject()) return in.expected(path, "a key: [time, value] or an object", v), false;
    if (!in.object(v, path, {"time", "value", "inTangent", "outTangent"})) return false;
    const ContentValue* time = in.required(v, "time", path);
    const ContentValue* value = in.required(v, "value", path);
    bool ok = time && value;
    // Here ok comes first on purpose: time and value may be null, and the test keeps them from
    // being dereferenced.
    ok = ok && in.number(*time, path + "/time", key.time);
    ok = ok && in.number(*value, path + "/value", key.value);
    const bool hasIn = v.find("inTangent") != nullptr;
    const bool hasOut = v.find("outTangent") != nullptr;
    // One flag covers both slopes, so a key with just one of them could be neither kept nor
    // recomputed as a whole.
    if (hasIn != hasOut) return in.fail(path, "give both \"inTangent\" and \"outTangent\", or neither"), false;
    ok = ok && in.optionalNumber(v, "inTangent", path, key.inTangent);
    ok = ok && in.optionalNumber(v, "outTangent", path, key.outTangent);
    explicitTangents = hasIn;
    return ok;
}

// The message for a bad "tangents" value in readCurve spells these names out, so change both
// together.
constexpr std::pair<std::string_view, TangentMode> kTangentModes[] = {
    {"smooth", TangentMode::Smooth},
    {"linear", TangentMode::Linear},
    {"constant", TangentMode::Constant},
    {"flat", TangentMode::Flat},
};

// Fills binding as it goes, so it may be half written when this returns false; readClip then drops
// it.
bool readCurve(Reader& in, const ContentValue& v, const std::string& path, ClipBinding& binding) {
    if (!in.object(v, path, {"path", "property", "tangents", "keys"})) return false;
    bool ok = true;
    if (const ContentValue* p = v.find("path")) ok = in.text(*p, path + "/path", binding.path, true) && ok;

    std::string property;
    if (in.requiredText(v, "property", path, property) && !parsePropertyName(property, binding)) {
        in.fail(path + "/property",
                "unknown property " + quoted(property) +
                    ": expected localPosition, localEulerAngles or localScale with .x, .y or .z, or TypeName.fieldName");
        ok = false;
    } else if (property.empty()) {
        // requiredText has reported the missing, empty or wrongly typed name and left property
        // empty, so nothing more is said here.
        ok = false;
    } else if (binding.property == AnimatedProperty::Field) {
        // Fields are checked against the registered types, so a typo fails here and not in play.
        const ComponentType* type = types().find(binding.typeName);
        // The lookup needs the component types to be registered before clips are loaded; otherwise
        // curves on their fields are refused.
        const FieldInfo* field = type ? type->field(binding.fieldName) : nullptr;
        if (!type) {
            in.fail(path + "/property", "unknown property " + quoted(property) + ": no component type " +
                                            quoted(binding.typeName) +
                                            " (the transform's are localPosition, localEulerAngles and localScale)");
            ok = false;
        } else if (!field || !field->writeFloat) {
            // A field that exists but has no writeFloat is refused as well, because a curve
            // produces floats.
            in.fail(path + "/property", "unknown property " + quoted(property) + ": " + quoted(binding.typeName) +
                                            " has no number field " + quoted(binding.fieldName));
            ok = false;
        }
    }

    TangentMode mode = TangentMode::Smooth;
    if (const ContentValue* t = v.find("tangents")) {
        // A value that is not a string matches no entry, so it gets the same message as an unknown
        // name.
        const auto found = std::find_if(std::begin(kTangentModes), std::end(kTangentModes),
                                        [&](const auto& m) { return t->isString() && m.first == t->string(); });
        if (found == std::end(kTangentModes)) {
            in.expected(path + "/tangents", "one of \"smooth\" \"linear\" \"constant\" \"flat\"", *t);
            ok = false;
        } else {
            mode = found->second;
        }
    }

    const ContentValue* keys = in.array(v, "keys", path, true);
    if (!keys) return false;
    if (keys->array().empty()) return in.fail(path + "/keys", "a curve needs at least one key"), false;
    std::vector<Keyframe> frames;
    std::vector<std::size_t> explicitOnes;
    for (std::size_t i = 0; i < keys->array().size(); ++i) {
        const std::string keyPath = path + "/keys/" + std::to_string(i);
        Keyframe key;
        bool explicitTangents = false;
        if (!readKey(in, keys->array()[i], keyPath, key, explicitTangents)) {
            // Carries on with the next key, so a single load lists the problems of all the keys.
            ok = false;
            continue;
        }
        if (key.time < 0.0f) {
            in.fail(keyPath, "key time " + std::to_string(key.time) + " is negative");
            ok = false;
        } else if (!frames.empty() && key.time <= frames.back().time) {
            in.fail(keyPath, "key times must increase: " + std::to_string(key.time) + " comes after " +
                                 std::to_string(frames.back().time));
            ok = false;
        }
        // Taken before the push, when the size is the index this key is about to get.
        if (explicitTangents) explicitOnes.push_back(frames.size());
        frames.push_back(key);
    }
    if (!ok) return false;
    // Copied because frames is moved away on the next line and setTangents then overwrites all the
    // slopes.
    std::vector<Keyframe> given = frames;
    binding.curve = AnimationCurve(std::move(frames));
    binding.curve.setTangents(mode);
    if (!explicitOnes.empty()) {
        std::vector<Keyframe> merged = binding.curve.keys();
        // Puts back the keys written with their own slopes. If only the second of three keys gave
        // them, entry 1 is restored, and its neighbours keep the slopes computed from the mode.
        for (const std::size_t i : explicitOnes) merged[i] = given[i];
        binding.curve = AnimationCurve(std::move(merged));
    }
    return true;
}

// The kind of the JSON value decides the type the operation receives: 3 arrives as an int, 2.5 as
// a float, and null as an empty Value.
bool readEventArgument(Reader& in, const ContentValue& v, const std::string& path, Value& out) {
    if (v.isNull()) return out = std::monostate{}, true;
    if (v.isBool()) return out = v.boolean(), true;
    if (v.isInt32()) return out = static_cast<int>(v.number()), true;
    // Whole numbers get this far only if they do not fit an int. They are refused, not rounded to
    // a float: 3000000000 ends in the error below.
    if (v.isNumber() && !v.isInteger()) return out = static_cast<float>(v.number()), true;
    if (v.isString()) return out = v.string(), true;
    in.expected(path, "a number within a whole number's range, a string, true or false", v);
    return false;
}

bool readEvent(Reader& in, const ContentValue& v, const std::string& path, AnimationEvent& event) {
    if (!in.object(v, path, {"time", "operation", "argument"})) return false;
    bool ok = true;
    const ContentValue* time = in.required(v, "time", path);
    // The pointer test comes first for a missing time, and "&& ok" last so that the read is not
    // skipped.
    ok = time && in.number(*time, path + "/time", event.time) && ok;
    ok = in.requiredText(v, "operation", path, event.operation) && ok;
    if (const ContentValue* a = v.find("argument")) ok = readEventArgument(in, *a, path + "/argument", event.argument) && ok;
    return ok;
}

std::optional<AnimationClip> readClip(Reader& in, const ContentValue& v, const std::string& path) {
    // Results of single reads are mostly ignored below, because any failure adds to the list and
    // the comparison at the end catches it.
    const std::size_t before = in.errorCount();
    if (!in.object(v, path, {"name", "length", "wrapMode", "curves", "events"})) return std::nullopt;
    AnimationClip clip;
    in.requiredText(v, "name", path, clip.name);
    if (const ContentValue* w = v.find("wrapMode")) in.enumeration(*w, path + "/wrapMode", clip.wrapMode);

    if (const ContentValue* curves = in.array(v, "curves", path, false)) {
        for (std::size_t i = 0; i < curves->array().size(); ++i) {
            ClipBinding binding;
            if (readCurve(in, curves->array()[i], path + "/curves/" + std::to_string(i), binding))
                clip.bindings.push_back(std::move(binding));
        }
    }
    if (const ContentValue* events = in.array(v, "events", path, false)) {
        for (std::size_t i = 0; i < events->array().size(); ++i) {
            AnimationEvent event;
            if (readEvent(in, events->array()[i], path + "/events/" + std::to_string(i), event))
                clip.events.push_back(std::move(event));
        }
    }

    // The default length is the last key or event: keys up to 1.0 and an event at 1.5 give 1.5. If
    // "length" is present but not a number, this value stays for the event check.
    clip.length = clip.contentLength();
    if (const ContentValue* length = v.find("length")) {
        if (in.number(*length, path + "/length", clip.length) && clip.length < 0.0f)
            in.fail(path + "/length", "length must not be negative");
    }
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const float t = clip.events[i].time;
        // Both ends are allowed. A given length may be shorter than the content: events beyond it
        // are refused here, while curve keys beyond it are not checked.
        if (t < 0.0f || t > clip.length)
            in.fail(path + "/events/" + std::to_string(i) + "/time",
                    "event time " + std::to_string(t) + " lies outside the clip (0 to " + std::to_string(clip.length) + " s)");
    }
    clip.sortEvents();
    if (in.errorCount() != before) return std::nullopt;
    return clip;
}

bool readParameter(Reader& in, const ContentValue& v, const std::string& path, ParameterDefinition& p) {
    if (!in.object(v, path, {"name", "type", "default"})) return false;
    bool ok = in.requiredText(v, "name", path, p.name);
    const ContentValue* type = in.required(v, "type", path);
    ok = type && in.enumeration(*type, path + "/type", p.type) && ok;
    const ContentValue* d = v.find("default");
    // Without a valid type there is no telling what the default should be, so it is looked at only
    // when name and type were read.
    if (!ok || !d) return ok;
    const std::string dPath = path + "/default";
    switch (p.type) {
        case ParameterType::Float: return in.number(*d, dPath, p.defaultValue);
        case ParameterType::Int:
            if (!d->isInteger()) return in.expected(dPath, "a whole number", *d), false;
            // Parameters of all types keep their default as a float: 3 becomes 3.0, and true
            // becomes 1.0 below.
            p.defaultValue = static_cast<float>(d->number());
            return true;
        case ParameterType::Bool:
        case ParameterType::Trigger:
            if (!d->isBool()) return in.expected(dPath, "true or false", *d), false;
            p.defaultValue = d->boolean() ? 1.0f : 0.0f;
            return true;
    }
    return ok;
}

bool readTransition(Reader& in, const ContentValue& v, const std::string& path, StateTransition& t) {
    if (!in.object(v, path, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"})) return false;
    bool ok = in.requiredText(v, "from", path, t.from);
    // A "*" is stored as an empty from. An empty string in the file cannot be mistaken for it,
    // since requiredText has already refused that.
    if (t.from == "*") t.from.clear();
    ok = in.requiredText(v, "to", path, t.to) && ok;
    if (const ContentValue* e = v.find("exitTime")) {
        // Being present is what counts, so an exitTime of 0 differs from none at all.
        t.hasExitTime = true;
        ok = in.number(*e, path + "/exitTime", t.exitTime) && ok;
    }
    ok = in.optionalNumber(v, "duration", path, t.duration) && ok;
    ok = in.boolean(v, "canTransitionToSelf", path, t.canTransitionToSelf) && ok;
    if (const ContentValue* conditions = in.array(v, "conditions", path, false)) {
        for (std::size_t i = 0; i < conditions->array().size(); ++i) {
            const ContentValue& c = conditions->array()[i];
            const std::string cPath = path + "/conditions/" + std::to_string(i);
            if (!in.object(c, cPath, {"parameter", "mode", "threshold"})) {
                ok = false;
                continue;
            }
            TransitionCondition condition;
            bool cOk = in.requiredText(c, "parameter", cPath, condition.parameter);
            const ContentValue* mode = in.required(c, "mode", cPath);
            cOk = mode && in.enumeration(*mode, cPath + "/mode", condition.mode) && cOk;
            cOk = in.optionalNumber(c, "threshold", cPath, condition.threshold) && cOk;
            // A faulty condition is left out, but ok turns false as well, so the transition is not
            // accepted with fewer conditions than were written.
            if (cOk) t.conditions.push_back(condition);
            ok = cOk && ok;
        }
    }
    return ok;
}

std::shared_ptr<const AnimationClip> clipNamed(std::string_view name, const AnimationLibrary& library,
                                               const std::vector<std::shared_ptr<const AnimationClip>>& siblings) {
    // Clips from the same file come first, so they win over a library clip of the same name. That
    // also lets a file use clips not yet added to the library.
    for (const auto& c : siblings)
        if (c->name == name) return c;
    return library.findClip(name);
}

bool readLayer(Reader& in, const ContentValue& v, const std::string& path, const AnimationLibrary& library,
               const std::vector<std::shared_ptr<const AnimationClip>>& siblings, LayerDefinition& layer) {
    if (!in.object(v, path, {"name", "weight", "defaultState", "states", "transitions"})) return false;
    bool ok = in.requiredText(v, "name", path, layer.name);
    ok = in.optionalNumber(v, "weight", path, layer.weight) && ok;
    // Both bounds are allowed. If "weight" was not a number, this tests the layer's default value.
    if (layer.weight < 0.0f || layer.weight > 1.0f) {
        in.fail(path + "/weight", "weight must lie between 0 and 1");
        ok = false;
    }
    if (const ContentValue* d = v.find("defaultState")) ok = in.text(*d, path + "/defaultState", layer.defaultState) && ok;

    const ContentValue* states = in.array(v, "states", path, true);
    if (!states) return false;
    if (states->array().empty()) return in.fail(path + "/states", "a layer needs at least one state"), false;
    for (std::size_t i = 0; i < states->array().size(); ++i) {
        const ContentValue& s = states->array()[i];
        const std::string sPath = path + "/states/" + std::to_string(i);
        if (!in.object(s, sPath, {"name", "clip", "speed"})) {
            ok = false;
            continue;
        }
        StateDefinition state;
        bool sOk = in.requiredText(s, "name", sPath, state.name);
        sOk = in.optionalNumber(s, "speed", sPath, state.speed) && sOk;
        // The clip is optional: a state without one is accepted here with a null clip, whereas a
        // name that cannot be found is an error.
        if (const ContentValue* c = s.find("clip")) {
            if (in.text(*c, sPath + "/clip", state.clipName)) {
                state.clip = clipNamed(state.clipName, library, siblings);
                if (!state.clip) {
                    in.fail(sPath + "/clip", "no clip " + quoted(state.clipName) + " is loaded");
                    sOk = false;
                }
            } else {
                sOk = false;
            }
        }
        // A faulty state is left out and the layer as a whole fails, so no layer is kept with
        // states missing.
        if (sOk) layer.states.push_back(std::move(state));
        ok = sOk && ok;
    }
    if (const ContentValue* transitions = in.array(v, "transitions", path, false)) {
        for (std::size_t i = 0; i < transitions->array().size(); ++i) {
            StateTransition t;
            if (readTransition(in, transitions->array()[i], path + "/transitions/" + std::to_string(i), t))
                layer.transitions.push_back(std::move(t));
            else
                ok = false;
        }
    }
    return ok;
}

}  // namespace

std::optional<AnimationClip> parseClip(const ContentValue& value, std::string_view file, AnimationErrors& errors,
                                       std::string path) {
    // Starts its own Reader on the caller's error list, with path as the prefix, so errors point
    // to the clip's place in the surrounding file.
    Reader in(file, errors);
    return readClip(in, value, path);
}

std::optional<StateMachineDefinition> parseStateMachine(const ContentValue& value, std::string_view file,
                                                        const AnimationLibrary& library,
                                                        const std::vector<std::shared_ptr<const AnimationClip>>& siblingClips,
                                                        AnimationErrors& errors, std::string path) {
    // The library is only searched for clips here; adding the finished definition is up to the
    // caller.
    Reader in(file, errors);
    const std::size_t before = in.errorCount();
    if (!in.object(value, path, {"name", "parameters", "layers"})) return std::nullopt;
    StateMachineDefinition definition;
    in.requiredText(value, "name", path, definition.name);
    if (const ContentValue* parameters = in.array(value, "parameters", path, false)) {
        for (std::size_t i = 0; i < parameters->array().size(); ++i) {
            ParameterDefinition p;
            if (readParameter(in, parameters->array()[i], path + "/parameters/" + std::to_string(i), p))
                definition.parameters.push_back(std::move(p));
        }
    }
    if (const ContentValue* layers = in.array(value, "layers", path, true)) {
        for (std::size_t i = 0; i < layers->array().size(); ++i) {
            LayerDefinition layer;
            if (readLayer(in, layers->array()[i], path + "/layers/" + std::to_string(i), library, siblingClips, layer))
                definition.layers.push_back(std::move(layer));
        }
    }
    // Validation waits until reading went without errors, because a definition with parts dropped
    // could raise further problems that merely follow from the first.
    if (in.errorCount() != before) return std::nullopt;
    // These problems concern the definition as a whole, so they are reported at its own path. They
    // lengthen the list too, which is why the count is compared again.
    for (auto& problem : validateStateMachine(definition)) in.fail(path, std::move(problem));
    if (in.errorCount() != before) return std::nullopt;
    return definition;
}

bool loadAnimationContent(const ContentValue& file, std::string_view fileName, AnimationLibrary& library,
                          AnimationErrors& errors) {
    Reader in(fileName, errors);
    // Errors already in the list, say from another file, are counted here and so do not make this
    // one fail.
    const std::size_t before = in.errorCount();
    if (!in.object(file, "", {"clips", "stateMachines"})) return false;

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::set<std::string, std::less<>> clipNames;
    if (const ContentValue* list = in.array(file, "clips", "", false)) {
        for (std::size_t i = 0; i < list->array().size(); ++i) {
            const std::string path = "/clips/" + std::to_string(i);
            auto clip = parseClip(list->array()[i], fileName, errors, path);
            if (!clip) continue;
            // insert reports false for a name seen before. This finds repeats within the file
            // only; a clip of the same name in the library is not looked for.
            if (!clipNames.insert(clip->name).second) {
                in.fail(path + "/name", "clip " + quoted(clip->name) + " appears twice in this file");
                continue;
            }
            clips.push_back(std::make_shared<const AnimationClip>(std::move(*clip)));
        }
    }
    std::vector<std::shared_ptr<const StateMachineDefinition>> machines;
    std::set<std::string, std::less<>> machineNames;
    if (const ContentValue* list = in.array(file, "stateMachines", "", false)) {
        for (std::size_t i = 0; i < list->array().size(); ++i) {
            const std::string path = "/stateMachines/" + std::to_string(i);
            // Runs even if some clips failed. Those are missing from clips, so a state naming one
            // may add a "no clip" error that goes away once the clip is mended.
            auto machine = parseStateMachine(list->array()[i], fileName, library, clips, errors, path);
            if (!machine) continue;
            if (!machineNames.insert(machine->name).second) {
                in.fail(path + "/name", "state machine " + quoted(machine->name) + " appears twice in this file");
                continue;
            }
            machines.push_back(std::make_shared<const StateMachineDefinition>(std::move(*machine)));
        }
    }
    // The point after which nothing can be refused. Until here the results are held only in the
    // two local vectors.
    if (in.errorCount() != before) return false;
    // Moves the shared pointers into the library. The machines' states already hold their own
    // pointers to these clips, so no names need looking up again.
    for (auto& c : clips) library.addClip(std::move(c));
    for (auto& m : machines) library.addStateMachine(std::move(m));
    return true;
}

}  // namespace engine
