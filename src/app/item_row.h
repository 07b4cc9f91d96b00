#pragma once
// What the item list shows and caches for one item. Commands that add, change or remove
// items hand these to the list.
#include <string>

namespace arkelon {

struct ItemRow {
    std::string rowKey;  // name + "|" + revision
    std::string fileName;
    std::string description;
    std::string date;
    std::string sizeText;
    std::string revisionText;
    std::string category;
    std::string label;
};

}  // namespace arkelon
