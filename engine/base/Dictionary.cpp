/*
 * Pairs a vector of entries, which holds the order and the references, with a hash index from each
 * key to its position in that vector. The two must change together: for each i, the index maps the
 * key of entry i back to i.
 */
#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/StringObject.h"

namespace eng {

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) return;
    // Taken before the old value is released, so setting the same object again cannot destroy it.
    object->retain();
    auto it = index_.find(key);
    if (it != index_.end()) {
        Ref* old = entries_[it->second].second;
        entries_[it->second].second = object;
        old->release();
        return;
    }
    index_[key] = entries_.size();
    entries_.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

std::string Dictionary::valueForKey(const std::string& key) const {
    // Casting a null pointer gives null, so an absent key and a value of another type both end as
    // an empty string.
    auto* s = dynamic_cast<StringObject*>(objectForKey(key));
    return s ? s->getString() : std::string();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    std::size_t pos = it->second;
    Ref* old = entries_[pos].second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    index_.erase(it);
    // Entries behind the gap moved down by one: after removing position 1 of 4, the entries now at
    // 1 and 2 get new positions.
    for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    old->release();
}

void Dictionary::removeAllObjects() {
    std::vector<std::pair<std::string, Ref*>> old;
    old.swap(entries_);
    index_.clear();
    for (auto& e : old) e.second->release();
}

Array* Dictionary::allKeys() const {
    Array* keys = Array::createWithCapacity(entries_.size());
    for (const auto& e : entries_) keys->addObject(StringObject::create(e.first));
    return keys;
}

}  // namespace eng
