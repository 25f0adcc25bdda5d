// Any bytes read as a scenario file: a scenario or one error line, never a crash.

#include "FuzzTarget.h"

#include "Scenario.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)loto::player::Scenario::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
