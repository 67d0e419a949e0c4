#pragma once
// One problem found in a content file: which file, where in it, and what was expected.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;
    std::string path;  // JSON pointer, e.g. "/objects/0/components/1/speed"
    std::string message;

    std::string text() const { return file + ": " + (path.empty() ? "" : path + ": ") + message; }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
