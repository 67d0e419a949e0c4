#include "game/missions/typewriter.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/missions/intro_calls.h"
#include "game/missions/level_zombie_info.h"
#include "game/state/mission_table.h"
#include "game/state/player_pref.h"

namespace game {

void Typewriter::describe(engine::TypeBuilder<Typewriter>& t) {
    t.field("textToWrite", &Typewriter::textToWrite)
        .field("letterDelay", &Typewriter::letterDelay)
        .field("MissionDetailsTextField", &Typewriter::MissionDetailsTextField)
        .field("doSkip", &Typewriter::doSkip)
        .field("ads", &Typewriter::ads)
        .field("doStart", &Typewriter::doStart)
        .field("nextTypewriter", &Typewriter::nextTypewriter)
        .field("info", &Typewriter::info)
        .field("IsName", &Typewriter::IsName)
        .field("IsDate", &Typewriter::IsDate)
        .field("IsLocation", &Typewriter::IsLocation)
        .field("IsInitialize", &Typewriter::IsInitialize)
        .field("detailsTypingIndex", &Typewriter::detailsTypingIndex)
        .field("skipFlayCameraButton", &Typewriter::skipFlayCameraButton)
        .operation(intro_calls::StartTyping, &Typewriter::StartTyping)
        .operation(intro_calls::delayf, &Typewriter::delayf);
}

void Typewriter::onCreate() {
    if (doStart) StartTyping();
}

// A mission number outside the campaign types an empty field rather than reading past the table.
std::string Typewriter::chosenText() const {
    const missions::MissionEntry* mission = missions::findMission(PlayerPref::MissionNo);
    const auto field = [mission](std::string_view missions::MissionEntry::*member) {
        return mission ? std::string(mission->*member) : std::string();
    };
    if (IsName) return "Mission: " + field(&missions::MissionEntry::name);
    if (IsDate) return "Date: " + field(&missions::MissionEntry::date);
    if (IsLocation) return "Location: " + field(&missions::MissionEntry::location);
    if (IsInitialize) return "Initializing Mission Sequence...";
    return textToWrite;
}

void Typewriter::StartTyping() {
    if (ads) ads->play();
    textToWrite = chosenText();
    if (MissionDetailsTextField) MissionDetailsTextField->clearText();
    startSequence(typeLetters(textToWrite), "typeLetters");
}

engine::Sequence Typewriter::typeLetters(std::string text) {
    // An empty line counts as typed, so it cannot hold the intro up.
    if (text.empty()) lineTyped();
    std::size_t appended = 0;
    for (const char letter : text) {
        if (doSkip) {
            skipRest();
            co_return;
        }
        if (MissionDetailsTextField) MissionDetailsTextField->text.push_back(letter);
        if (++appended == text.size()) lineTyped();
        co_await engine::wait::GameSeconds{letterDelay};
    }
    ++detailsTypingIndex;
}

void Typewriter::lineTyped() {
    if (ads) ads->stop();
    if (nextTypewriter)
        nextTypewriter->StartTyping();
    else
        invoke(intro_calls::delayf.operation, kPanelHoldSeconds);
}

// A stopped line passes the stop down the chain, and the last ends the panel at once, so the
// flight still comes and the mission can be played.
void Typewriter::skipRest() {
    if (ads) ads->stop();
    if (nextTypewriter) {
        nextTypewriter->doSkip = true;
        nextTypewriter->StartTyping();
    } else {
        delayf();
    }
}

void Typewriter::delayf() {
    if (engine::SceneObject* manager = world().find("GP_Manager")) {
        LevelZombieInfo* level = manager->getComponent<LevelZombieInfo>();
        // After a skip the flight is gone, and so is the need for its skip button.
        const bool flightAhead = level && level->FlyCamera;
        if (skipFlayCameraButton && flightAhead) skipFlayCameraButton->setActive(true);
        if (level && level->FlyCamera) level->FlyCamera->setActive(true);
        if (level && level->Otherobject) level->Otherobject->setActive(true);
    }
    if (info) world().destroy(*info);
}

}  // namespace game
