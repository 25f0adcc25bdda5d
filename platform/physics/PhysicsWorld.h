#pragma once

namespace platform {

/// The physics step of the frame loop: collects trigger-enter contacts and delivers them after the step.
class PhysicsWorld {
public:
    /// One physics step; contacts are delivered to the components of both entities once it has run.
    void Step();
};

} // namespace platform
