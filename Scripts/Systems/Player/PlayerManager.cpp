#include "Systems/Player/PlayerManager.h"

#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/TemplateObject.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/xr/XRDevice.h"
#include "platform/xr/XRDisplaySubsystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace Systems::Player {

using platform::Log;

namespace {

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool ContainsAny(const std::string& text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&text](std::string_view word) {
        return text.find(word) != std::string::npos;
    });
}

} // namespace

PlayerManager* PlayerManager::Instance()
{
    if (PlayerManager* found = RegisteredOrFound()) return found;
    if (!platform::Engine::Running()) return nullptr;
    return CopyTemplate("PlayerManager", TemplatePath);
}

void PlayerManager::AutoInitialize()
{
    PlayerManager* manager = Instance();
    if (!manager) return;
    // A rig already present ends the call here, so calling again does not spawn a second one.
    if (manager->_player) return;
    manager->SpawnPlayer();
    manager->DisableAffordanceProviders();
    manager->ConfigurePlatformSpecificComponents();
    manager->ResetPlayerTransform();
}

void PlayerManager::SpawnPlayer()
{
    platform::RigOrigin* rigTemplate = xrOrigin.Get();
    if (!rigTemplate) {
        Log::Warning("[PlayerManager] No rig template is set (xrOrigin); the launch has no player rig.", this);
        return;
    }
    platform::SceneEntity& copy = platform::Engine::Running()->Copy(rigTemplate->Entity());
    _player = copy.GetComponent<platform::RigOrigin>();
}

void PlayerManager::DisableAffordanceProviders()
{
    platform::RigOrigin* rig = _player.Get();
    if (!rig) return;
    _affordanceProviders.clear();
    for (platform::AffordanceStateProvider* provider :
         rig->Entity().GetComponentsInChildren<platform::AffordanceStateProvider>(true)) {
        // Kept so that EnableAffordanceProvidersDelayed can find the same providers a frame later.
        _affordanceProviders.emplace_back(provider);
        provider->SetEnabled(false);
    }
}

void PlayerManager::ConfigurePlatformSpecificComponents()
{
    platform::RigOrigin* rig = _player.Get();
    if (!rig) return;
    const bool isMeta = IsMetaDevice();
    Log::Info(fmt::format("[PlayerManager] Detected XR Platform - Is Meta Device: {0}", platform::ToText(isMeta)));
    if (isMeta) return;
    DisableComponentsByTypeName(rig->Entity(), "OVR");
    DisableComponentsByTypeName(rig->Entity(), "MRUK");
    // The manager's own entity is searched too, but only for the OVR prefix.
    DisableComponentsByTypeName(Entity(), "OVR");
}

bool PlayerManager::IsMetaDevice()
{
    for (const platform::XRDisplaySubsystem& display : platform::XRDisplaySubsystem::All()) {
        if (!display.IsRunning()) continue;
        // The search words are lower case because the text is lowered first: "Oculus Display"
        // becomes "oculus display" and matches "oculus".
        if (ContainsAny(Lowered(display.DescriptorId()), {"oculus", "meta"})) return true;
    }
    // Reached when no running display matched; the device model is then the deciding text.
    return ContainsAny(Lowered(platform::XRDevice::Model()), {"quest", "oculus", "meta"});
}

void PlayerManager::DisableComponentsByTypeName(const platform::SceneEntity& root, std::string_view prefix)
{
    for (platform::LifecycleComponent* component : root.GetComponentsInChildren<platform::LifecycleComponent>(true)) {
        const std::string typeName = component->TypeName();
        // The prefix test is case-sensitive and looks only at the start: "OVRManager" matches
        // "OVR", "MyOVR" does not.
        if (!typeName.starts_with(prefix)) continue;
        component->SetEnabled(false);
        Log::Info("[PlayerManager] Disabled " + typeName + " for cross-platform compatibility.");
    }
}

void PlayerManager::ResetPlayerTransform()
{
    platform::RigOrigin* rig = _player.Get();
    if (!rig) return;
    platform::SceneEntity& entity = rig->Entity();
    std::string name = entity.Name();
    // For example, "Rig(Clone)(Clone)" becomes "Rig". "(Cl(Clone)one)" becomes "(Clone)" and stays
    // so, because the search resumes at the cut, index 3.
    constexpr std::string_view CloneSuffix = "(Clone)";
    // One pass from left to right: the parts either side of a removed occurrence do not form a new one.
    for (auto at = name.find(CloneSuffix); at != std::string::npos; at = name.find(CloneSuffix, at))
        name.erase(at, CloneSuffix.size());
    entity.SetName(std::move(name));
    // glm::quat takes w first, so this is the identity rotation.
    entity.SetWorldPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PlayerManager::OnFirstFrame() { StartRoutine(EnableAffordanceProvidersDelayed()); }

platform::ResumableRoutine PlayerManager::EnableAffordanceProvidersDelayed()
{
    co_await platform::WaitFrame{};
    // A frame has passed since the providers were stored, so each reference is checked again
    // before use.
    for (const auto& provider : _affordanceProviders)
        if (platform::AffordanceStateProvider* alive = provider.Get()) alive->SetEnabled(true);
}

} // namespace Systems::Player
