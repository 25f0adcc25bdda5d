#pragma once

#include "platform/content/JsonNode.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/FieldKind.h"
#include "platform/core/ReadContext.h"

#include <cstdint>
#include <string>

namespace platform {

/// Whether and how the scene a locator names can be loaded.
enum class SceneLocatorState : std::int32_t {
    NotLoadable = 0,    ///< no scene picked, or one neither in the build's scene list nor in the keyed catalogue
    InBuildList = 1,    ///< in the build's scene list: loaded by path
    DeliveredByKey = 2, ///< in the keyed-delivery catalogue only: loaded with its path as key
};

/// An authored reference to a scene file by content path ("Scenes/Training"), written in content as the
/// path text (or null for none).
class SceneLocator {
public:
    /// A locator that names no scene.
    SceneLocator() = default;
    /// A locator of the scene at a content path.
    explicit SceneLocator(std::string path) : _path(std::move(path)) {}

    /// The scene's content path; also its key for keyed delivery. Empty when no scene is picked.
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The path's last segment: the name the engine gives the scene once it is listed.
    [[nodiscard]] std::string Name() const;
    /// Looked up in the running engine's build settings at each call: the build's scene list first, then
    /// the keyed-delivery catalogue. NotLoadable without an engine.
    [[nodiscard]] SceneLocatorState State() const;

private:
    std::string _path;
};

template <>
struct FieldKind<SceneLocator> {
    static std::string Name() { return "scene path"; }
};

template <>
struct FieldCodec<SceneLocator> {
    static void Read(const JsonNode& node, ReadContext& context, SceneLocator& out);
    static JsonNode Write(const SceneLocator& value, WriteContext& context);
};

} // namespace platform
