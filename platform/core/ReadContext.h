#pragma once

#include <functional>
#include <string>

namespace platform {

class JsonNode;
class Object;

/// What a field reader reports to and asks of the content loader.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// One content error at a value: "expected …" messages name what the value should have been.
    virtual void Error(const JsonNode& at, std::string message) = 0;
    /// Resolves the reference text at `at` once every object of the file exists. `assign` returns false
    /// when the object found is not of the expected kind; `expected` names that kind for the error line.
    virtual void DeferReference(const JsonNode& at, std::function<bool(Object*)> assign, std::string expected) = 0;
};

/// What a field writer asks of the content saver.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// The reference text for an object ("#id" inside the file, "@path" for an asset or template).
    virtual std::string ReferenceText(const Object& object) = 0;
};

} // namespace platform
