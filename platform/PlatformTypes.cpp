/*
 * Binds the engine's reflected types to the names under which the registries hold them:
 * components, assets and plain value structs go into TypeRegistry, enums into EnumRegistry. The
 * one function here runs straight through and keeps no state of its own, so what it produces lives
 * in those registries. AssetStore relies on the result: when it works out which assets are still
 * in use, it looks up an object's dynamic type in TypeRegistry and skips the authored fields of a
 * type it cannot find there.
 */
#include "platform/PlatformTypes.h"

#include "platform/animation/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Application.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputActionAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/LineRenderer.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/MeshFilter.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/text/TextObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasText.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/xr/AffordanceStateProvider.h"
#include "platform/xr/HandOVRBridge.h"
#include "platform/xr/MRUKRoom.h"
#include "platform/xr/OVRCameraRig.h"
#include "platform/xr/OVRControllerHelper.h"
#include "platform/xr/OVRManager.h"
#include "platform/xr/RigOrigin.h"
#include "platform/xr/XRBaseInteractor.h"
#include "platform/xr/XRPokeFilter.h"
#include "platform/xr/XRRayInteractor.h"
#include "platform/xr/XRSimpleInteractable.h"

namespace platform {

// There is no once-only guard here: a second call runs the registrations again, so the idempotence
// promised in the header rests on the registries accepting a repeated type and name. The strings
// are written out separately from the C++ types, so renaming a class leaves its registered name as
// it was until the string is edited too. A new type needs its header above and its own call here.
void RegisterPlatformTypes()
{
    // content
    TypeRegistry::RegisterAsset<TemplateObject>("TemplateObject");

    // physics
    TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
    TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider");
    TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::RegisterComponent<CharacterController>("CharacterController");
    TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");

    // rendering
    TypeRegistry::RegisterAsset<Material>("Material");
    TypeRegistry::RegisterAsset<Mesh>("Mesh");
    TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
    TypeRegistry::RegisterComponent<LineRenderer>("LineRenderer");
    TypeRegistry::RegisterComponent<MeshFilter>("MeshFilter");
    TypeRegistry::RegisterComponent<Camera>("Camera");
    TypeRegistry::RegisterComponent<Light>("Light");

    // ui
    EnumRegistry::Register<RenderMode>("RenderMode", RenderModeMembers);
    // An enum cannot carry a Reflect function to describe itself, so its member table is passed in
    // beside the name.
    EnumRegistry::Register<ImageType>("ImageType", ImageTypeMembers);
    TypeRegistry::RegisterAsset<Sprite>("Sprite");
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
    TypeRegistry::RegisterComponent<Canvas>("Canvas");
    TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
    TypeRegistry::RegisterComponent<Image>("Image");
    EnumRegistry::Register<CanvasScaleMode>("CanvasScaleMode", CanvasScaleModeMembers);
    TypeRegistry::RegisterComponent<CanvasScaler>("CanvasScaler");
    TypeRegistry::RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
    TypeRegistry::RegisterStruct<ColorBlock>("ColorBlock");
    TypeRegistry::RegisterComponent<Button>("Button");
    EnumRegistry::Register<TextAnchor>("TextAnchor", TextAnchorMembers);
    TypeRegistry::RegisterStruct<RectOffset>("RectOffset");
    TypeRegistry::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    TypeRegistry::RegisterComponent<LayoutElement>("LayoutElement");
    EnumRegistry::Register<TextWrapping>("TextWrapping", TextWrappingMembers);
    TypeRegistry::RegisterAsset<FontAsset>("FontAsset");
    TypeRegistry::RegisterComponent<CanvasText>("CanvasText");

    // xr
    TypeRegistry::RegisterComponent<RigOrigin>("RigOrigin");
    TypeRegistry::RegisterComponent<XRBaseInteractor>("XRBaseInteractor");
    TypeRegistry::RegisterComponent<XRRayInteractor>("XRRayInteractor");
    TypeRegistry::RegisterComponent<XRSimpleInteractable>("XRSimpleInteractable");
    TypeRegistry::RegisterComponent<AffordanceStateProvider>("AffordanceStateProvider");
    TypeRegistry::RegisterComponent<OVRManager>("OVRManager");
    TypeRegistry::RegisterComponent<OVRCameraRig>("OVRCameraRig");
    TypeRegistry::RegisterComponent<OVRControllerHelper>("OVRControllerHelper");
    TypeRegistry::RegisterComponent<MRUKRoom>("MRUKRoom");
    TypeRegistry::RegisterComponent<HandOVRBridge>("HandOVRBridge");
    TypeRegistry::RegisterComponent<XRPokeFilter>("XRPokeFilter");
    EnumRegistry::Register<RuntimePlatform>("RuntimePlatform", RuntimePlatformMembers);

    // audio
    TypeRegistry::RegisterAsset<AudioClip>("AudioClip");
    // AudioSource refers to an AudioClip through its reflected clip field. Without this entry, a
    // clip read from a file and referred to only by that field would not count as held, and
    // FreeUnreferenced would drop it.
    TypeRegistry::RegisterComponent<AudioSource>("AudioSource");

    // input
    TypeRegistry::RegisterStruct<InputAction>("InputAction");
    TypeRegistry::RegisterStruct<InputActionMap>("InputActionMap");
    TypeRegistry::RegisterAsset<InputActionAsset>("InputActionAsset");

    // text and animation
    TypeRegistry::RegisterComponent<TextObject>("TextObject");
    // A plain struct with neither a component nor an asset base: it lives as a value inside
    // another type's field, here as the elements of AnimationCurve's keys.
    TypeRegistry::RegisterStruct<Keyframe>("Keyframe");
    // Its Reflect names one field, keys, whose elements are the Keyframe registered just before,
    // so a curve is described through both entries.
    TypeRegistry::RegisterStruct<AnimationCurve>("AnimationCurve");
}

} // namespace platform
