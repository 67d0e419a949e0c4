#pragma once
// Pushes apart crowd agents that stand inside one another. The crowd's own collision step only
// sees each agent's six nearest neighbours and averages their pushes, so a crowd pressing on one
// goal sinks into itself; this pass settles every overlapping pair, a few times over. Plain data:
// the crowd copies its agents in and reads the moved ones back.
#include <span>
#include <vector>

namespace engine {

struct NavDisc {
    float x = 0.0f;
    float y = 0.0f;  // feet
    float z = 0.0f;
    float radius = 0.0f;
    float height = 0.0f;
    bool movable = true;  // agents held still (obstacles, agents on a link) push but are not pushed
};

class NavSpacer {
public:
    // Moves the movable discs so that fewer overlap, pair by pair, in `passes` sweeps [Limit: >= 1].
    // Discs overlap when their circles do and their heights share some span. Deterministic.
    void spread(std::span<NavDisc> discs, int passes);

private:
    struct Pair {
        int a;
        int b;
    };
    void findPairs(std::span<const NavDisc> discs);

    std::vector<int> cellStart_;  // per cell, where its discs begin in cellDiscs_
    std::vector<int> cellFill_;
    std::vector<int> cellDiscs_;
    std::vector<int> discCell_;
    std::vector<Pair> pairs_;
};

}  // namespace engine
