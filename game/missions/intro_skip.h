#pragma once
// Skips a mission's intro as the skip button does, and puts its information panel away: for a
// run that starts at play (`zedline run --skip-intro`, tests, benchmarks).
namespace engine {
class World;
}

namespace game {

void skipIntro(engine::World& world);

}  // namespace game
