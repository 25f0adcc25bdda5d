#pragma once

#include "platform/content/JsonNode.h"
#include "platform/core/ReadContext.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class AssetStore;
class Component;
class Object;
class SceneEntity;
class TemplateObject;

/// Writes the entities of a scene as a scene file that the scene loader reads back to the same scene.
///
/// Every entity is written with its name and the placement keys that differ from their defaults, every
/// component with its type and every registered field (through the type registry's write functions),
/// and `"enabled": false` when switched off. References follow the loader's conventions: "#id" for an
/// entity or component of the scene, "@path" for an asset or a template (a template's root entity, or
/// the first component of its type there). Objects keep the ids given with KeepIdsOf; an object that is
/// referenced but has none gets a new one made from its place in the hierarchy ("Parent/Child", and
/// "Parent/Child:TypeName" for a component). A number that is exactly a single-precision value is
/// written in that value's shortest form ("0.95", not "0.949999988079071"). Values are written as what
/// reading them back gives (a rotation that a read would normalise once more is written normalised), so
/// a saved file saves again to the same text.
class SceneSaver final : public WriteContext {
public:
    /// A saver for the scene whose root entities are `roots`, in order.
    explicit SceneSaver(std::span<const std::unique_ptr<SceneEntity>> roots);

    /// Takes over what the scene file that `roots` was read from says beyond the objects themselves: the
    /// ids of its entities and components (matched by position, so call it before the tree changes and
    /// only for a file read without errors) and the templates its "@path" references name (from `store`).
    void KeepIdsOf(const JsonNode& file, AssetStore& store);

    /// The scene file's document, or nullopt when an object cannot be written; Problem() tells why.
    [[nodiscard]] std::optional<JsonNode> Write();
    /// Why the last Write failed ("" after a success).
    [[nodiscard]] const std::string& Problem() const { return _problem; }

    /// Writes `text` to `file` through a new, uniquely named file in the same folder (created exclusively,
    /// never through a link) with the original's mode, flushed to disk and renamed into place, then flushes
    /// the folder: the old file stays whole until the new one is complete. A target that is read-only, a
    /// symbolic link or not a regular file is refused and left untouched. False, with `error` set (one
    /// line naming the file), on failure.
    static bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string& error);

    /// `value` with each number that is exactly a single-precision value in that value's shortest form, as
    /// saved files write them.
    [[nodiscard]] static JsonNode ShortestNumbers(const JsonNode& value);

    /// The reference text for an object (WriteContext).
    std::string ReferenceText(const Object& object) override;

private:
    void KeepIdsOfEntity(const JsonNode& node, const SceneEntity& entity);
    void KeepTemplatesNamedIn(const JsonNode& node, AssetStore& store);
    [[nodiscard]] JsonNode WriteEntity(const SceneEntity& entity);
    [[nodiscard]] JsonNode WriteComponent(const Component& component);
    [[nodiscard]] bool InScene(const SceneEntity& entity) const;
    /// The id of an object of the scene, made now when it has none.
    [[nodiscard]] const std::string& IdOf(const Object& object);

    std::span<const std::unique_ptr<SceneEntity>> _roots;
    std::unordered_map<const Object*, std::string> _ids;
    std::set<std::string, std::less<>> _usedIds;
    std::unordered_map<const SceneEntity*, std::string> _templatePaths; // template root entity -> "@path"
    std::string _problem;
};

} // namespace platform
