#pragma once

#include <cstddef>
#include <cstdint>

// Each fuzz target defines this; libFuzzer calls it with generated inputs, ReplayMain with the kept ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
