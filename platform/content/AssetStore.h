#pragma once

#include "platform/content/BuildSettings.h"
#include "platform/content/ContentFiles.h"
#include "platform/core/AuthoredAsset.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentReader;
class Scene;

/// The store behind the runtime asset folder: assets and templates by content path, loaded on first
/// request from the content files and owned by the store until it goes or frees them.
///
/// A file is read at most once while its asset stays loaded: an asset or template file that is bad gives
/// its error lines the first time it is asked for and reads as absent afterwards. An asset read from a
/// file that FreeUnreferenced drops is read again from its file at the next request. BuildSettings.json
/// and the files under "Scenarios" are never read as assets.
class AssetStore {
public:
    /// A store of assets added in code only.
    AssetStore();
    /// A store on the content folder at `folder`.
    explicit AssetStore(std::filesystem::path folder);
    /// A store on the given files (a folder on disk or files held in memory).
    explicit AssetStore(ContentFiles files);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    ~AssetStore();

    /// Adds an asset made in code at a valid content path not taken yet; the store owns it from now on and,
    /// having no file to read it back from, never frees it.
    AuthoredAsset& Add(std::string path, std::unique_ptr<AuthoredAsset> asset);

    /// The asset or template of type T at a content path, loaded if need be; nullptr when there is none,
    /// when it is of another type, or when its file is left out.
    template <typename T>
    [[nodiscard]] T* Load(std::string_view path)
    {
        return dynamic_cast<T*>(Find(path));
    }

    /// Every asset or template of type T whose path lies below `folder` ("" for the whole folder),
    /// loaded if need be, in ascending byte order of content path ("Missions/A10" before "Missions/A2").
    template <typename T>
    [[nodiscard]] std::vector<T*> LoadAll(std::string_view folder)
    {
        std::vector<T*> found;
        for (AuthoredAsset* asset : FindAll(folder))
            if (auto* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
        return found;
    }

    /// Drops every asset read from a file that no live object holds; the live objects are the entities of
    /// `liveScenes` with their components. An asset is held by an authored reference (a field, an event's
    /// target) of a live component or of a held asset, to it or to an object of its template, by what a
    /// live AssetHolder component names, and by being made in code. References to a dropped asset and to
    /// the objects of a dropped template read as absent.
    void FreeUnreferenced(std::span<const Scene* const> liveScenes);

    /// The files the store reads.
    [[nodiscard]] const ContentFiles& Files() const { return _files; }
    /// The build settings of the content, read on first request.
    [[nodiscard]] const BuildSettings& Build();

private:
    AuthoredAsset* Find(std::string_view path);
    std::vector<AuthoredAsset*> FindAll(std::string_view folder);
    AuthoredAsset* Examine(const std::string& path);

    ContentFiles _files;
    std::map<std::string, std::unique_ptr<AuthoredAsset>, std::less<>> _assets;
    std::set<std::string, std::less<>> _examined; // paths whose file has been read (or found missing)
    std::set<std::string, std::less<>> _added;    // paths of the assets made in code
    std::optional<BuildSettings> _build;
    std::vector<std::unique_ptr<ContentReader>> _unresolved; // files read whose references wait to resolve
    bool _resolving = false;
};

} // namespace platform
