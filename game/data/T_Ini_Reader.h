#pragma once
// One loaded key-value file ("ini/" + name + ".kv"): lines "key = value",
// "#" starts a comment line, the first occurrence of a key wins.

#include <map>
#include <string>

class T_Ini_Reader {
public:
    using Options = std::map<std::string, std::string>;

    explicit T_Ini_Reader(const std::string& name);

    Options getoptions() const { return options; }
    const std::string& getname() const { return name; }

    static Options parse(const std::string& text);

private:
    Options options;
    std::string name;
};
