#include "TypeDescription.h"

#include "Registration.h"

#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace loto::test {
namespace {

/// The field reference of the content guide is what `loto-author describe` prints for every registered type,
/// in registration order; a change of the metadata shows here until the guide is regenerated.
TEST(FieldReferenceTest, TheContentGuidesFieldReferenceIsWhatDescribePrints)
{
    loto::RegisterTypes();
    std::string expected;
    for (const platform::ReflectedType* type : platform::TypeRegistry::All())
        expected += (expected.empty() ? "" : "\n") + TypeDescription::Text(*type);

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
