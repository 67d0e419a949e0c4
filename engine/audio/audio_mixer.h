#pragma once
// Mixer groups that sources route to by name, each with a volume in decibels exposed as a
// parameter of the same name ("SFX"). Sources with no group, or an unknown one, play at full volume.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
public:
    AudioMixer();

    // Adds a group at 0 dB; adding an existing one keeps its volume.
    void addGroup(std::string name);
    bool hasGroup(std::string_view name) const { return groups_.find(name) != groups_.end(); }
    std::vector<std::string> groups() const;

    // The exposed parameter; false (and no change) for a name no group has. NaN counts as silence.
    bool setFloat(std::string_view parameter, float decibels);
    std::optional<float> getFloat(std::string_view parameter) const;

    // Linear gain of a group's volume; 1 for the empty name or an unknown group.
    float groupGain(std::string_view group) const;

private:
    std::map<std::string, float, std::less<>> groups_;  // name -> decibels
};

}  // namespace engine
