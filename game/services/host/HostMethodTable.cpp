/*
 * Keeps a single process-wide map from class path, name and signature to a callable. Registering,
 * removing and looking up build the same three-part key, so all three strings must match exactly.
 */
#include "services/host/HostMethodTable.h"

HostMethodTable& HostMethodTable::getInstance() {
    static HostMethodTable table;
    return table;
}

void HostMethodTable::registerMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, Method method) {
    methods_[Key(classPath, name, signature)] = std::move(method);
}

void HostMethodTable::unregisterMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature) {
    methods_.erase(Key(classPath, name, signature));
}

void HostMethodTable::clear() { methods_.clear(); }

const HostMethodTable::Method* HostMethodTable::find(const std::string& classPath,
                                                     const std::string& name,
                                                     const std::string& signature) const {
    auto it = methods_.find(Key(classPath, name, signature));
    // An entry holding an empty function counts as absent, so a non-null result can be called.
    if (it == methods_.end() || !it->second) return nullptr;
    return &it->second;
}
