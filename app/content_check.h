#pragma once
// Validates every scene and template under a content folder.
#include <filesystem>

#include "engine/content/content_error.h"

struct ContentCheckResult {
    int filesChecked = 0;
    engine::ContentErrors errors;
};

ContentCheckResult checkContent(const std::filesystem::path& contentRoot);
