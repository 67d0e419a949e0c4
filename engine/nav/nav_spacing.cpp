#include "engine/nav/nav_spacing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Pairs within their radii plus this are kept for every sweep, as sweeps move discs a little.
constexpr float pairSlack = 0.1f;
// Coincident centres part along a direction of their own, so no two pairs share a push.
constexpr float goldenAngle = 2.39996323f;
// Keeps the grid no larger than a few cells per disc, however far apart the discs stand.
constexpr int cellsPerDisc = 4;

bool finite(const NavDisc& d) { return std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z); }

bool heightsMeet(const NavDisc& a, const NavDisc& b) { return a.y <= b.y + b.height && b.y <= a.y + a.height; }

}  // namespace

void NavSpacer::findPairs(std::span<const NavDisc> discs) {
    pairs_.clear();
    // A broken position takes no part: it would spread the grid over everything.
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f, widest = 0.0f;
    bool any = false;
    for (const NavDisc& d : discs) {
        if (!finite(d)) continue;
        minX = any ? std::min(minX, d.x) : d.x;
        maxX = any ? std::max(maxX, d.x) : d.x;
        minZ = any ? std::min(minZ, d.z) : d.z;
        maxZ = any ? std::max(maxZ, d.z) : d.z;
        widest = std::max(widest, d.radius);
        any = true;
    }
    if (!any) return;
    float cell = std::max(2.0f * widest + pairSlack, 0.01f);
    // Capped before the cast, so discs kilometres apart give a coarse grid, not an overflow.
    const auto cellsAcross = [&](float extent) { return static_cast<long long>(std::min(extent / cell, 1e9f)) + 1; };
    const long long most = static_cast<long long>(discs.size()) * cellsPerDisc + 64;
    while (cellsAcross(maxX - minX) * cellsAcross(maxZ - minZ) > most) cell *= 2.0f;
    const auto columns = static_cast<int>(cellsAcross(maxX - minX));
    const auto rows = static_cast<int>(cellsAcross(maxZ - minZ));

    // Counting sort of the discs by cell.
    const auto n = static_cast<int>(discs.size());
    discCell_.resize(discs.size());
    cellStart_.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
    for (int i = 0; i < n; ++i) {
        discCell_[i] = -1;
        if (!finite(discs[i])) continue;
        const int cx = std::min(static_cast<int>((discs[i].x - minX) / cell), columns - 1);
        const int cz = std::min(static_cast<int>((discs[i].z - minZ) / cell), rows - 1);
        discCell_[i] = cz * columns + cx;
        ++cellStart_[discCell_[i] + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellDiscs_.resize(discs.size());
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < n; ++i)
        if (discCell_[i] >= 0) cellDiscs_[cellFill_[discCell_[i]]++] = i;

    for (int i = 0; i < n; ++i) {
        if (discCell_[i] < 0) continue;
        const NavDisc& a = discs[i];
        const int cx = discCell_[i] % columns;
        const int cz = discCell_[i] / columns;
        for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, rows - 1); ++z)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns - 1); ++x) {
                const int c = z * columns + x;
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                    const int j = cellDiscs_[k];
                    if (j <= i) continue;
                    const NavDisc& b = discs[j];
                    if (!a.movable && !b.movable) continue;
                    const float reach = a.radius + b.radius + pairSlack;
                    const float dx = b.x - a.x, dz = b.z - a.z;
                    if (dx * dx + dz * dz < reach * reach && heightsMeet(a, b)) pairs_.push_back({i, j});
                }
            }
    }
}

void NavSpacer::spread(std::span<NavDisc> discs, int passes) {
    if (discs.size() < 2) return;
    findPairs(discs);
    for (int pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (const Pair& p : pairs_) {
            NavDisc& a = discs[p.a];
            NavDisc& b = discs[p.b];
            const float touching = a.radius + b.radius;
            float dx = b.x - a.x, dz = b.z - a.z;
            const float distanceSq = dx * dx + dz * dz;
            if (distanceSq >= touching * touching) continue;
            float distance = std::sqrt(distanceSq);
            if (distance < 1e-4f) {
                const float angle = goldenAngle * static_cast<float>(p.a * 31 + p.b);
                dx = std::cos(angle);
                dz = std::sin(angle);
                distance = 1.0f;
            }
            const float depth = touching - std::sqrt(distanceSq);  // the true gap, even when parted by angle
            const float shareA = a.movable ? (b.movable ? 0.5f : 1.0f) : 0.0f;
            const float shareB = 1.0f - shareA;
            const float ux = dx / distance, uz = dz / distance;
            a.x -= ux * depth * shareA;
            a.z -= uz * depth * shareA;
            b.x += ux * depth * shareB;
            b.z += uz * depth * shareB;
            moved = true;
        }
        if (!moved) break;
    }
}

}  // namespace engine
