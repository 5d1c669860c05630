#pragma once
// String-keyed map of engine objects that remembers insertion order (walks
// and allKeys() see keys in the order they were first set). Holds a
// reference to each value.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Array;

class Dictionary : public Ref {
public:
    static Dictionary* create();  // autoreleased, empty

    Dictionary() = default;
    ~Dictionary() override;

    std::size_t count() const { return entries_.size(); }

    // Replacing keeps the key's original position.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, int key) { setObject(object, std::to_string(key)); }
    Ref* objectForKey(const std::string& key) const;  // null when absent
    Ref* objectForKey(int key) const { return objectForKey(std::to_string(key)); }
    // Text of a StringObject value, or empty.
    std::string valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    // Keys in insertion order, as an autoreleased array of StringObject.
    Array* allKeys() const;
    const std::vector<std::pair<std::string, Ref*>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, Ref*>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace eng
