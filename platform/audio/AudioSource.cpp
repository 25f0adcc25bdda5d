/*
 * Turns each clip start, one-shot or on enable, into a time-stamped entry in the playback list.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/EngineCore.h"

namespace platform {

void AudioSource::PlayOneShot(AudioClip& played) { Record(played, true); }

void AudioSource::OnEnabled()
{
    if (AudioClip* atStart = clip.Get(); atStart && playOnAwake) Record(*atStart, false);
}

void AudioSource::Record(AudioClip& played, bool oneShot)
{
    // With no engine running, the start time is recorded as 0.
    const EngineCore* engine = EngineCore::Running();
    _playbacks.push_back(Playback{&played, engine ? engine->GameTime() : 0.0, oneShot});
}

} // namespace platform
