#pragma once

#include <string>
#include <typeindex>
#include <vector>

// The highlighter classes that exist in the program, each registered once at start-up.
class THighlighterList {
public:
    int Count() const { return static_cast<int>(FClasses.size()); }
    std::type_index Items(int Index) const { return FClasses[static_cast<size_t>(Index)]; }
    bool Contains(std::type_index Class) const;
    void Add(std::type_index Class);

private:
    std::vector<std::type_index> FClasses;
};

THighlighterList& HighlighterList();
// Adds the class unless it is already present.
void RegisterHighlighterClass(std::type_index Class);

template <typename T>
void RegisterHighlighterClass()
{
    RegisterHighlighterClass(std::type_index(typeid(T)));
}
