#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace loto::test {
namespace {

/// Standard output of a command run in its own process (so that only the application's own types are
/// registered, not the ones this test program adds).
std::string OutputOf(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) output.append(buffer.data(), read);
    return output;
}

/// The field reference of the content guide is what `loto-author describe` prints for every type; a change
/// of the metadata shows here until the guide is regenerated.
TEST(FieldReferenceTest, TheContentGuidesFieldReferenceIsWhatDescribePrints)
{
    const std::string expected = OutputOf("'" LOTO_AUTHOR_EXECUTABLE "' describe");
    ASSERT_NE(expected.find("TriggerSwitchToggle (component)"), std::string::npos) << expected;
    const std::filesystem::path generated = std::filesystem::path(LOTO_E2E_SCRATCH_DIR) / "FieldReference.txt";
    std::filesystem::create_directories(generated.parent_path());
    std::ofstream(generated, std::ios::binary) << expected;

    std::ifstream in(LOTO_CONTENT_GUIDE, std::ios::binary);
    std::stringstream guide;
    guide << in.rdbuf();
    const std::string text = guide.str();
    const std::size_t section = text.find("\n## Field reference\n");
    ASSERT_NE(section, std::string::npos) << "no field reference in " << LOTO_CONTENT_GUIDE;
    const std::string opening = "```text\n";
    const std::size_t start = text.find(opening, section);
    const std::size_t end = text.find("\n```\n", start);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string documented = text.substr(start + opening.size(), end + 1 - start - opening.size());
    EXPECT_EQ(documented, expected) << "the field reference differs from loto-author describe; the current text is in "
                                    << generated.string();
}

} // namespace
} // namespace loto::test
