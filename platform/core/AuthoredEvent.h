#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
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

/// Content form of an event: an array of {"target": "#id", "method": "Name", "argument": value}; the
/// target is a component, or an entity whose first component with that method is taken.
template <typename... Args>
struct FieldCodec<AuthoredEvent<Args...>> {
    using Event = AuthoredEvent<Args...>;

    static void Read(const JsonNode& node, ReadContext& context, Event& out)
    {
        if (!node.IsArray()) return context.Error(node, "expected an array of listeners" + detail::Found(node));
        out.Bindings().clear();
        for (const JsonNode& item : node.Items()) {
            const JsonNode* target = item.IsObject() ? item.Find("target") : nullptr;
            const JsonNode* method = item.IsObject() ? item.Find("method") : nullptr;
            if (!target || !method || !method->IsString()) {
                context.Error(item, "expected a listener {\"target\": \"#id\", \"method\": \"Name\"}");
                continue;
            }
            for (const auto& [key, value] : item.Members())
                if (key != "target" && key != "method" && key != "argument")
                    context.Error(value, "unknown listener field '" + key + "'");
            typename Event::Binding binding;
            binding.method = method->AsString();
            if (const JsonNode* argument = item.Find("argument")) {
                if (argument->IsString()) binding.argument.text = argument->AsString();
                else if (argument->IsBool()) binding.argument.flag = argument->AsBool();
                else if (argument->IsNumber()) binding.argument.number = argument->AsDouble();
                else context.Error(*argument, "expected a text, boolean or number argument" + detail::Found(*argument));
            }
            out.Bindings().push_back(std::move(binding));
        }
        // The targets resolve once every object of the file exists; the vector is complete by then.
        for (std::size_t i = 0; i < out.Bindings().size(); ++i) {
            const JsonNode& item = node.Items()[i];
            const JsonNode* target = item.Find("target");
            if (!target || !target->IsString()) continue;
            context.DeferReference(
                *target,
                [&out, i](Object* object) {
                    typename Event::Binding& binding = out.Bindings()[i];
                    if (auto* component = dynamic_cast<Component*>(object)) {
                        binding.target = component;
                        return HasMethod(*component, binding.method);
                    }
                    if (auto* entity = dynamic_cast<SceneEntity*>(object))
                        for (const auto& component : entity->Components())
                            if (HasMethod(*component, binding.method)) {
                                binding.target = component.get();
                                return true;
                            }
                    return false;
                },
                "a component with the method '" + std::string(item.Find("method")->AsString()) + "'");
        }
    }

    static JsonNode Write(const Event& event, WriteContext& context)
    {
        JsonNode array = JsonNode::MakeArray();
        for (const auto& binding : event.Bindings()) {
            Component* target = binding.target.Get();
            if (!target) continue;
            JsonNode item = JsonNode::MakeObject();
            item.Add("target", JsonNode(context.ReferenceText(*target)));
            item.Add("method", JsonNode(binding.method));
            const ReflectedType* type = TypeRegistry::Find(typeid(*target));
            const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
            if (method && method->argument == MethodArgument::Text) item.Add("argument", JsonNode(binding.argument.text));
            if (method && method->argument == MethodArgument::Bool) item.Add("argument", JsonNode(binding.argument.flag));
            if (method && method->argument == MethodArgument::Number) item.Add("argument", JsonNode(binding.argument.number));
            array.Push(std::move(item));
        }
        return array;
    }

    static void Remap(Event& event, const ReferenceMap& map)
    {
        for (auto& binding : event.Bindings())
            if (Component* target = binding.target.Get())
                if (auto* copy = dynamic_cast<Component*>(map(target))) binding.target = copy;
    }

private:
    static bool HasMethod(const Component& component, const std::string& name)
    {
        const ReflectedType* type = TypeRegistry::Find(typeid(component));
        return type && type->FindMethod(name);
    }
};

} // namespace platform
