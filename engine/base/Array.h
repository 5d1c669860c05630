#pragma once
// An ordered list of engine objects. Holds a reference to each element while
// it is in the array.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Array : public Ref {
public:
    static Array* create();  // autoreleased, empty
    static Array* createWithCapacity(std::size_t capacity);
    static Array* createWithArray(const Array* other);  // shallow copy

    Array() = default;
    ~Array() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Out-of-range indices give null (and are logged) instead of crashing.
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    Ref* firstObject() const { return items_.empty() ? nullptr : items_.front(); }
    // A uniformly chosen element (std::rand based), null when empty.
    Ref* randomObject() const;
    bool containsObject(const Ref* object) const;
    // Index of the first occurrence, or npos.
    std::size_t indexOfObject(const Ref* object) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void addObject(Ref* object);  // null is ignored
    void insertObject(Ref* object, std::size_t index);
    // Appends every element of other (concatenation).
    void addObjectsFromArray(const Array* other);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(std::size_t a, std::size_t b);
    void replaceObjectAtIndex(std::size_t index, Ref* object);

    // Plain iteration: for (Ref* r : *array).
    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }
    const std::vector<Ref*>& data() const { return items_; }

private:
    std::vector<Ref*> items_;
};

}  // namespace eng
