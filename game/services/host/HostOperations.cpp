/*
 * Reads arguments by index within bounds, and empties the method table of the listed operations.
 */
#include "services/host/HostOperations.h"

#include "services/host/HostMethodTable.h"

const std::string& hostArg(const std::vector<std::string>& args, std::size_t index) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return index < args.size() ? args[index] : none;
}

void unregisterHostOperations() {
    for (const HostOperation& operation : HOST_OPERATIONS)
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, operation.name, operation.signature);
}
