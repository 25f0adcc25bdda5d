#include "FieldDefaults.h"

#include "platform/content/SceneSaver.h"
#include "platform/core/ReadContext.h"

namespace loto {

namespace {

/// Defaults hold no references to objects, so there is nothing to name.
class DefaultsContext final : public platform::WriteContext {
public:
    std::string ReferenceText(const platform::Object&) override { return {}; }
};

} // namespace

platform::JsonNode FieldDefaults::Value(const platform::FieldInfo& field) const
{
    DefaultsContext context;
    return platform::SceneSaver::ShortestNumbers(field.write(_object.get(), context));
}

} // namespace loto
