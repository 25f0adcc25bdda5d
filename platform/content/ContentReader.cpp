#include "platform/content/ContentReader.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/NameList.h"
#include "platform/core/NearestName.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <typeindex>
#include <variant>

namespace platform {

namespace {

std::string Found(const JsonNode& node) { return ", found " + std::string(node.KindName()); }

/// The suggestion for a misspelt type name: the nearest creatable type of that kind.
std::string NearestTypeName(std::string_view name, ReflectedType::Kind kind)
{
    NearestName nearest(name);
    for (const ReflectedType* type : TypeRegistry::All())
        if (type->GetKind() == kind && type->CanCreate()) nearest.Consider(type->Name());
    return nearest.Suggestion();
}

/// "; did you mean '#id'?" (or '@path') for a reference to nothing, when a valid one is near.
std::string SuggestedReference(char sigil, const NearestName& nearest)
{
    return nearest.Best().empty() ? std::string() : NearestName::SuggestionOf(sigil + nearest.Best());
}

// "TeleportWaypoint" reads as "a TeleportWaypoint"; phrases that already have an article stay as they are.
std::string WithArticle(const std::string& expected)
{
    if (expected.starts_with("a ") || expected.starts_with("an ")) return expected;
    // Only the first letter counts, not the sound: "Entity" gives "an Entity".
    const bool vowel = !expected.empty() && std::string_view("AEIOUaeiou").find(expected.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + expected;
}

std::string Describe(const Object& object)
{
    if (const auto* entity = dynamic_cast<const SceneEntity*>(&object)) return "the entity '" + entity->Name() + "'";
    // A template also comes out of the store as an AuthoredAsset, so it is tested before the
    // fallback below would call it an asset.
    if (dynamic_cast<const TemplateObject*>(&object)) return "the template " + object.ToText();
    if (dynamic_cast<const Component*>(&object)) return "the component " + object.ToText();
    return "the asset " + object.ToText();
}

} // namespace

// _fileName is built from the member _path, because the parameter has been moved from by then.
// This relies on _path being declared before _fileName.
ContentReader::ContentReader(AssetStore& store, std::string path)
    : _store(store), _path(std::move(path)), _fileName(ContentPath::FileName(_path))
{
}

void ContentReader::ErrorAt(int line, int column, std::string message)
{
    // FailedSince compares this count, so an error logged without passing here would not cause a
    // component or asset to be dropped.
    ++_errorCount;
    Log::Error(ContentError{_fileName, line, column, std::move(message)}.ToText());
}

void ContentReader::Error(const JsonNode& at, std::string message) { ErrorAt(at.line, at.column, std::move(message)); }

std::optional<JsonNode> ContentReader::Parse(std::string_view text)
{
    auto parsed = JsonReader::Parse(text, _fileName);
    if (auto* error = std::get_if<ContentError>(&parsed)) {
        // This goes straight to the log and leaves the count alone; no object has been read yet
        // that a checkpoint could cover.
        Log::Error(error->ToText());
        return std::nullopt;
    }
    return std::get<JsonNode>(std::move(parsed));
}

std::string ContentReader::Kind(const JsonNode& root)
{
    if (!root.IsObject()) {
        Error(root, "expected a content file object {\"kind\": ...}" + Found(root));
        return {};
    }
    const JsonNode* kind = root.Find("kind");
    if (!kind) {
        Error(root, "expected \"kind\": \"scene\", \"template\" or \"asset\"");
        return {};
    }
    if (kind->IsString() && (kind->AsString() == "scene" || kind->AsString() == "template" || kind->AsString() == "asset"))
        return kind->AsString();
    Error(*kind, "expected the kind \"scene\", \"template\" or \"asset\"" +
                     (kind->IsString() ? ", found \"" + kind->AsString() + "\"" : Found(*kind)));
    return {};
}

void ContentReader::RejectUnknownKeys(const JsonNode& object, std::initializer_list<std::string_view> known,
                                      std::string_view what)
{
    for (const auto& [key, value] : object.Members()) {
        bool isKnown = false;
        for (std::string_view name : known) isKnown = isKnown || key == name;
        if (isKnown) continue;
        Error(value, "unknown " + std::string(what) + " key '" + key + "' (expected one of: " + NameList(known) +
                         ")" + NearestName(key).ConsiderAll(known).Suggestion());
    }
}

std::optional<std::vector<std::unique_ptr<SceneEntity>>> ContentReader::ReadScene(const JsonNode& root)
{
    RejectUnknownKeys(root, {"kind", "entities"}, "scene file");
    std::vector<std::unique_ptr<SceneEntity>> roots;
    const JsonNode* entities = root.Find("entities");
    // A scene without "entities" is valid and empty, which differs from nullopt, the result for a
    // file that is left out.
    if (!entities) return roots;
    if (!entities->IsArray()) {
        Error(*entities, "expected an array of entities" + Found(*entities));
        return std::nullopt;
    }
    // A refused root entity costs only itself; the scene keeps the others.
    for (const JsonNode& item : entities->Items())
        if (auto entity = ReadEntity(item)) roots.push_back(std::move(entity));
    return roots;
}

std::unique_ptr<TemplateObject> ContentReader::ReadTemplate(const JsonNode& root)
{
    RejectUnknownKeys(root, {"kind", "entity"}, "template file");
    const JsonNode* entity = root.Find("entity");
    if (!entity) {
        Error(root, "expected the template's \"entity\"");
        return nullptr;
    }
    std::unique_ptr<SceneEntity> built = ReadEntity(*entity);
    // ReadEntity has already logged the reason, so no second error is added.
    if (!built) return nullptr;
    return std::make_unique<TemplateObject>(std::move(built));
}

std::unique_ptr<AuthoredAsset> ContentReader::ReadAsset(const JsonNode& root)
{
    RejectUnknownKeys(root, {"kind", "type", "fields"}, "asset file");
    const JsonNode* typeName = root.Find("type");
    if (!typeName || !typeName->IsString()) {
        Error(typeName ? *typeName : root, "expected the asset's \"type\" as text" + (typeName ? Found(*typeName) : ""));
        return nullptr;
    }
    const ReflectedType* type = TypeRegistry::Find(typeName->AsString());
    if (!type) {
        Error(*typeName, "unknown asset type '" + typeName->AsString() + "'" +
                             NearestTypeName(typeName->AsString(), ReflectedType::Kind::Asset));
        return nullptr;
    }
    if (type->Type() == std::type_index(typeid(TemplateObject))) {
        Error(*typeName, "a template is written as a file of \"kind\": \"template\"");
        return nullptr;
    }
    if (type->GetKind() != ReflectedType::Kind::Asset || !type->CanCreate()) {
        Error(*typeName, "'" + type->Name() + "' is not an asset type that content can create");
        return nullptr;
    }
    std::unique_ptr<AuthoredAsset> asset = type->CreateAsset();
    const Checkpoint before = Mark();
    if (const JsonNode* fields = root.Find("fields")) ReadFields(*type, type->Address(*asset), *fields);
    if (FailedSince(before)) return nullptr;
    return asset;
}

// Only checks the id; DeclareId records it later, once the caller knows that the object stays. A
// malformed id is reported but returns true with `id` left empty, so the object is kept without
// one.
bool ContentReader::CheckId(const JsonNode& object, std::string& id)
{
    const JsonNode* node = object.Find("id");
    if (!node) return true;
    if (!node->IsString() || node->AsString().empty()) {
        Error(*node, "expected a non-empty text id" + (node->IsString() ? std::string() : Found(*node)));
        return true;
    }
    if (_ids.contains(node->AsString())) {
        Error(*node, "the id '" + node->AsString() + "' is already used in this file");
        return false;
    }
    id = node->AsString();
    return true;
}

void ContentReader::DeclareId(const std::string& id, Object& named)
{
    // The map holds plain pointers. Moving a unique_ptr does not move its object, so they stay
    // valid when the object is handed to its parent, but the object itself has to outlive
    // ResolveReferences.
    if (!id.empty()) _ids.emplace(id, &named);
}

std::unique_ptr<SceneEntity> ContentReader::ReadEntity(const JsonNode& node)
{
    if (!node.IsObject()) {
        Error(node, "expected an entity object" + Found(node));
        return nullptr;
    }
    const JsonNode* name = node.Find("name");
    if (!name || !name->IsString()) {
        Error(name ? *name : node, "expected the entity's \"name\" as text" + (name ? Found(*name) : ""));
        return nullptr;
    }
    std::string id;
    if (!CheckId(node, id)) return nullptr;
    auto entity = std::make_unique<SceneEntity>(name->AsString());
    DeclareId(id, *entity);
    RejectUnknownKeys(node, {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
                      "entity");

    if (const JsonNode* tag = node.Find("tag")) {
        if (tag->IsString()) entity->SetTag(tag->AsString());
        else Error(*tag, "expected the tag as text" + Found(*tag));
    }
    if (const JsonNode* layer = node.Find("layer")) {
        if (!layer->IsInteger()) Error(*layer, "expected a layer number from 0 to 31" + Found(*layer));
        else if (layer->AsInt() < 0 || layer->AsInt() > 31)
            Error(*layer, "layer " + std::to_string(layer->AsInt()) + " is out of range (expected 0 to 31)");
        else entity->SetLayer(static_cast<int>(layer->AsInt()));
    }
    if (const JsonNode* active = node.Find("active")) {
        bool value = true;
        FieldCodec<bool>::Read(*active, *this, value);
        entity->SetActive(value);
    }
    if (const JsonNode* position = node.Find("position")) {
        glm::vec3 value = entity->LocalPosition();
        FieldCodec<glm::vec3>::Read(*position, *this, value);
        entity->SetLocalPosition(value);
    }
    if (const JsonNode* rotation = node.Find("rotation")) {
        glm::quat value = entity->LocalRotation();
        FieldCodec<glm::quat>::Read(*rotation, *this, value);
        entity->SetLocalRotation(value);
    }
    if (const JsonNode* scale = node.Find("scale")) {
        glm::vec3 value = entity->LocalScale();
        FieldCodec<glm::vec3>::Read(*scale, *this, value);
        entity->SetLocalScale(value);
    }
    if (const JsonNode* components = node.Find("components")) {
        if (!components->IsArray()) Error(*components, "expected an array of components" + Found(*components));
        std::vector<std::pair<std::type_index, const JsonNode*>> read;
        for (const JsonNode& item : components->Items())
            if (auto component = ReadComponent(item)) {
                const Component& attached = entity->Attach(std::move(component));
                read.emplace_back(typeid(attached), &item);
            }
        // After all of them, so that a required component listed later in the file counts.
        for (const auto& [type, item] : read)
            for (const ReflectedType* added : entity->AddRequiredComponents(type))
                Log::Info(ContentError{_fileName, item->line, item->column,
                                       TypeRegistry::Find(type)->Name() + " requires the component " + added->Name() +
                                           " on its entity '" + entity->Name() + "': one was added"}
                              .ToText());
    }
    if (const JsonNode* children = node.Find("children")) {
        if (!children->IsArray()) Error(*children, "expected an array of child entities" + Found(*children));
        for (const JsonNode& item : children->Items())
            if (auto child = ReadEntity(item)) entity->AddChild(std::move(child));
    }
    return entity;
}

std::unique_ptr<Component> ContentReader::ReadComponent(const JsonNode& node)
{
    if (!node.IsObject()) {
        Error(node, "expected a component object" + Found(node));
        return nullptr;
    }
    const JsonNode* typeName = node.Find("type");
    if (!typeName || !typeName->IsString()) {
        Error(typeName ? *typeName : node, "expected the component's \"type\" as text" + (typeName ? Found(*typeName) : ""));
        return nullptr;
    }
    const ReflectedType* type = TypeRegistry::Find(typeName->AsString());
    if (!type) {
        Error(*typeName, "unknown component type '" + typeName->AsString() + "'" +
                             NearestTypeName(typeName->AsString(), ReflectedType::Kind::Component));
        return nullptr;
    }
    if (type->GetKind() != ReflectedType::Kind::Component || !type->CanCreate()) {
        Error(*typeName, "'" + type->Name() + "' is not a component type that content can create");
        return nullptr;
    }
    std::string id;
    if (!CheckId(node, id)) return nullptr;
    std::unique_ptr<Component> component = type->CreateComponent();
    const Checkpoint before = Mark();
    RejectUnknownKeys(node, {"type", "id", "enabled", "fields"}, "component");
    if (const JsonNode* enabled = node.Find("enabled")) {
        bool value = true;
        FieldCodec<bool>::Read(*enabled, *this, value);
        component->SetEnabled(value);
    }
    if (const JsonNode* fields = node.Find("fields")) ReadFields(*type, type->Address(*component), *fields);
    if (FailedSince(before)) return nullptr;
    DeclareId(id, *component);
    return component;
}

ContentReader::Checkpoint ContentReader::Mark() const { return Checkpoint{_errorCount, _references.size()}; }

// With a mark at 2 errors and 5 references, fields that add 3 references and 1 error leave counts
// of 3 and 8; the errors differ, so the references from index 5 on go and the first 5 stay.
// Components and assets are not nested in one another, so everything past the mark belongs to the
// one object.
bool ContentReader::FailedSince(const Checkpoint& checkpoint)
{
    if (_errorCount == checkpoint.errors) return false;
    // The object is left out: forget the references its fields asked for, which point into it.
    _references.erase(_references.begin() + static_cast<std::ptrdiff_t>(checkpoint.references), _references.end());
    return true;
}

void ContentReader::ReadFields(const ReflectedType& type, void* address, const JsonNode& fields)
{
    if (!fields.IsObject()) return Error(fields, "expected an object of fields" + Found(fields));
    detail::ReadMembers(type, address, fields, *this);
}

// Expects `at` to be a text node. Text without '#' or '@' fails at once, inside the owner's
// checkpoint, and so drops the owner. A reference that fails later in Resolve only stays empty, as
// the checkpoints are over by then.
void ContentReader::DeferReference(const JsonNode& at, std::function<bool(Object*)> assign, std::string expected)
{
    const std::string& text = at.AsString();
    if (!text.starts_with('#') && !text.starts_with('@'))
        return Error(at, "expected a reference \"#id\" or \"@path\", found \"" + text + "\"");
    // Text and position are copied, so the JSON node need not live until the reference is
    // resolved.
    _references.push_back(Reference{text, at.line, at.column, std::move(assign), std::move(expected)});
}

void ContentReader::ResolveReferences()
{
    // Resolving may load other files, whose readers are their own; this file's list does not grow here.
    const std::vector<Reference> references = std::move(_references);
    // A second call finds an empty list and does nothing.
    _references.clear();
    for (const Reference& reference : references) Resolve(reference);
}

void ContentReader::Resolve(const Reference& reference)
{
    const std::string& text = reference.text;
    auto wrongKind = [&](const Object& found) {
        ErrorAt(reference.line, reference.column,
                "expected " + WithArticle(reference.expected) + ", found '" + text + "' (" + Describe(found) + ")");
    };
    if (text.front() == '#') {
        auto it = _ids.find(text.substr(1));
        if (it == _ids.end()) {
            std::vector<std::string_view> ids;
            for (const auto& entry : _ids) ids.push_back(entry.first);
            std::ranges::sort(ids); // ties go to the first offered: not to the map's hash order
            return ErrorAt(reference.line, reference.column,
                           "'" + text + "' names no entity or component of this file" +
                               SuggestedReference('#', NearestName(text.substr(1)).ConsiderAll(ids)));
        }
        if (!reference.assign(it->second)) wrongKind(*it->second);
        return;
    }
    const std::string path = text.substr(1);
    if (auto problem = ContentPath::Problem(path))
        return ErrorAt(reference.line, reference.column, "asset path '" + path + "' is refused: " + *problem);
    AuthoredAsset* asset = _store.Load<AuthoredAsset>(path);
    if (!asset)
        return ErrorAt(reference.line, reference.column,
                       "'" + text + "' names no asset or template in the content folder" +
                           SuggestedReference('@', NearestName(path).ConsiderAll(_store.Files().List(""))));
    if (reference.assign(asset)) return;
    if (auto* templ = dynamic_cast<TemplateObject*>(asset))
        if (reference.assign(&templ->Root())) return;
    wrongKind(*asset);
}

} // namespace platform
