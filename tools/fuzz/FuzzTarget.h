#pragma once
// Every fuzz target defines this one entry: libFuzzer calls it with each
// input it makes; the replay driver (ReplayMain.cpp) calls it with the files
// of a corpus so CTest runs the seeds and every input that once crashed.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
}  // namespace fuzz
