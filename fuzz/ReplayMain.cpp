// Runs a fuzz target on kept inputs without libFuzzer: each argument is a file or a folder of files.

#include "FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path argument(argv[i]);
        // An argument that is not a folder joins the list as it stands, with no test of its kind.
        if (!std::filesystem::is_directory(argument)) {
            inputs.push_back(argument);
            continue;
        }
        // Goes one level deep: subfolders are passed over, not entered.
        for (const auto& entry : std::filesystem::directory_iterator(argument))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting gives the same replay order on each run.
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream stream(input, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>{});
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // A target that fails aborts the process, so reaching this line means no input failed.
    std::cout << inputs.size() << " passed, 0 failed\n";
    // Replaying nothing returns 1, so an empty folder does not pass as success.
    return inputs.empty() ? 1 : 0;
}
