/*
 * Implements the invoke and move verbs. ReadInvoke and ReadMove check an action's fields while the
 * scenario is read; the actions they build look up the entity only when they run, so a path is
 * resolved against the scenes loaded at that moment. Invoke works by name through the type
 * registry: it finds a component whose registered type has the wanted event or method and calls
 * that member on the component's address. Each action finishes within Begin, whether it succeeded
 * or wrote an error line.
 */
#include "verbs/EntityVerbs.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "platform/core/Component.h"
#include "platform/engine/Engine.h"
#include "platform/core/NearestName.h"
#include "platform/core/ReflectedType.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace loto::player {

namespace {

std::string_view ArgumentName(platform::MethodArgument argument)
{
    switch (argument) {
    case platform::MethodArgument::None: return "no argument";
    case platform::MethodArgument::Text: return "a text";
    case platform::MethodArgument::Bool: return "a boolean";
    case platform::MethodArgument::Number: return "a number";
    }
    // Reached only by a value that is none of the enumerators above, so the function has a result
    // in that case too.
    return "no argument";
}

/// A component of an entity with its registered type and one member of that type; all null when none is found.
template <typename Member>
struct ComponentMember {
    platform::Component* component = nullptr;
    const platform::ReflectedType* type = nullptr;
    const Member* member = nullptr;
};

/// The entity's first component whose registered type `find` answers with a member (not nullptr).
template <typename Find>
auto FirstComponentWith(const platform::SceneEntity& entity, Find find)
{
    using Member = std::remove_cvref_t<decltype(*find(std::declval<const platform::ReflectedType&>()))>;
    // Components are tried in the order the entity holds them and the first match wins, even if a
    // later component has a member of the same name. A component whose type is not registered is
    // passed over.
    for (const auto& owned : entity.Components()) {
        platform::Component* component = owned.get();
        const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(*component));
        if (const Member* member = type ? find(*type) : nullptr) return ComponentMember<Member>{component, type, member};
    }
    return ComponentMember<Member>{};
}

/// "; did you mean 'X'?" with the nearest name among the fields (events) or methods of the entity's components.
template <typename Members>
std::string NearestMember(const platform::SceneEntity& entity, std::string_view name, Members members)
{
    // The names of all registered component types compete in one search, so the suggestion may
    // come from any component of the entity.
    platform::NearestName nearest(name);
    for (const auto& owned : entity.Components()) {
        const platform::Component& component = *owned;
        if (const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(component)))
            nearest.ConsiderAll(members(*type));
    }
    return nearest.Suggestion();
}

// Raises an event by name. An event here is a reflected field that has a raise function.
class InvokeEventAction final : public ScenarioAction {
public:
    InvokeEventAction(EntityPath entity, std::string event) : _entity(std::move(entity)), _event(std::move(event)) {}

    bool Begin(platform::Engine& engine) override
    {
        platform::SceneEntity* entity = FindEntity(engine, _entity);
        if (!entity) return true;
        const auto found = FirstComponentWith(*entity, [this](const platform::ReflectedType& type) {
            const platform::FieldInfo* field = type.FindField(_event);
            // A field of the right name that cannot be raised counts as no match, so the search
            // moves on to the next component.
            return field && field->raise ? field : nullptr;
        });
        // The address comes from the same registered type that supplied the field, so type, member
        // and component must stay together from one match.
        if (found.member) found.member->raise(found.type->Address(*found.component));
        else
            Fail("no component of '" + _entity.ToText() + "' has an event '" + _event + "' without arguments" +
                 NearestMember(*entity, _event, [](const platform::ReflectedType& type) {
                     std::vector<std::string_view> events;
                     // Only fields that can be raised are offered, so the suggestion does not name
                     // a field that would fail in the same way.
                     for (const platform::FieldInfo& field : type.Fields())
                         if (field.raise) events.push_back(field.name);
                     return events;
                 }));
        return true;
    }

private:
    EntityPath _entity;
    std::string _event;
};

// Calls a method by name with the argument kind fixed when the scenario was read. Nothing is
// converted: "argument": "3" is a text and does not fit a method that takes a number.
class InvokeMethodAction final : public ScenarioAction {
public:
    InvokeMethodAction(EntityPath entity, std::string method, platform::MethodArgument kind, platform::BoundArgument argument)
        : _entity(std::move(entity)), _method(std::move(method)), _kind(kind), _argument(std::move(argument))
    {
    }

    bool Begin(platform::Engine& engine) override
    {
        platform::SceneEntity* entity = FindEntity(engine, _entity);
        if (!entity) return true;
        // The search goes by name alone and the argument kind is compared afterwards. If the first
        // component with the method takes another kind, the action fails without trying later
        // components.
        const auto found = FirstComponentWith(
            *entity, [this](const platform::ReflectedType& type) { return type.FindMethod(_method); });
        if (!found.member) {
            Fail("no component of '" + _entity.ToText() + "' has a method '" + _method + "'" +
                 NearestMember(*entity, _method, [](const platform::ReflectedType& type) -> const auto& { return type.Methods(); }));
        } else if (found.member->argument != _kind) {
            Fail(found.type->Name() + "." + _method + " takes " + std::string(ArgumentName(found.member->argument)) +
                 ", the action gives " + std::string(ArgumentName(_kind)));
        } else {
            // The kinds are equal here, so the part of _argument that ReadInvoke filled in is the
            // one for the kind this method takes.
            found.member->invoke(found.type->Address(*found.component), _argument);
        }
        return true;
    }

private:
    EntityPath _entity;
    std::string _method;
    platform::MethodArgument _kind;
    platform::BoundArgument _argument;
};

// Places an entity in world space at once, with no movement spread over frames.
class MoveAction final : public ScenarioAction {
public:
    MoveAction(EntityPath entity, std::optional<glm::vec3> position, std::optional<glm::quat> rotation)
        : _entity(std::move(entity)), _position(position), _rotation(rotation)
    {
    }

    bool Begin(platform::Engine& engine) override
    {
        platform::SceneEntity* entity = FindEntity(engine, _entity);
        if (!entity) return true;
        // Each value is applied only if the action gave it, so a move with just a rotation sets no
        // position.
        if (_position) entity->SetWorldPosition(*_position);
        if (_rotation) entity->SetWorldRotation(*_rotation);
        return true;
    }

private:
    EntityPath _entity;
    std::optional<glm::vec3> _position;
    std::optional<glm::quat> _rotation;
};

} // namespace

std::unique_ptr<ScenarioAction> ReadInvoke(ActionFields& fields)
{
    std::optional<EntityPath> entity = fields.Entity();
    const std::optional<std::string> event = fields.OptionalText("event");
    const std::optional<std::string> method = fields.OptionalText("method");
    const platform::JsonNode* argument = fields.Optional("argument");
    // The two are equal when both or neither were read, and both cases are errors. Reading goes on
    // after an error is recorded; Scenario::Read then discards the action made here.
    if (event.has_value() == method.has_value())
        fields.Error(fields.Action(), "expected either \"event\" or \"method\"");
    if (event && argument) fields.Error(*argument, "an event is raised without an argument");
    if (!entity) return nullptr;
    if (event) return std::make_unique<InvokeEventAction>(std::move(*entity), *event);

    // Without an "argument" field the kind stays None, which fits only a method that takes no
    // argument.
    platform::MethodArgument kind = platform::MethodArgument::None;
    platform::BoundArgument bound;
    if (argument) {
        if (argument->IsString()) {
            kind = platform::MethodArgument::Text;
            bound.text = argument->AsString();
        } else if (argument->IsBool()) {
            kind = platform::MethodArgument::Bool;
            bound.flag = argument->AsBool();
        } else if (argument->IsNumber()) {
            kind = platform::MethodArgument::Number;
            bound.number = argument->AsDouble();
        } else {
            fields.Error(*argument, "expected a text, boolean or number argument, found " + std::string(argument->KindName()));
        }
    }
    // method can be unset here only when event is unset too, and that error is already recorded
    // above, so an action with an empty method name from this fallback is not run.
    return std::make_unique<InvokeMethodAction>(std::move(*entity), method.value_or(""), kind, std::move(bound));
}

std::unique_ptr<ScenarioAction> ReadMove(ActionFields& fields)
{
    std::optional<EntityPath> entity = fields.Entity();
    const std::optional<glm::vec3> position = fields.OptionalVector("position");
    const std::optional<glm::quat> rotation = fields.OptionalRotation("rotation");
    // This asks whether the fields are present, not whether they could be read, so a badly formed
    // position is not reported as a missing one.
    if (!fields.Optional("position") && !fields.Optional("rotation"))
        fields.Error(fields.Action(), "expected \"position\" or \"rotation\" (or both)");
    if (!entity) return nullptr;
    return std::make_unique<MoveAction>(std::move(*entity), position, rotation);
}

} // namespace loto::player
