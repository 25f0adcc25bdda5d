#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldKind.h"
#include "platform/core/ReflectedType.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// An event whose listeners are bound in content (a target component's registered method by name, with
/// a fixed argument) or added in code. Raising calls the bound listeners in their authored order, then
/// the code listeners in the order they were added. A listener may add or remove listeners while it
/// runs; the change takes effect from the next raise.
template <typename... Args>
class AuthoredEvent {
public:
    /// A listener bound in content.
    struct Binding {
        Ref<Component> target;
        std::string method;
        BoundArgument argument;
    };

    using Callback = std::function<void(Args...)>;
    /// Names a code subscriber for Unsubscribe.
    using Handle = std::uint64_t;

    AuthoredEvent() = default;
    /// Copies keep the bound listeners only, as a copy of authored content does.
    AuthoredEvent(const AuthoredEvent& other) : _bindings(other._bindings) {}
    AuthoredEvent& operator=(const AuthoredEvent& other)
    {
        _bindings = other._bindings;
        return *this;
    }

    Handle Subscribe(Callback callback)
    {
        _listeners.push_back({++_nextId, std::move(callback)});
        return _nextId;
    }
    void Unsubscribe(Handle handle)
    {
        std::erase_if(_listeners, [handle](const auto& entry) { return entry.first == handle; });
    }
    /// Binds a target's registered method, as content does.
    void AddBinding(Binding binding) { _bindings.push_back(std::move(binding)); }
    [[nodiscard]] const std::vector<Binding>& Bindings() const { return _bindings; }
    [[nodiscard]] std::vector<Binding>& Bindings() { return _bindings; }
    [[nodiscard]] std::size_t SubscriberCount() const { return _bindings.size() + _listeners.size(); }

    /// Calls every listener in order; a binding whose target is gone is passed over.
    void Raise(Args... args) const
    {
        const std::vector<Binding> bindings = _bindings;
        for (const Binding& binding : bindings) CallBinding(binding);
        const auto listeners = _listeners;
        for (const auto& [handle, callback] : listeners) callback(args...);
    }

private:
    static void CallBinding(const Binding& binding)
    {
        Component* target = binding.target.Get();
        if (!target) return;
        const ReflectedType* type = TypeRegistry::Find(typeid(*target));
        const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
        if (method) method->invoke(type->Address(*target), binding.argument);
    }

    std::vector<Binding> _bindings;
    std::vector<std::pair<Handle, Callback>> _listeners;
    Handle _nextId = 0;
};

template <typename... Args>
struct FieldKind<AuthoredEvent<Args...>> {
    static std::string Name() { return "event"; }
};

} // namespace platform
