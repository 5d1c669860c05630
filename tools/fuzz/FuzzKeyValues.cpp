// Key-value files (the configuration and the language file).

#include "FuzzTarget.h"
#include "data/T_Ini_Reader.h"
#include "data/T_String.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    T_Ini_Reader::Options options = T_Ini_Reader::parse(fuzz::text(data, size));
    // Values are read back as numbers and colon lists by the game.
    for (const auto& [key, value] : options) {
        T_String::string2map_int(value);
        T_String::split(value, ',');
    }
    return 0;
}
