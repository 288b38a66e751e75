/*
 * Keeps one program-wide list of highlighter class types in order of registration; it is built on
 * first use, so registering during static initialisation works.
 */
#include "HighlighterList.h"

#include <algorithm>

bool THighlighterList::Contains(std::type_index Class) const
{
    return std::find(FClasses.begin(), FClasses.end(), Class) != FClasses.end();
}

void THighlighterList::Add(std::type_index Class) { FClasses.push_back(Class); }

THighlighterList& HighlighterList()
{
    static THighlighterList list;
    return list;
}

void RegisterHighlighterClass(std::type_index Class)
{
    if (!HighlighterList().Contains(Class))
        HighlighterList().Add(Class);
}
