// Any bytes read as a scene, as a file of the mission folder and as a template: error lines, never a crash.

#include "FuzzTarget.h"

#include "Mission/Model/Mission.h"
#include "Registration.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/TemplateObject.h"
#include "platform/engine/Engine.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<platform::AssetStore> StoreWith(const std::string& path, std::string text)
{
    return std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory({{path, std::move(text)}}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    loto::RegisterTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::Engine engine; // its log has no sink: the error lines go nowhere
    {
        auto store = StoreWith("Scenes/Fuzz", text);
        (void)platform::SceneLoader::Read(*store, "Scenes/Fuzz");
    }
    {
        auto store = StoreWith("Missions/Fuzz", text);
        (void)store->LoadAll<Mission::Model::Mission>("Missions");
    }
    {
        auto store = StoreWith("Utility/Fuzz", text);
        if (auto* templ = store->Load<platform::TemplateObject>("Utility/Fuzz")) (void)templ->Root().Name();
    }
    return 0;
}
