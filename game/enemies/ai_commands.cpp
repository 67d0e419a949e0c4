// The player's use command on a friendly character: follow or stay, and a joke for a player who
// will not stop pressing.
#include "engine/audio/audio_clip.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/enemies/ai.h"

namespace game {

namespace {
constexpr double kCommandInterval = 0.5;  // one toggle per half second, one joke press per half second
}

bool AI::jokeIsPlaying(double now) const { return jokeFx && jokePlaying + jokeFx->length() >= now; }

void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const double now = world().clock().time();
    engine::Random& random = world().random();

    if (commandedTime + kCommandInterval < now) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerTransform && playerObj)
            startTurn(playerTransform->position(), 10, 2, false);
        // A reply picks one of the pair; a pair with one clip says that one.
        const auto reply = [&](const engine::AudioClipRef& first, const engine::AudioClipRef& second) {
            if ((!first && !second) || jokeIsPlaying(now)) return;
            const bool pickFirst = random.value() > 0.5f;
            playVocal(pickFirst ? (first ? first : second) : (second ? second : first), vocalVol);
        };
        if (followPlayer) {
            reply(stayFx1, stayFx2);
            startPosition = myTransform->position();
            followPlayer = false;
        } else {
            reply(followFx1, followFx2);
            followPlayer = true;
        }
    }

    if (jokeFx) {
        if (jokeCount == 0) talkedTime = now;
        if (talkedTime + kCommandInterval > now) {
            talkedTime = now;
            ++jokeCount;
            if (jokeCount > jokeActivate) {
                const bool second = jokeFx2 && random.value() <= 0.5f;
                playVocal(second ? jokeFx2 : jokeFx, vocalVol);
                jokePlaying = now;
                jokeCount = 0;
            }
        } else {
            jokeCount = 0;
        }
    }
}

}  // namespace game
