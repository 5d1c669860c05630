#pragma once
// One loaded data table ("db/" + name + ".table"): tab-separated cells, the
// first line names the columns, rows are keyed by their "id" cell.

#include <map>
#include <string>

class T_Txt_DB {
public:
    using Row = std::map<std::string, std::string>;
    using Rows = std::map<std::string, Row>;

    explicit T_Txt_DB(const std::string& name);

    // Parses the table file into `data` (called by the constructor).
    void initData();

    Rows getdata() const { return data; }
    // A copy of the row; an unknown id gets an empty row under it.
    Row getrow(const std::string& id);

    const std::string& getname() const { return name; }

    // Parses table text as it would come from a file.
    static Rows parse(const std::string& text);

private:
    std::string name;
    Rows data;
};
