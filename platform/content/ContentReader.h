#pragma once

#include "platform/content/JsonNode.h"
#include "platform/core/ReadContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class AssetStore;
class AuthoredAsset;
class Component;
class Object;
class ReflectedType;
class SceneEntity;
class TemplateObject;

/// Reads the objects of one content file against the type registry: a scene's entities, a template's
/// entity or an asset.
///
/// Each object gets its constructor defaults, then the file's values. Every fault gives one error line
/// "file:line:column: message" and leaves out what it names (a value keeps its default; an unknown
/// component type, a missing name or a repeated id leaves that component or entity out; a fault of the
/// file itself leaves the file out). References are kept until ResolveReferences, which is called once
/// every object of the file exists; until then the objects read must stay alive.
class ContentReader final : public ReadContext {
public:
    /// A reader for the file at a content path; "@path" references load through `store`.
    ContentReader(AssetStore& store, std::string path);

    /// The file's document, or nullopt (one error line) when it does not parse.
    [[nodiscard]] std::optional<JsonNode> Parse(std::string_view text);
    /// The file's "kind" when it is "scene", "template" or "asset"; otherwise one error line and "".
    [[nodiscard]] std::string Kind(const JsonNode& root);
    /// The root entities of a scene file, detached and not live; nullopt when the file is left out.
    [[nodiscard]] std::optional<std::vector<std::unique_ptr<SceneEntity>>> ReadScene(const JsonNode& root);
    /// The template of a template file, or nullptr when the file is left out.
    [[nodiscard]] std::unique_ptr<TemplateObject> ReadTemplate(const JsonNode& root);
    /// The asset of an asset file, or nullptr when the file is left out.
    [[nodiscard]] std::unique_ptr<AuthoredAsset> ReadAsset(const JsonNode& root);
    /// Points every reference read at its object; a reference to nothing or to the wrong kind of object
    /// gives one error line and stays empty.
    void ResolveReferences();

    /// Writes one error line at a value of this file.
    void Error(const JsonNode& at, std::string message) override;
    /// Keeps a "#id" or "@path" reference for ResolveReferences; any other text is an error at once.
    void DeferReference(const JsonNode& at, std::function<bool(Object*)> assign, std::string expected) override;

private:
    struct Reference {
        std::string text;
        int line;
        int column;
        std::function<bool(Object*)> assign;
        std::string expected;
    };

    void ErrorAt(int line, int column, std::string message);
    void RejectUnknownKeys(const JsonNode& object, std::initializer_list<std::string_view> known, std::string_view what);

    /// Where the reading stood before an object's values: its errors and references so far.
    struct Checkpoint {
        std::size_t errors;
        std::size_t references;
    };
    [[nodiscard]] Checkpoint Mark() const;
    /// True when reading an object's values gave an error; the object is then left out with its references.
    bool FailedSince(const Checkpoint& checkpoint);
    std::unique_ptr<SceneEntity> ReadEntity(const JsonNode& node);
    std::unique_ptr<Component> ReadComponent(const JsonNode& node);
    void ReadFields(const ReflectedType& type, void* address, const JsonNode& fields);
    /// Reads an object's optional "id" into `id`; false when the id is already used (the object is left out).
    bool CheckId(const JsonNode& object, std::string& id);
    void DeclareId(const std::string& id, Object& named);
    void Resolve(const Reference& reference);

    AssetStore& _store;
    std::string _path;
    std::string _fileName;
    std::unordered_map<std::string, Object*> _ids;
    std::vector<Reference> _references;
    std::size_t _errorCount = 0;
};

} // namespace platform
