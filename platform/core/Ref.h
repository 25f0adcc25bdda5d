#pragma once

#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"

#include <type_traits>

namespace platform {

/// A non-owning reference to an engine object; reads as absent once the object is destroyed, yet keeps its identity.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _id(object ? AsObject(object)->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _object(other.Unchecked()), _id(other.Id()) {}

    /// The object, or nullptr when it is unset or destroyed (one registry lookup).
    [[nodiscard]] T* Get() const
    {
        return ObjectRegistry::Get().Resolve(_id) != nullptr ? _object : nullptr;
    }
    /// The liveness test.
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// True when the reference never named an object.
    [[nodiscard]] bool IsUnset() const { return !_id.IsSet(); }
    /// True when the reference named an object that no longer exists.
    [[nodiscard]] bool IsDestroyed() const { return _id.IsSet() && Get() == nullptr; }
    /// The identity of the object named, alive or not.
    [[nodiscard]] ObjectId Id() const { return _id; }
    /// The stored pointer without the liveness test; only for identity and conversions.
    [[nodiscard]] T* Unchecked() const { return _object; }

    /// Identity comparison: a destroyed object still equals a reference to itself.
    template <typename U>
    bool operator==(const Ref<U>& other) const { return _id == other.Id(); }
    bool operator==(const T* other) const { return _id == (other ? AsObject(other)->Id() : ObjectId{}); }

private:
    static const Object* AsObject(const T* object) { return static_cast<const Object*>(object); }

    T* _object = nullptr;
    ObjectId _id;
};

} // namespace platform
