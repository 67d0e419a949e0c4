#pragma once
// A line of the intro's information panel, typed letter by letter; it hands on to the next line,
// and the last one ends the panel and brings the flight in.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace game {

class Typewriter : public engine::Component {
public:
    static constexpr float kPanelHoldSeconds = 1.0f;

    std::string textToWrite;
    float letterDelay = 0.02f;
    engine::Ref<engine::Text> MissionDetailsTextField;
    bool doSkip = false;
    engine::Ref<engine::AudioSource> ads;
    bool doStart = false;
    engine::Ref<Typewriter> nextTypewriter;
    engine::Ref<engine::SceneObject> info;
    bool IsName = false;
    bool IsDate = false;
    bool IsLocation = false;
    bool IsInitialize = false;
    int detailsTypingIndex = 0;
    engine::Ref<engine::SceneObject> skipFlayCameraButton;

    void onCreate() override;

    void StartTyping();
    void delayf();

    static void describe(engine::TypeBuilder<Typewriter>& type);

private:
    std::string chosenText() const;
    engine::Sequence typeLetters(std::string text);
    void lineTyped();
    void skipRest();
};

}  // namespace game
