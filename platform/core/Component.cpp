/*
 * Ties a component to its entity, its moments and the running engine. A change of the enabled flag
 * goes to ComponentMoments, which calls the matching moment, while routine requests go to the
 * engine's scheduler with this component as owner. Until its creation has run, a component has no
 * _moments, so it is switched and freed without any calls.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentMoments.h"
#include "platform/core/EngineCore.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

/// The class name without namespaces or template arguments, for types the registry does not know.
std::string SimpleName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments are cut first because they may hold "::" themselves:
    // game::Door<game::Key> becomes game::Door, then Door.
    if (auto bracket = name.find('<'); bracket != std::string::npos) name.erase(bracket);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace

Component::~Component()
{
    if (_moments) _moments->Forget(*this);
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Without a live, active entity only the flag changes; ComponentMoments::Activate reads it
    // later.
    if (_moments && _entity && _entity->IsActiveInHierarchy() && _entity->_live) _moments->EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _entity && _entity->IsActiveInHierarchy(); }

std::string Component::TypeName() const { return _type ? _type->Name() : SimpleName(typeid(*this)); }

std::string Component::ToText() const
{
    return (_entity ? _entity->Name() : std::string()) + " (" + TypeName() + ")";
}

RoutineHandle Component::StartRoutine(ResumableRoutine routine)
{
    EngineCore* engine = EngineCore::Running();
    if (!engine || !_entity || !_entity->IsActiveInHierarchy()) {
        Log::Warning("A routine cannot start on " + ToText() + ": its entity is inactive", this);
        return {};
    }
    return engine->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle)
{
    EngineCore* engine = EngineCore::Running();
    if (!engine || !handle.IsRunning()) return;
    engine->Routines().StopOwnedBy(handle.Key(), *this);
    // A handle to another component's routine is still running here and is kept.
    if (!handle.IsRunning()) handle.Reset();
}

void Component::StopAllRoutines()
{
    if (EngineCore* engine = EngineCore::Running()) engine->Routines().StopAllOwnedBy(*this);
}

} // namespace platform
