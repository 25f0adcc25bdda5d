#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class ReflectedType;
}

namespace loto {

/// A new asset file, made from an asset type's creation-menu entry as `loto-author new-asset` does.
class NewAssetFile {
public:
    /// Writes an asset of `type` with every field at its default into the content path folder `folder`
    /// ("" for the top of the content folder) of `contentFolder`, under the entry's default name or, when
    /// a file of that name exists, the first free "Name 1", "Name 2", ...; an existing file is never
    /// replaced. The new asset's content path, or nullopt with `error` set.
    [[nodiscard]] static std::optional<std::string> Write(const platform::ReflectedType& type,
                                                          const std::filesystem::path& contentFolder,
                                                          std::string_view folder, std::string& error);
};

} // namespace loto
