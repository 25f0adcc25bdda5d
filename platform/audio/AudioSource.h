#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"

#include <span>
#include <vector>

namespace platform {

/// Plays audio clips from its entity's place; every playback it starts is recorded to be read back.
class AudioSource : public Component {
public:
    /// One playback the source started.
    struct Playback {
        Ref<AudioClip> clip;
        /// Game time at which it started.
        double gameTime = 0.0;
        /// True for a one-shot, false for the play-at-start of `clip`.
        bool oneShot = false;
    };

    /// Plays `clip` once from its start, alongside whatever the source already plays (nothing is cut off).
    void PlayOneShot(AudioClip& clip);
    /// Every playback the source started, oldest first.
    [[nodiscard]] std::span<const Playback> Playbacks() const { return _playbacks; }

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("clip", &AudioSource::clip)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("spatialBlend", &AudioSource::spatialBlend);
    }

    /// The clip the source plays at start when `playOnAwake` is set.
    Ref<AudioClip> clip;
    /// Plays `clip` each time the source is enabled.
    bool playOnAwake = true;
    /// How far the sound is placed in the world: 0 heard alike everywhere, 1 fully spatial.
    float spatialBlend = 0.0f;

protected:
    void OnEnabled() override;

private:
    void Record(AudioClip& played, bool oneShot);

    std::vector<Playback> _playbacks;
};

} // namespace platform
