#pragma once

#include "platform/core/AsyncOperation.h"

#include <memory>

namespace platform {

class Scene;

/// The handle of one scene load through keyed delivery. Copies name the same load.
///
/// Valid from the request until its scene unloads, which releases it; a request for a key that the
/// catalogue does not hold gives a handle that is done and never valid.
class SceneDeliveryHandle {
public:
    /// True while the handle holds its delivery: from the request until the scene unloads.
    [[nodiscard]] bool IsValid() const { return _state->valid; }
    /// True once the load has ended (the scene loaded, or the key was unknown); stays true after release.
    [[nodiscard]] bool IsDone() const { return _state->load.IsDone(); }
    /// How far the load has come, from 0 to 1.
    [[nodiscard]] float PercentComplete() const { return _state->load.Progress(); }
    /// The loaded scene; nullptr before the load is done, after release and for an unknown key.
    [[nodiscard]] Scene* Result() const { return _state->valid && IsDone() ? _state->scene : nullptr; }

private:
    friend class KeyedDelivery;

    struct State {
        AsyncOperation load;
        Scene* scene = nullptr;
        bool valid = false;
    };

    explicit SceneDeliveryHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

} // namespace platform
