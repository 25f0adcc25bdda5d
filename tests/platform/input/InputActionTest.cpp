/*
 * Checks input actions: finding them by name through their map, performing them, and reading a
 * whole asset from JSON. An action passes a performance on to its listeners only while it is
 * enabled, and it starts out disabled. The last test fills an asset through the type registry,
 * field by field, with a small reader that collects errors.
 */
#include "platform/PlatformTypes.h"
#include "platform/content/JsonReader.h"
#include "platform/core/ReadContext.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputActionAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::InputAction;
using platform::InputActionAsset;

// Teleport is put into both maps on purpose, so that a lookup is unambiguous only when the map is
// chosen first.
void AddMaps(InputActionAsset& asset)
{
    auto& xr = asset.AddMap("XRActions Tolvex");
    xr.AddAction("Select");
    xr.AddAction("Teleport");
    asset.AddMap("UI").AddAction("Teleport");
}

/// Reads fields of one object straight from JSON and keeps the errors; references are not expected.
class FieldReader final : public platform::ReadContext {
public:
    void Error(const platform::JsonNode&, std::string message) override { errors.push_back(std::move(message)); }
    // A deferred reference is recorded as an error too, so one check for an empty list covers both
    // kinds of surprise.
    void DeferReference(const platform::JsonNode&, std::function<bool(platform::Object*)>, std::string expected) override
    {
        errors.push_back("unexpected reference to " + expected);
    }

    std::vector<std::string> errors;
};

TEST(InputActionTest, MapsAndActionsAreFoundByTheirExactNamesAndAMissIsNoFailure)
{
    InputActionAsset asset;
    AddMaps(asset);
    struct Case {
        const char* map;
        const char* action;
        bool found;
    };
    const Case cases[] = {
        {"XRActions Tolvex", "Teleport", true},
        {"XRActions Tolvex", "Select", true},
        {"UI", "Teleport", true},
        {"XRActions Tolvex", "teleport", false},
        {"XRActions Tolvex", "Jump", false},
        {"xractions tolvex", "Teleport", false},
        {"", "Teleport", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " / " + c.action);
        platform::InputActionMap* map = asset.FindActionMap(c.map);
        // An unknown map gives null, and the action lookup is then skipped. A wrong map and a
        // wrong action thus end in the same null action.
        InputAction* action = map ? map->FindAction(c.action) : nullptr;
        EXPECT_EQ(action != nullptr, c.found);
        if (action) {
            EXPECT_EQ(map->Name(), c.map);
            EXPECT_EQ(action->Name(), c.action);
        }
    }
    // The same name in two maps stands for two separate actions.
    EXPECT_NE(asset.FindActionMap("XRActions Tolvex")->FindAction("Teleport"),
              asset.FindActionMap("UI")->FindAction("Teleport"));
}

TEST(InputActionTest, APerformanceReachesTheListenersOnlyWhileTheActionIsEnabled)
{
    InputAction action("Teleport");
    std::vector<std::string> heard;
    // Listeners are called in the order they subscribed. Of the three Perform calls below just the
    // middle one reaches them, so each is heard once.
    action.SubscribePerformed([&](const InputAction& performed) { heard.push_back("a:" + performed.Name()); });
    action.SubscribePerformed([&](const InputAction&) { heard.push_back("b"); });

    EXPECT_FALSE(action.Perform()) << "a new action is disabled";
    action.Enable();
    EXPECT_TRUE(action.Perform());
    action.Disable();
    EXPECT_FALSE(action.Perform());
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Teleport", "b"}));
}

TEST(InputActionTest, ARemovedListenerHearsNothingAndChangesDuringAPerformanceCountFromTheNext)
{
    InputAction action("Teleport");
    action.Enable();
    std::vector<std::string> heard;
    InputAction::Handle removed = action.SubscribePerformed([&](const InputAction&) { heard.push_back("removed"); });
    // Declared before the listener that captures it by reference. The handle is assigned when the
    // subscription returns, and the listener first reads it during a later performance.
    InputAction::Handle self = 0;
    self = action.SubscribePerformed([&](const InputAction&) {
        heard.push_back("once");
        action.UnsubscribePerformed(self);
        action.SubscribePerformed([&](const InputAction&) { heard.push_back("late"); });
    });
    action.SubscribePerformed([&](const InputAction&) { heard.push_back("stays"); });
    action.UnsubscribePerformed(removed);
    // A handle that belongs to no listener is ignored and leaves the others in place.
    action.UnsubscribePerformed(12345);

    // The first round calls once and stays; once removes itself and adds late, which is not called
    // yet. The second round calls stays and late, the two listeners left at the end.
    action.Perform();
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "stays"}));
    heard.clear();
    action.Perform();
    EXPECT_EQ(heard, (std::vector<std::string>{"stays", "late"}));
    EXPECT_EQ(action.PerformedSubscriberCount(), 2u);
}

TEST(InputActionTest, TheAssetReadsItsMapsAndActionsFromContent)
{
    // The types are registered before the registry is asked for InputActionAsset by name further
    // down.
    platform::RegisterPlatformTypes();
    auto parsed = platform::JsonReader::Parse(
        R"({"maps": [{"name": "XRActions Tolvex", "actions": [{"name": "Select"}, {"name": "Teleport"}]},
                     {"name": "UI", "actions": []}]})",
        "Input/XRActions.json");
    // Parse returns a variant. Stopping here when it holds something other than a node keeps
    // std::get from throwing.
    ASSERT_TRUE(std::holds_alternative<platform::JsonNode>(parsed));
    const auto& fields = std::get<platform::JsonNode>(parsed);

    InputActionAsset asset;
    const platform::ReflectedType* type = platform::TypeRegistry::Find("InputActionAsset");
    ASSERT_NE(type, nullptr);
    FieldReader reader;
    // Walks the JSON members and lets the matching reflected field read each value into the asset.
    // An unknown field name ends the test, because the next line would use a null pointer.
    for (const auto& [name, value] : fields.Members()) {
        const platform::FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->read(type->Address(asset), value, reader);
    }
    EXPECT_TRUE(reader.errors.empty());
    ASSERT_EQ(asset.Maps().size(), 2u);
    InputAction* teleport = asset.FindActionMap("XRActions Tolvex")->FindAction("Teleport");
    ASSERT_NE(teleport, nullptr);
    // Being read from content does not enable an action; that still takes a call to Enable.
    EXPECT_FALSE(teleport->IsEnabled());
    EXPECT_TRUE(asset.FindActionMap("UI")->Actions().empty());
}

} // namespace
} // namespace loto::test
