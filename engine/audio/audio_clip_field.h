#pragma once
// Clip fields in content: a sound's name, or null for none.
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_codec.h"

namespace engine {

// A clip of audioClips() by name, making the built-in sounds first if they are not there yet.
AudioClipRef findSound(std::string_view name);

template <>
struct FieldCodec<AudioClipRef> {
    static bool decode(const ContentValue& v, AudioClipRef& out, FieldContext& ctx) {
        if (v.isNull()) return out.reset(), true;
        if (!v.isString()) return ctx.expected("the name of a sound", v.kindName()), false;
        AudioClipRef clip = findSound(v.string());
        if (!clip) return ctx.fail("missing sound \"" + v.string() + "\""), false;
        out = std::move(clip);
        return true;
    }
};

}  // namespace engine
