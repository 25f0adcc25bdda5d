/*
 * Renders a reflected type as indented text by appending to one string in a fixed order. Optional
 * facts add a line only when they are set. Defaults are read from a single new object made for
 * each call, and each value is flattened so that a nested one stays on its field's line.
 */
#include "TypeDescription.h"

#include "FieldDefaults.h"

#include "platform/content/JsonWriter.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/TextForm.h"

namespace loto {

namespace {

/// A value's JSON on one line: the writer's line breaks and indents become single spaces.
std::string OneLine(const platform::JsonNode& value)
{
    const std::string text = platform::JsonWriter::Write(value);
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line break and the indent after it become one space, and a break at the very end adds
        // nothing: "{", "  \"x\": 1", "}" on three lines come out as { "x": 1 }. Spaces that do
        // not follow a break are kept.
        if (text[i] != '\n') {
            line += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        if (i + 1 < text.size()) line += ' ';
    }
    return line;
}

std::string KindName(platform::ReflectedType::Kind kind)
{
    switch (kind) {
    case platform::ReflectedType::Kind::Component: return "component";
    case platform::ReflectedType::Kind::Asset: return "asset";
    case platform::ReflectedType::Kind::Struct: return "group of values";
    }
    // Reached only for a value no case names; without a default label, a compiler can warn when a
    // new kind is left out.
    return {};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

std::string TypeDescription::Text(const platform::ReflectedType& type)
{
    std::string text = type.Name() + " (" + KindName(type.GetKind()) + ")\n";
    const FieldDefaults defaults(type);
    for (const platform::FieldInfo& field : type.Fields()) {
        const platform::FieldAuthoring& authoring = field.authoring;
        // Indented less than the fields, so it reads as a title above the field that carries it.
        if (!authoring.heading.empty()) text += "  heading " + Quoted(authoring.heading) + "\n";
        text += "    " + field.name + ": " + field.kind();
        // Value needs an object to read from, so a type without a default constructor still lists
        // its fields, just without defaults.
        if (defaults.Available()) text += ", default " + OneLine(defaults.Value(field));
        text += "\n";
        if (!authoring.tooltip.empty()) text += "      tooltip " + Quoted(authoring.tooltip) + "\n";
        if (authoring.range)
            text += "      slider from " + platform::ToText(authoring.range->min) + " to " +
                    platform::ToText(authoring.range->max) + "\n";
        if (!authoring.unit.empty()) text += "      unit " + authoring.unit + "\n";
        // A hidden field stays in the listing and is only marked.
        if (!authoring.shown) text += "      not shown in the authoring tool\n";
    }
    if (type.Fields().empty()) text += "    no fields\n";
    for (const platform::ReflectedType* required : type.RequiredComponents())
        text += "  requires " + required->Name() + " on its entity\n";
    for (const platform::CommandInfo& command : type.Commands()) text += "  command " + Quoted(command.name) + "\n";
    if (const auto& entry = type.AssetMenu())
        text += "  created from " + Quoted(entry->path) + " as " + Quoted(entry->defaultName) + ", menu order " +
                std::to_string(entry->order) + "\n";
    if (type.DrawsWhenSelected()) text += "  draws when selected\n";
    return text;
}

} // namespace loto
