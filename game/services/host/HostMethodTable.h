#pragma once
// The host's table of static methods the game may call, looked up the way the
// phone host exposes them: by class path, method name and signature. The host
// program registers what it offers at start-up; the game only looks up.

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class HostMethodTable {
public:
    // Every argument arrives as text, in the order of the signature.
    using Method = std::function<void(const std::vector<std::string>& args)>;

    static HostMethodTable& getInstance();

    // Registering the same (class, name, signature) again replaces the method.
    void registerMethod(const std::string& classPath, const std::string& name,
                        const std::string& signature, Method method);
    void unregisterMethod(const std::string& classPath, const std::string& name,
                          const std::string& signature);
    void clear();

    // The registered method, or nullptr when the host does not offer it.
    const Method* find(const std::string& classPath, const std::string& name,
                       const std::string& signature) const;

private:
    HostMethodTable() = default;
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};
