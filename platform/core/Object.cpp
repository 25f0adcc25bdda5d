/*
 * Ties a registry slot to an object's lifetime: construction takes it, destruction frees it.
 */
#include "platform/core/Object.h"

#include "platform/core/ObjectRegistry.h"

namespace platform {

Object::Object() : _id(ObjectRegistry::Get().Register(*this)) {}

Object::~Object() { ObjectRegistry::Get().Unregister(_id); }

std::string Object::ToText() const { return "Object"; }

} // namespace platform
