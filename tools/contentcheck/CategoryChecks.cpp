// The asked categories must be unmistakable on the board. A picture's first
// target name is its own name, the rest are the groups it answers to. What a
// program can see of that: a name is never also a group, every picture of one
// name answers to the same groups, and a name that spells a group ("玩具熊"
// holds "玩具") is in that group.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "Pools.h"

namespace {

const std::string kFile = "db/item.table";
// Pools whose pictures are asked for by name or group.
const std::set<std::string> kAskedCatys = {"normal", "line", "theme"};

}  // namespace

void checkCategories(ContentData& data) {
    struct Picture {
        std::string id, name;
        std::set<std::string> groups;
    };
    std::vector<Picture> pictures;
    std::set<std::string> allGroups;
    for (const auto& [id, row] : data.table("item")) {
        if (!kAskedCatys.count(cell(row, "caty")) && cell(row, "caty_value").empty()) continue;
        std::vector<std::string> targets = splitNames(cell(row, "targets"));
        if (targets.empty()) continue;
        Picture p{id, targets.front(), std::set<std::string>(targets.begin() + 1, targets.end())};
        allGroups.insert(p.groups.begin(), p.groups.end());
        pictures.push_back(std::move(p));
    }

    std::map<std::string, const Picture*> firstOfName;
    for (const Picture& p : pictures) {
        const std::string where = "row " + p.id;
        if (allGroups.count(p.name))
            data.problem(kFile, where, "own name \"" + p.name + "\" is also a group (a tap on it would count for the group)");
        auto [first, fresh] = firstOfName.emplace(p.name, &p);
        if (!fresh && first->second->groups != p.groups)
            data.problem(kFile, where, "\"" + p.name + "\" answers to other groups than row " + first->second->id +
                                           " of the same name");
        for (const std::string& group : allGroups)
            if (p.name.find(group) != std::string::npos && !p.groups.count(group))
                data.problem(kFile, where, "\"" + p.name + "\" spells the group \"" + group + "\" but is not in it");
    }
}
