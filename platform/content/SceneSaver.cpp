/*
 * Turns a live entity tree into a scene document and puts text on disk in place of an old file.
 * Write walks the roots depth first; the field writers it calls can come back through
 * ReferenceText, which names targets from the id and template tables and adds ids as it goes.
 * KeepIdsOf fills those tables beforehand, while the tree still matches the file. The first
 * obstacle met is kept in one shared problem text, and Write then gives no document. ReplaceFile
 * is static and uses none of this state.
 */
#include "platform/content/SceneSaver.h"

#include "platform/content/AssetStore.h"
#include "platform/content/JsonWriter.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/AuthoredAsset.h"
#include "platform/core/Component.h"
#include "platform/core/EntityPath.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <charconv>
#include <cerrno>
#include <random>
#include <system_error>
#include <typeindex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SceneSaver::SceneSaver(std::span<const std::unique_ptr<SceneEntity>> roots) : _roots(roots) {}

JsonNode SceneSaver::ShortestNumbers(const JsonNode& node)
{
    switch (node.Kind()) {
    case JsonKind::Number: {
        // Integers pass through unchanged, so they do not become floating-point nodes.
        if (node.IsInteger()) return node;
        const double value = node.AsDouble();
        const auto single = static_cast<float>(value);
        // A value that needs double precision stays as it is. The single nearest 0.95 arrives
        // widened as 0.949999988079071 and passes this test; it is then printed as "0.95" and read
        // back as the double 0.95.
        if (static_cast<double>(single) != value) return node;
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, single);
        double shortest = 0.0;
        const auto parsed = std::from_chars(buffer, written.ptr, shortest);
        // The short double must narrow to the very same single, so that a reader storing a float
        // gets back the value that was saved.
        if (parsed.ec != std::errc() || static_cast<float>(shortest) != single) return node;
        return JsonNode(shortest);
    }
    case JsonKind::Array: {
        JsonNode array = JsonNode::MakeArray();
        for (const JsonNode& item : node.Items()) array.Push(ShortestNumbers(item));
        return array;
    }
    case JsonKind::Object: {
        JsonNode object = JsonNode::MakeObject();
        for (const auto& [key, value] : node.Members()) object.Add(key, ShortestNumbers(value));
        return object;
    }
    default: return node;
    }
}

void SceneSaver::KeepIdsOf(const JsonNode& file, AssetStore& store)
{
    if (const JsonNode* entities = file.Find("entities")) {
        const auto items = entities->Items();
        // Entries pair with entities by index alone, and the shorter list ends the pairing;
        // surplus entries on either side are ignored.
        for (std::size_t i = 0; i < items.size() && i < _roots.size(); ++i) KeepIdsOfEntity(items[i], *_roots[i]);
    }
    KeepTemplatesNamedIn(file, store);
}

void SceneSaver::KeepIdsOfEntity(const JsonNode& node, const SceneEntity& entity)
{
    auto keep = [this](const JsonNode& object, const Object& named) {
        // A missing, empty or non-string id leaves the object without one, so IdOf can make one
        // later. Kept ids also enter the used set, which stops a made id from repeating them.
        if (const JsonNode* id = object.Find("id"); id && id->IsString() && !id->AsString().empty()) {
            _ids[&named] = id->AsString();
            _usedIds.insert(id->AsString());
        }
    };
    keep(node, entity);
    if (const JsonNode* components = node.Find("components")) {
        const auto items = components->Items();
        const auto attached = entity.Components();
        for (std::size_t i = 0; i < items.size() && i < attached.size(); ++i) keep(items[i], *attached[i]);
    }
    if (const JsonNode* children = node.Find("children")) {
        const auto items = children->Items();
        const auto below = entity.Children();
        for (std::size_t i = 0; i < items.size() && i < below.size(); ++i) KeepIdsOfEntity(items[i], *below[i]);
    }
}

void SceneSaver::KeepTemplatesNamedIn(const JsonNode& node, AssetStore& store)
{
    if (node.IsString() && node.AsString().size() > 1 && node.AsString().front() == '@') {
        // The table is keyed by the address of the template's root, so an entry holds only while
        // that template lives. A path that loads no template adds nothing.
        if (auto* templ = store.Load<TemplateObject>(std::string_view(node.AsString()).substr(1)))
            _templatePaths[&templ->Root()] = node.AsString();
        return;
    }
    for (const JsonNode& item : node.Items()) KeepTemplatesNamedIn(item, store);
    for (const auto& [key, value] : node.Members()) KeepTemplatesNamedIn(value, store);
}

std::optional<JsonNode> SceneSaver::Write()
{
    // The first pass finds the objects that are referenced and gives them ids; the second writes those ids.
    for (int pass = 0; pass < 2; ++pass) {
        _problem.clear();
        JsonNode entities = JsonNode::MakeArray();
        // If A is written first and a later B refers to it, A gets its id only after its node was
        // built. The second pass finds that id in the table and writes it on A, matching the "#"
        // text in B.
        for (const auto& root : _roots) entities.Push(WriteEntity(*root));
        if (!_problem.empty()) return std::nullopt;
        if (pass == 1) {
            JsonNode file = JsonNode::MakeObject();
            file.Add("kind", JsonNode("scene"));
            file.Add("entities", std::move(entities));
            return ShortestNumbers(file);
        }
    }
    return std::nullopt;
}

JsonNode SceneSaver::WriteEntity(const SceneEntity& entity)
{
    JsonNode node = JsonNode::MakeObject();
    // This only looks an id up and never makes one, so entities that nothing refers to are written
    // without an id.
    if (auto id = _ids.find(&entity); id != _ids.end()) node.Add("id", JsonNode(id->second));
    node.Add("name", JsonNode(entity.Name()));
    if (entity.Tag() != "Untagged") node.Add("tag", JsonNode(entity.Tag()));
    if (entity.Layer() != 0) node.Add("layer", JsonNode(entity.Layer()));
    if (!entity.IsActiveSelf()) node.Add("active", JsonNode(false));
    if (entity.LocalPosition() != glm::vec3(0.0f))
        node.Add("position", FieldCodec<glm::vec3>::Write(entity.LocalPosition(), *this));
    // The constructor takes w first, so this is the identity. The comparison is exact: the negated
    // identity turns nothing either, yet it is written.
    if (entity.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        node.Add("rotation", FieldCodec<glm::quat>::Write(entity.LocalRotation(), *this));
    if (entity.LocalScale() != glm::vec3(1.0f))
        node.Add("scale", FieldCodec<glm::vec3>::Write(entity.LocalScale(), *this));
    // Checked before components and children are added, so the message blames the placement only.
    // A NaN compares unequal to its default and therefore always reaches this check.
    if (!JsonWriter::IsFinite(node) && _problem.empty())
        _problem = "the placement of the entity '" + entity.Name() + "' holds a number beyond the range of a content file";
    if (!entity.Components().empty()) {
        JsonNode components = JsonNode::MakeArray();
        for (const auto& component : entity.Components()) components.Push(WriteComponent(*component));
        node.Add("components", std::move(components));
    }
    if (!entity.Children().empty()) {
        JsonNode children = JsonNode::MakeArray();
        for (const auto& child : entity.Children()) children.Push(WriteEntity(*child));
        node.Add("children", std::move(children));
    }
    return node;
}

JsonNode SceneSaver::WriteComponent(const Component& component)
{
    JsonNode node = JsonNode::MakeObject();
    // The typeid of a reference gives the component's dynamic type, so the most derived type must
    // be registered.
    const ReflectedType* type = TypeRegistry::Find(typeid(component));
    if (!type) {
        if (_problem.empty()) _problem = "the component type of " + component.ToText() + " is not registered";
        return node;
    }
    node.Add("type", JsonNode(type->Name()));
    if (auto id = _ids.find(&component); id != _ids.end()) node.Add("id", JsonNode(id->second));
    if (!component.IsEnabled()) node.Add("enabled", JsonNode(false));
    JsonNode fields = JsonNode::MakeObject();
    for (const FieldInfo& field : type->Fields()) {
        // Writing a field may make ids, even for this component, whose own id was looked up above;
        // the second pass picks those up.
        JsonNode value = field.write(type->Address(component), *this);
        if (!JsonWriter::IsFinite(value) && _problem.empty())
            _problem = "the field '" + field.name + "' of " + component.ToText() +
                       " holds a number beyond the range of a content file (infinity or not a number)";
        fields.Add(field.name, std::move(value));
    }
    node.Add("fields", std::move(fields));
    return node;
}

bool SceneSaver::InScene(const SceneEntity& entity) const
{
    // Membership is decided by the topmost ancestor's address, so an entity at any depth counts
    // once its root is among the saver's roots.
    const SceneEntity* root = &entity;
    while (root->Parent()) root = root->Parent();
    for (const auto& candidate : _roots)
        if (candidate.get() == root) return true;
    return false;
}

// The object must be an entity or a component; for anything else the reference cast throws. The
// returned reference survives later insertions, because an unordered_map does not move its
// elements.
const std::string& SceneSaver::IdOf(const Object& object)
{
    if (auto found = _ids.find(&object); found != _ids.end()) return found->second;
    std::string base;
    if (const auto* entity = dynamic_cast<const SceneEntity*>(&object)) base = EntityPath::Of(*entity).ToText();
    else {
        const auto& component = dynamic_cast<const Component&>(object);
        base = EntityPath::Of(component.Entity()).ToText() + ":" + component.TypeName();
    }
    std::string id = base;
    // If "House/Door" is taken, "House/Door~2" is tried, then "House/Door~3", until one is free.
    for (int suffix = 2; _usedIds.contains(id); ++suffix) id = base + "~" + std::to_string(suffix);
    _usedIds.insert(id);
    return _ids.emplace(&object, std::move(id)).first->second;
}

std::string SceneSaver::ReferenceText(const Object& object)
{
    // The bare "#" only lets the walk go on; the recorded problem makes Write drop the document.
    // Later problems do not replace the first.
    auto refuse = [this, &object](std::string why) {
        if (_problem.empty()) _problem = "a reference to " + object.ToText() + " cannot be saved: " + std::move(why);
        return std::string("#");
    };
    if (const auto* asset = dynamic_cast<const AuthoredAsset*>(&object)) {
        if (asset->Path().empty()) return refuse("the asset was not loaded from the content folder");
        return "@" + asset->Path();
    }
    if (const auto* entity = dynamic_cast<const SceneEntity*>(&object)) {
        // The scene is tried before the templates. Only template roots are in the table, so an
        // entity below a template's root is refused.
        if (InScene(*entity)) return "#" + IdOf(*entity);
        if (auto templ = _templatePaths.find(entity); templ != _templatePaths.end()) return templ->second;
        return refuse("the entity is not in this scene");
    }
    const auto& component = dynamic_cast<const Component&>(object);
    if (InScene(component.Entity())) return "#" + IdOf(component);
    if (auto templ = _templatePaths.find(&component.Entity()); templ != _templatePaths.end()) {
        // A template path can stand only for the first component of its exact type on the root.
        // With two of one type there, the first gives the path and the second is refused.
        const std::type_index wanted = typeid(component);
        for (const auto& other : component.Entity().Components()) {
            const Component& candidate = *other;
            if (std::type_index(typeid(candidate)) != wanted) continue;
            if (&candidate == &component) return templ->second;
            return refuse("it is not the first of its type on the template's root");
        }
    }
    return refuse("the component is not in this scene");
}

bool SceneSaver::ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string& error)
{
    const auto failed = [&error, &file](std::string why) {
        error = "cannot save " + file.string() + ": " + std::move(why);
        return false;
    };
    // Reads errno when called, so it must run before another system call can change it; discard
    // receives the text already made, before it closes and unlinks.
    const auto lastError = [] { return std::error_code(errno, std::generic_category()).message(); };
    // The original's mode for the new file; a new file gets the usual mode less the process's mask.
    mode_t mode = 0666;
    bool replacing = false;
    struct stat original {};
    // lstat looks at the name itself, so a link is seen as a link and not as its target.
    if (::lstat(file.c_str(), &original) == 0) {
        if (S_ISLNK(original.st_mode)) return failed("it is a symbolic link, which saving would replace by a file");
        if (!S_ISREG(original.st_mode)) return failed("it is not a regular file");
        // A rename needs write permission on the folder, not on the file, so a read-only file has
        // to be refused here. The owner bit is tested as well because access succeeds for root
        // regardless.
        if ((original.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0) return failed("it is read-only");
        // Keeps the permission, set-id and sticky bits and drops the file type.
        mode = original.st_mode & 07777;
        replacing = true;
    } else if (errno != ENOENT) {
        return failed(lastError());
    }

    // A new name no one else uses: created exclusively, so neither an existing file nor a link is opened.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::random_device random;
    std::filesystem::path temporary;
    int descriptor = -1;
    // Only a name collision leads to another try, with a fresh random suffix, at most 16 times.
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        temporary = file;
        temporary += ".saving-" + std::to_string(random());
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST) return failed("cannot create a file beside it (" + lastError() + ")");
    }
    if (descriptor < 0) return failed("cannot create a file beside it (" + lastError() + ")");
    const auto discard = [&](std::string why) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return failed(std::move(why));
    };
    // open applies the process's mask to the mode: an original 0664 under mask 022 would come out
    // as 0644. This restores the full mode.
    if (replacing && ::fchmod(descriptor, mode) != 0) return discard(lastError());
    // One write may take only part of the text, so the loop goes on from what was accepted and
    // repeats an interrupted call. Empty text gives an empty file.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return discard(lastError());
        written += static_cast<std::size_t>(count);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file.
    if (::fsync(descriptor) != 0) return discard(lastError());
    // Closing can still report a write error. The discard helper is not used here, as it would
    // close the descriptor a second time.
    if (::close(descriptor) != 0) {
        ::unlink(temporary.c_str());
        return failed(lastError());
    }
    // Within one folder the rename swaps the files in one step, so a reader opening the name finds
    // either the old text or the new.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string why = lastError();
        ::unlink(temporary.c_str());
        return failed(why);
    }
    // The rename lasts a power cut only once the folder is on disk too. The file is replaced either way, so
    // a folder that cannot be flushed (some file systems refuse) does not make the save a failure.
    if (const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

} // namespace platform
