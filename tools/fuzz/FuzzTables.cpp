// Data tables: tab-separated cells, the first line naming the columns.

#include "FuzzTarget.h"
#include "data/T_String.h"
#include "data/T_Txt_DB.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    T_Txt_DB::Rows rows = T_Txt_DB::parse(fuzz::text(data, size));
    // The catalogues read every cell as a number or a colon list.
    for (const auto& [id, row] : rows)
        for (const auto& [column, cell] : row) T_String::string2map_int(cell);
    return 0;
}
