#pragma once
// Drawing a headless run offscreen and writing one frame as a PNG.
#include <filesystem>
#include <functional>
#include <string>

class Runtime;

struct ScreenshotRequest {
    std::filesystem::path file;
    double atSeconds = 1.0;
    std::function<void()> afterFrame;  // called after each frame stepped, as a player's hands would act
    bool skipIntro = false;  // a mission starts at play, as its skip button leaves it
};

// Loads the scene, steps it to the requested time and writes that frame. False with the reason.
bool takeScreenshot(Runtime& runtime, int sceneIndex, const ScreenshotRequest& request, std::string& error);
