#pragma once

#include "platform/core/Object.h"

#include <memory>

namespace platform {

class XRManager;

/// The general XR management settings: they hold the manager that starts XR, when there is one.
class XRSettings final : public Object {
public:
    XRSettings();
    ~XRSettings() override;

    /// The running engine's settings, or nullptr when there are none (or no engine runs).
    [[nodiscard]] static XRSettings* Running();

    /// The manager, or nullptr when there is none.
    [[nodiscard]] XRManager* Manager() const { return _manager.get(); }
    /// Replaces the manager by a new one whose initialisation is not complete.
    XRManager& CreateManager();
    /// Removes the manager; references to it read as destroyed.
    void RemoveManager();

private:
    std::unique_ptr<XRManager> _manager;
};

} // namespace platform
