#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// Holds subscriptions so that they can all be ended at once; ending the group's life ends them too.
class BindingsGroup {
public:
    /// One subscription: ending it (Unbind, or destroying the binding) removes its listener. Move-only.
    class Binding {
    public:
        Binding() = default;
        /// A binding that runs `unbind` once, when it ends.
        explicit Binding(std::function<void()> unbind) : _unbind(std::move(unbind)) {}
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        Binding(Binding&& other) noexcept : _unbind(std::exchange(other._unbind, {})) {}
        Binding& operator=(Binding&& other) noexcept
        {
            if (this != &other) {
                Unbind();
                _unbind = std::exchange(other._unbind, {});
            }
            return *this;
        }
        ~Binding() { Unbind(); }

        /// Ends the subscription; later calls do nothing.
        void Unbind()
        {
            if (auto unbind = std::exchange(_unbind, {})) unbind();
        }

    private:
        std::function<void()> _unbind;
    };

    BindingsGroup() = default;
    BindingsGroup(const BindingsGroup&) = delete;
    BindingsGroup& operator=(const BindingsGroup&) = delete;
    ~BindingsGroup() { Clear(); }

    /// Takes a subscription into the group.
    void AddBinding(Binding binding) { _bindings.push_back(std::move(binding)); }
    /// Ends every subscription of the group, oldest first, and empties it.
    void Clear()
    {
        std::vector<Binding> ending = std::exchange(_bindings, {});
        for (Binding& binding : ending) binding.Unbind();
    }

private:
    std::vector<Binding> _bindings;
};

} // namespace platform
