#pragma once

#include <string>

namespace engine {

// A decoded or streamable sound. Backends subclass it to keep their own data;
// voices hold clips by shared pointer so a clip outlives every voice using it.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds) : _name(std::move(name)), _lengthSeconds(lengthSeconds) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Zero when the backend cannot tell.
    float LengthSeconds() const { return _lengthSeconds; }

private:
    std::string _name;
    float _lengthSeconds;
};

} // namespace engine
