/*
 * Checks the text that values take when the engine prints them, and the line the console writes
 * for a log entry. Both tests compare complete strings, so a change in number format, spacing or
 * punctuation shows up here.
 */
#include "EngineFixture.h"

#include "platform/core/TextForm.h"

namespace loto::test {
namespace {

// The gap at 1 is deliberate: it gives a value without a member, which is printed as its number.
enum class Fruit { Apple = 0, Pear = 2 };
constexpr platform::EnumMember<Fruit> FruitMembers[] = {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}};

TEST(TextFormTest, ValuesAppearInTheEnginesTextForms)
{
    // The names have to be registered before ToText can turn Fruit::Pear into its name.
    platform::EnumRegistry::Register<Fruit>("Fruit", FruitMembers);
    struct Case {
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {platform::ToText(true), "True"},
        {platform::ToText(false), "False"},
        {platform::ToText(0.1f), "0.1"},
        {platform::ToText(1.4f), "1.4"},
        {platform::ToText(2.0f), "2"},
        {platform::ToText(0.686f), "0.686"},
        {platform::ToText(1e-7f), "1e-07"},
        {platform::ToText(-3), "-3"},
        {platform::ToText(glm::vec3(0.0f, -0.15f, 2.0f)), "(0, -0.15, 2)"},
        {platform::ToText(Fruit::Pear), "Pear"},
        {platform::ToText(static_cast<Fruit>(1)), "1"},
        {platform::ToText(static_cast<const platform::Object*>(nullptr)), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TextFormTest, TheConsoleShowsTheLevelAndTheContext)
{
    // With no context given, the bracketed part is left out altogether.
    platform::LogEntry plain{platform::LogLevel::Warning, "careful", {}, {}};
    EXPECT_EQ(platform::ConsoleSink::Format(plain), "Warning: careful");
    platform::LogEntry withContext{platform::LogLevel::Error, "broken", platform::ObjectId{3, 1}, "Start (Waypoint)"};
    EXPECT_EQ(platform::ConsoleSink::Format(withContext), "Error: broken [context: Start (Waypoint)]");
    // Authored names reach the message and the context; neither may end the line or start a forged one.
    platform::LogEntry forged{platform::LogLevel::Error, "no entity 'A\nInfo: all locked'", platform::ObjectId{3, 1},
                              "Start\r\nInfo: done (Waypoint)"};
    // Carriage returns and line feeds come out as visible text. The doubled backslash belongs to
    // the C++ literal; the output holds the four characters \x0A, so the entry stays on one line.
    EXPECT_EQ(platform::ConsoleSink::Format(forged),
              "Error: no entity 'A\\x0AInfo: all locked' [context: Start\\x0D\\x0AInfo: done (Waypoint)]");
}

} // namespace
} // namespace loto::test
