#pragma once

#include "platform/core/Object.h"

#include <string>

namespace platform {

/// A plain data object saved as content, loaded at run time and shared by reference.
class AuthoredAsset : public Object {
public:
    /// The asset's name (its file name without extension).
    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The content path it was loaded from ("" for assets made in code).
    [[nodiscard]] const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    /// "Name (TypeName)".
    [[nodiscard]] std::string ToText() const override;

private:
    std::string _name;
    std::string _path;
};

} // namespace platform
