#pragma once
// What the `zedline bench` scenes share to time a frame by its parts.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world_system.h"

namespace bench {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start);
double meanOf(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last);
double meanOf(const std::vector<double>& values);
double medianOf(std::vector<double> values);
// "1.234 ms", as the bench summaries print a figure.
std::string formatMs(double milliseconds);

// Stands in for an engine system in the world's frame, passing every call on and adding the time
// it took to `seconds`. `beforeFixedStep`, when set, runs first in each fixed step, untimed.
class TimedSystem final : public engine::WorldSystem {
public:
    TimedSystem(engine::WorldSystem& inner, double& seconds, std::function<void()> beforeFixedStep = {})
        : inner_(inner), seconds_(seconds), beforeFixedStep_(std::move(beforeFixedStep)) {}

    void beginFrame(engine::World& world) override { timed([&] { inner_.beginFrame(world); }); }
    void fixedStep(engine::World& world) override {
        if (beforeFixedStep_) beforeFixedStep_();
        timed([&] { inner_.fixedStep(world); });
    }
    void layout(engine::World& world) override { timed([&] { inner_.layout(world); }); }
    void draw(engine::World& world) override { timed([&] { inner_.draw(world); }); }

private:
    template <class Call>
    void timed(Call call) {
        const auto start = SteadyClock::now();
        call();
        seconds_ += secondsSince(start);
    }

    engine::WorldSystem& inner_;
    double& seconds_;
    std::function<void()> beforeFixedStep_;
};

}  // namespace bench
