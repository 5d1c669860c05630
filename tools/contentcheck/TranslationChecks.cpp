// Every language holds every text: each key of the Chinese file has its
// English with the same placeholders, and every name and word the tables keep
// in Chinese has its English form.

#include <string>
#include <vector>

#include "Checks.h"

namespace {

// Checks that the English file covers what the Chinese file and the content tables need.
// checkTranslations first compares the two files key by key, with placeholders() picking out the
// marks to be kept, and then goes through the tables, whose Chinese names and words serve as keys
// behind "name." and "words.". Without an English file it reports that alone and stops.
const char* const ENGLISH = "ini/lang.en.kv";

// A mark is a pair of # with at least one character and no space between them. When a pair does
// not qualify, its second # is tried as the start of the next: in "No #1 gets #num#" the stretch
// "#1 gets #" is refused, and "#num#" is still found.
std::vector<std::string> placeholders(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find('#'); at != std::string::npos;) {
        std::size_t end = text.find('#', at + 1);
        if (end == std::string::npos) break;
        const std::string word = text.substr(at, end - at + 1);
        if (word.size() > 2 && word.find(' ') == std::string::npos) {
            out.push_back(word);
            at = text.find('#', end + 1);
        } else {
            at = end;
        }
    }
    return out;
}

// Skips empty entries, so doubled or trailing separators ask for no translation.
std::vector<std::string> split(const std::string& list, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(by, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

void checkTranslations(ContentData& data) {
    if (!data.exists(ENGLISH)) {
        data.problem(ENGLISH, "", "missing (the English texts)");
        return;
    }
    const auto& chinese = data.kv("lang.zh");
    const auto& english = data.kv("lang.en");
    for (const auto& [key, text] : chinese) {
        auto it = english.find(key);
        if (it == english.end()) {
            data.problem(ENGLISH, "key " + key, "missing (the Chinese file has it)");
            continue;
        }
        // Only presence counts, so the English may put its placeholders in another order.
        for (const std::string& mark : placeholders(text))
            if (it->second.find(mark) == std::string::npos)
                data.problem(ENGLISH, "key " + key, "lacks the placeholder " + mark);
    }
    // Stricter than the loop above: here an empty English text counts as missing too.
    auto need = [&](const std::string& key, const std::string& why) {
        auto it = english.find(key);
        if (it == english.end() || it->second.empty()) data.problem(ENGLISH, "key " + key, "missing (" + why + ")");
    };
    for (const auto& [id, row] : data.table("item"))
        for (const char* column : {"targets", "theme_targets"})
            for (const std::string& name : split(cell(row, column), ',')) need("name." + name, "a name of item " + id);
    for (const auto& [id, row] : data.table("d"))
        for (const std::string& name : split(cell(row, "name"), ',')) need("name." + name, "a ranked name");
    // at() throws on an absent key, so count() is asked first.
    need("name." + (chinese.count("securitything") ? chinese.at("securitything") : std::string()), "the checkpoint's ask");
    for (const auto& [id, row] : data.table("theme")) {
        need("words." + cell(row, "name"), "the name of theme " + id);
        need("words." + cell(row, "ticket"), "the ticket of theme " + id);
    }
    for (const auto& [id, row] : data.table("guidwords")) need("words." + cell(row, "words"), "guide words " + id);
}
