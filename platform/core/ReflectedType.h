#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class AuthoredAsset;
class Component;
class Gizmos;
class JsonNode;
class Object;
class ReadContext;
class WriteContext;

/// Maps an object of a copied tree to its copy (nullptr when it lies outside the tree).
using ReferenceMap = std::function<Object*(Object*)>;

/// The bounds of a field's slider in the authoring tool.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;
};

/// How the authoring tool presents a field. It binds only the tool: loading passes values on unchanged.
struct FieldAuthoring {
    std::string heading; ///< shown above the field, "" for none
    std::string tooltip;
    std::optional<FieldRange> range; ///< shown as a slider between these bounds
    std::string unit;                ///< the unit shown beside the value, "" for none
    bool shown = true;               ///< false for state that is copied with the object but not authored
};

/// One authored field: how content reads, writes and copies it, and how references in it follow a copy.
struct FieldInfo {
    std::string name;
    std::function<std::string()> kind; ///< the kind as the authoring tool names it
    FieldAuthoring authoring;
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

/// A command the authoring tool offers on a component, run outside play mode.
struct CommandInfo {
    std::string name;
    std::function<void(void* object)> run;
};

/// The authoring tool's menu entry that creates a new asset of a type.
struct AssetMenuEntry {
    std::string path;        ///< the entry in the creation menu ("Isolvane/Mission")
    std::string defaultName; ///< the new asset's name
    int order = 0;           ///< lower orders come first in the menu
};

/// An object of a reflected type with its constructor defaults, at the address its field functions expect.
using DefaultObject = std::unique_ptr<const void, void (*)(const void*)>;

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
    /// The methods authored events may call, in registration order.
    [[nodiscard]] const std::vector<MethodInfo>& Methods() const { return _methods; }

    /// The authoring tool's commands on this component type, in registration order.
    [[nodiscard]] const std::vector<CommandInfo>& Commands() const { return _commands; }
    [[nodiscard]] const CommandInfo* FindCommand(std::string_view name) const;
    /// The creation-menu entry of an asset type, if it has one.
    [[nodiscard]] const std::optional<AssetMenuEntry>& AssetMenu() const { return _assetMenu; }
    /// The component types an entity carrying this one must also carry, as far as they are registered.
    [[nodiscard]] std::vector<const ReflectedType*> RequiredComponents() const;
    /// True when `object` is of this type or derived from it.
    [[nodiscard]] bool IsTypeOf(const Object& object) const { return _isTypeOf && _isTypeOf(object); }
    /// True when the authoring tool draws something for a selected object of this type.
    [[nodiscard]] bool DrawsWhenSelected() const { return static_cast<bool>(_drawSelected); }
    /// Records what a selected object of this type draws (nothing when it draws nothing).
    void DrawSelected(const Object& object, Gizmos& gizmos) const;
    /// An object with the constructor defaults, to read the default of each field through its write function;
    /// null for a type without a default constructor.
    [[nodiscard]] DefaultObject CreateDefaults() const;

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
    std::vector<CommandInfo> _commands;
    std::optional<AssetMenuEntry> _assetMenu;
    std::vector<std::type_index> _required;
    std::function<bool(const Object&)> _isTypeOf;
    std::function<void(const void* object, Gizmos& gizmos)> _drawSelected;
    std::function<DefaultObject()> _createDefaults;
    std::function<std::unique_ptr<Component>()> _createComponent;
    std::function<std::unique_ptr<AuthoredAsset>()> _createAsset;
    std::function<void*(Object&)> _address;
    std::string _name;
    std::type_index _type;
    Kind _kind;
};

} // namespace platform
