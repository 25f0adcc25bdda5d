#include "platform/content/AssetStore.h"

#include "platform/content/ContentPath.h"
#include "platform/content/ContentReader.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Log.h"

#include <stdexcept>

namespace platform {

namespace {

// Files of the content folder that are not assets: the build settings and the player's scenarios.
bool IsReserved(std::string_view path)
{
    return path == "BuildSettings" || path == "Scenarios" || ContentPath::IsUnder(path, "Scenarios");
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
    _examined.insert(path);
    return *_assets.emplace(std::move(path), std::move(asset)).first->second;
}

AuthoredAsset* AssetStore::Find(std::string_view path)
{
    if (auto problem = ContentPath::Problem(path)) {
        Log::Error("Asset path '" + std::string(path) + "' is refused: " + *problem);
        return nullptr;
    }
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
    for (auto it = folder.empty() ? _assets.begin() : _assets.lower_bound(std::string(folder) + '/'); it != _assets.end();
         ++it) {
        if (!ContentPath::IsUnder(it->first, folder)) break;
        found.push_back(it->second.get());
    }
    return found;
}

AuthoredAsset* AssetStore::Examine(const std::string& path)
{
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
    if (_resolving) return &stored;
    _resolving = true;
    while (!_unresolved.empty()) {
        const std::unique_ptr<ContentReader> next = std::move(_unresolved.back());
        _unresolved.pop_back();
        next->ResolveReferences();
    }
    _resolving = false;
    return &stored;
}

const BuildSettings& AssetStore::Build()
{
    if (!_build) _build = BuildSettings::Read(_files);
    return *_build;
}

} // namespace platform
