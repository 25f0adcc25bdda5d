/*
 * Fills in a component's fields from JSON text through its registered type. The parsed object's
 * members are walked in turn, each name is looked up on the type, and the field's reader writes
 * the value to the component's address. References go through a local read context that looks them
 * up in the caller's map at once, so the objects must be in the map before the call.
 */
#pragma once

#include "platform/content/JsonReader.h"
#include "platform/core/Component.h"
#include "platform/core/ReadContext.h"
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace loto::test {

/// Sets a component's authored fields the way content does: by their registered names, from a JSON
/// object; "#name" references resolve through `objects`. Any content error fails the test.
inline void SetAuthoredFields(platform::Component& component, std::string_view json,
                              const std::map<std::string, platform::Object*>& objects = {})
{
    class Context final : public platform::ReadContext {
    public:
        explicit Context(const std::map<std::string, platform::Object*>& objects) : _objects(objects) {}
        void Error(const platform::JsonNode&, std::string message) override { ADD_FAILURE() << message; }
        void DeferReference(const platform::JsonNode& at, std::function<bool(platform::Object*)> assign,
                            std::string expected) override
        {
            // An unknown name and an object refused by `assign` end in the same failure message.
            const auto found = _objects.find(at.AsString());
            if (found == _objects.end() || !assign(found->second))
                ADD_FAILURE() << "reference " << at.AsString() << " is not " << expected;
        }

    private:
        const std::map<std::string, platform::Object*>& _objects;
    };

    const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(component));
    // ASSERT_NE returns from this function only, so the calling test runs on with the fields
    // unset.
    ASSERT_NE(type, nullptr) << "the component's type is not registered";
    auto parsed = platform::JsonReader::Parse(json, "fields.json");
    ASSERT_TRUE(std::holds_alternative<platform::JsonNode>(parsed)) << std::get<platform::ContentError>(parsed).ToText();
    Context context(objects);
    for (const auto& [name, value] : std::get<platform::JsonNode>(parsed).Members()) {
        const platform::FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << "no authored field " << name << " on " << type->Name();
        field->read(type->Address(component), value, context);
    }
}

} // namespace loto::test
