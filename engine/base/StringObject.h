#pragma once
// A string that can travel where engine objects do (notification payloads,
// arrays, dictionaries, user objects).

#include <string>

#include "engine/base/Ref.h"

namespace eng {

class StringObject : public Ref {
public:
    static StringObject* create(const std::string& text);  // autoreleased

    explicit StringObject(std::string text) : text_(std::move(text)) {}

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    void setString(const std::string& text) { text_ = text; }
    std::size_t length() const { return text_.size(); }
    int intValue() const;
    double doubleValue() const;
    bool boolValue() const;  // "true", "yes" or a non-zero number
    bool isEqual(const StringObject* other) const { return other && other->text_ == text_; }

private:
    std::string text_;
};

}  // namespace eng
