/*
 * Loads assets and templates from the content files on demand, keeps them by path, and drops those
 * that nothing live refers to. Find and FindAll both go through Examine, which reads a path,
 * stores the asset and then resolves its references, which can lead back into the store for
 * further paths. _examined remembers the paths already tried, so a bad or missing file is not read
 * twice; FreeUnreferenced has to erase a path there together with its asset, or the file would
 * never be read again.
 */
#include "platform/content/AssetStore.h"

#include "platform/content/AssetHolder.h"
#include "platform/content/ContentPath.h"
#include "platform/content/ContentReader.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ReflectedType.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// Files of the content folder that are not assets: the build settings and the player's scenarios.
bool IsReserved(std::string_view path)
{
    return path == "BuildSettings" || path == "Scenarios" || ContentPath::IsUnder(path, "Scenarios");
}

using Hold = std::function<void(const Object&)>;

// Every object that the authored fields of `object` refer to: the references a copy would follow.
void VisitReferences(Object& object, const Hold& hold)
{
    // typeid gives the dynamic type, so the fields followed are those of the concrete class; an
    // unregistered type contributes no references.
    const ReflectedType* type = TypeRegistry::Find(typeid(object));
    if (!type || !type->CanCreate()) return;
    type->Remap(object, [&hold](Object* referenced) -> Object* {
        hold(*referenced);
        return nullptr; // keeps the reference as it is
    });
}

// The references of every component of a tree, and what its asset holders name.
void VisitTree(const SceneEntity& entity, const Hold& hold)
{
    for (const auto& component : entity.Components()) {
        VisitReferences(*component, hold);
        if (const auto* holder = dynamic_cast<const AssetHolder*>(component.get())) holder->VisitHeldAssets(hold);
    }
    for (const auto& child : entity.Children()) VisitTree(*child, hold);
}

} // namespace

AssetStore::AssetStore() = default;

AssetStore::AssetStore(std::filesystem::path folder) : _files(ContentFiles::Folder(std::move(folder))) {}

AssetStore::AssetStore(ContentFiles files) : _files(std::move(files)) {}

AssetStore::~AssetStore() = default;

AuthoredAsset& AssetStore::Add(std::string path, std::unique_ptr<AuthoredAsset> asset)
{
    if (auto problem = ContentPath::Problem(path)) throw std::invalid_argument("asset path '" + path + "': " + *problem);
    if (!asset) throw std::invalid_argument("no asset given for '" + path + "'");
    if (_assets.contains(path)) throw std::logic_error("an asset is already stored at '" + path + "'");
    asset->SetName(std::string(ContentPath::Name(path)));
    asset->SetPath(path);
    // Keeps FindAll from reading a file that lies at the same path as the added asset.
    _examined.insert(path);
    _added.insert(path);
    return *_assets.emplace(std::move(path), std::move(asset)).first->second;
}

AuthoredAsset* AssetStore::Find(std::string_view path)
{
    if (auto problem = ContentPath::Problem(path)) {
        Log::Error("Asset path '" + std::string(path) + "' is refused: " + *problem);
        return nullptr;
    }
    // Loaded assets must be looked up first: their paths are in _examined too, so the next test
    // alone would report them absent.
    if (auto it = _assets.find(path); it != _assets.end()) return it->second.get();
    if (_examined.contains(path) || IsReserved(path)) return nullptr;
    return Examine(std::string(path));
}

std::vector<AuthoredAsset*> AssetStore::FindAll(std::string_view folder)
{
    if (!folder.empty())
        if (auto problem = ContentPath::Problem(folder)) {
            Log::Error("Asset folder '" + std::string(folder) + "' is refused: " + *problem);
            return {};
        }
    for (const std::string& path : _files.List(folder))
        if (!_examined.contains(path) && !IsReserved(path)) Examine(path);
    std::vector<AuthoredAsset*> found;
    // Starts at the folder name plus '/', because a sibling such as "Missions-old" sorts between
    // "Missions" and "Missions/A" ('-' comes before '/'). From there the paths below the folder
    // are contiguous, so the first one outside it ends the walk.
    for (auto it = folder.empty() ? _assets.begin() : _assets.lower_bound(std::string(folder) + '/'); it != _assets.end();
         ++it) {
        if (!ContentPath::IsUnder(it->first, folder)) break;
        found.push_back(it->second.get());
    }
    return found;
}

AuthoredAsset* AssetStore::Examine(const std::string& path)
{
    // Marked before the read, so a failed read or parse is remembered as well and its errors are
    // not logged again.
    _examined.insert(path);
    const std::optional<std::string> text = _files.Read(path);
    if (!text) return nullptr;
    auto reader = std::make_unique<ContentReader>(*this, path);
    const std::optional<JsonNode> root = reader->Parse(*text);
    if (!root) return nullptr;
    const std::string kind = reader->Kind(*root);
    std::unique_ptr<AuthoredAsset> asset;
    if (kind == "asset") asset = reader->ReadAsset(*root);
    else if (kind == "template") asset = reader->ReadTemplate(*root);
    if (!asset) return nullptr;
    asset->SetName(std::string(ContentPath::Name(path)));
    asset->SetPath(path);
    // Stored before its references resolve, so that files referring to each other find one another. The
    // references resolve from a work-list, not by recursion, so a long chain of files cannot exhaust the stack.
    AuthoredAsset& stored = *_assets.emplace(path, std::move(asset)).first->second;
    _unresolved.push_back(std::move(reader));
    // A nested call, made while another reader resolves, only queues its own reader and returns an
    // asset whose references are still open; the outermost call drains the queue. If A refers to B
    // and B to C, resolving A queues B, the loop then resolves B, which queues C, and so on
    // without the calls nesting deeper.
    if (_resolving) return &stored;
    _resolving = true;
    while (!_unresolved.empty()) {
        // Taken off the list before it resolves, because resolving can push new readers onto the
        // same vector.
        const std::unique_ptr<ContentReader> next = std::move(_unresolved.back());
        _unresolved.pop_back();
        next->ResolveReferences();
    }
    _resolving = false;
    return &stored;
}

void AssetStore::FreeUnreferenced(std::span<const Scene* const> liveScenes)
{
    // The asset each referable object belongs to: an asset to itself, a template's entities to the template.
    std::unordered_map<const Object*, AuthoredAsset*> owners;
    for (const auto& [path, asset] : _assets) {
        owners.emplace(asset.get(), asset.get());
        if (const auto* templ = dynamic_cast<const TemplateObject*>(asset.get())) owners.emplace(&templ->Root(), asset.get());
    }
    std::unordered_set<const AuthoredAsset*> held;
    std::vector<AuthoredAsset*> unvisited; // held, their own references not followed yet
    const Hold hold = [&](const Object& object) {
        const Object* key = &object;
        // Reduces a component to its entity and an entity to its topmost parent, since owners
        // lists a template's tree by its root alone. An object of a live scene ends at a scene
        // root, finds no owner and is ignored.
        if (const auto* component = dynamic_cast<const Component*>(key)) key = &component->Entity();
        if (const auto* entity = dynamic_cast<const SceneEntity*>(key)) {
            while (entity->Parent()) entity = entity->Parent();
            key = entity;
        }
        const auto owner = owners.find(key);
        // The insert succeeds only the first time, so an asset is queued once and reference cycles
        // come to an end.
        if (owner != owners.end() && held.insert(owner->second).second) unvisited.push_back(owner->second);
    };

    // Assets made in code are starting points like the live scenes. They are held from here on, so
    // they are never erased below and the lookup by path finds them.
    for (const std::string& path : _added) hold(*_assets.find(path)->second);
    for (const Scene* scene : liveScenes)
        for (const auto& root : scene->Roots()) VisitTree(*root, hold);
    while (!unvisited.empty()) {
        AuthoredAsset* asset = unvisited.back();
        unvisited.pop_back();
        if (const auto* templ = dynamic_cast<const TemplateObject*>(asset)) VisitTree(templ->Root(), hold);
        else VisitReferences(*asset, hold);
    }

    for (auto it = _assets.begin(); it != _assets.end();) {
        if (held.contains(it->second.get())) {
            ++it;
            continue;
        }
        _examined.erase(it->first); // read again at the next request
        it = _assets.erase(it);
    }
}

const BuildSettings& AssetStore::Build()
{
    // Read once and kept for the life of the store; FreeUnreferenced leaves it alone.
    if (!_build) _build = BuildSettings::Read(_files);
    return *_build;
}

} // namespace platform
