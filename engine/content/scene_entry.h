#pragma once
// One scene of a build list: the name it is loaded by and its file. The game hands the list in.
#include <string>

namespace engine {

struct SceneEntry {
    std::string name;
    std::string file;  // under the content root
};

}  // namespace engine
