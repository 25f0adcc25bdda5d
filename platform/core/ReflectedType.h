#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class AuthoredAsset;
class Component;
class JsonNode;
class Object;
class ReadContext;
class WriteContext;

/// Maps an object of a copied tree to its copy (nullptr when it lies outside the tree).
using ReferenceMap = std::function<Object*(Object*)>;

/// One authored field: how content reads, writes and copies it, and how references in it follow a copy.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const JsonNode& value, ReadContext& context)> read;
    std::function<JsonNode(const void* object, WriteContext& context)> write;
    std::function<void(void* target, const void* source)> copy;
    std::function<void(void* object, const ReferenceMap& map)> remap; ///< unset for fields without references
    std::function<void(void* object)> raise; ///< set for events without arguments: raises the event
};

/// The argument a bound method takes.
enum class MethodArgument { None, Text, Bool, Number };

/// The value passed to a bound method (only the member that matches its MethodArgument is read).
struct BoundArgument {
    std::string text;
    bool flag = false;
    double number = 0.0;
};

/// A public method that authored events may call by name.
struct MethodInfo {
    std::string name;
    MethodArgument argument = MethodArgument::None;
    std::function<void(void* object, const BoundArgument& argument)> invoke;
};

/// What the registry knows of one reflected class: a component, an asset or a plain data struct.
class ReflectedType {
public:
    enum class Kind { Component, Asset, Struct };

    ReflectedType(std::string name, std::type_index type, Kind kind) : _name(std::move(name)), _type(type), _kind(kind) {}

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::type_index Type() const { return _type; }
    [[nodiscard]] Kind GetKind() const { return _kind; }
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return _fields; }
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view name) const;
    [[nodiscard]] const std::vector<MethodInfo>& Methods() const { return _methods; }

    /// True when content can create objects of this type (a component or asset type that is not abstract).
    [[nodiscard]] bool CanCreate() const { return _createComponent || _createAsset; }
    /// A new component with its constructor defaults (component types only).
    [[nodiscard]] std::unique_ptr<Component> CreateComponent() const { return _createComponent(); }
    /// A new asset with its constructor defaults (asset types only).
    [[nodiscard]] std::unique_ptr<AuthoredAsset> CreateAsset() const { return _createAsset(); }
    /// The address the field functions expect for a component or asset of this type.
    [[nodiscard]] void* Address(Object& object) const { return _address(object); }
    [[nodiscard]] const void* Address(const Object& object) const { return _address(const_cast<Object&>(object)); }

    /// A new component with the same authored field values (references not yet remapped).
    [[nodiscard]] std::unique_ptr<Component> Clone(const Component& original) const;
    /// Points references of an object's fields at their copies.
    void Remap(Object& object, const ReferenceMap& map) const;

private:
    template <typename T>
    friend class TypeBuilder;

    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::function<std::unique_ptr<Component>()> _createComponent;
    std::function<std::unique_ptr<AuthoredAsset>()> _createAsset;
    std::function<void*(Object&)> _address;
    std::string _name;
    std::type_index _type;
    Kind _kind;
};

} // namespace platform
