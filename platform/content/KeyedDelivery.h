#pragma once

#include "platform/content/SceneDeliveryHandle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class SceneManager;

/// Scenes delivered by key: the catalogue is the build settings' `keyedDelivery` list, each scene's content
/// path being its key.
///
/// A delivery loads its scene additively through the scene manager, like a load from the build's scene
/// list (listed at once, loaded when its frames are up, its content activated as the load completes), and
/// is released when its scene unloads.
class KeyedDelivery {
public:
    explicit KeyedDelivery(SceneManager& scenes) : _scenes(scenes) {}
    KeyedDelivery(const KeyedDelivery&) = delete;
    KeyedDelivery& operator=(const KeyedDelivery&) = delete;
    ~KeyedDelivery();

    /// True when the catalogue holds a scene with that key.
    [[nodiscard]] bool Holds(std::string_view key) const;
    /// Starts the additive load of the catalogue's scene with that key. Of loads that complete in the same
    /// engine-operations phase, those of higher priority complete first. An unknown key gives one error
    /// line and a handle that is done and not valid.
    SceneDeliveryHandle LoadSceneAsync(std::string_view key, int priority);

    /// Engine side: releases the handles whose scene is leaving the scene list.
    void Release(const Scene& scene);

private:
    SceneManager& _scenes;
    std::vector<std::shared_ptr<SceneDeliveryHandle::State>> _live; // valid handles, in request order
};

} // namespace platform
