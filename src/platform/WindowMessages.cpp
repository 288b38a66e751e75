#include "WindowMessages.h"

#include <map>
#include <mutex>

#include "CodePage.h"

namespace {

class TNoWindows : public IWindowMessages {
public:
    std::vector<TWindowRef> EnumWindows() override { return {}; }
    bool SendMessage(const TWindowRef&, uint32_t, uintptr_t, intptr_t, intptr_t&, int) override { return false; }
};

IWindowMessages* gBackend = nullptr;

struct TAtoms {
    std::mutex Mutex;
    std::map<TAtom, std::string> Own;
    std::map<TAtom, std::string> Foreign;
    TAtom Next = 0xC000;  // string atoms live in the upper range
};

TAtoms& Atoms()
{
    static TAtoms atoms;
    return atoms;
}

}  // namespace

IWindowMessages& WindowMessages()
{
    static TNoWindows none;
    return gBackend ? *gBackend : none;
}

void SetWindowMessagesBackend(IWindowMessages* Backend) { gBackend = Backend; }

TAtom GlobalAddAtom(const std::string& Name)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    for (const auto& [atom, name] : a.Own)
        if (SameText(name, Name))
            return atom;
    TAtom atom = a.Next++;
    if (a.Next == 0)
        a.Next = 0xC000;
    a.Own[atom] = Name;
    return atom;
}

std::string GlobalGetAtomName(TAtom Atom, int BufferSize)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    std::string name;
    if (auto it = a.Own.find(Atom); it != a.Own.end())
        name = it->second;
    else if (auto f = a.Foreign.find(Atom); f != a.Foreign.end())
        name = f->second;
    if (BufferSize < 1)
        return {};
    if (static_cast<int>(name.size()) > BufferSize - 1)
        name.resize(static_cast<size_t>(BufferSize - 1));
    return name;
}

void GlobalDeleteAtom(TAtom Atom)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    a.Own.erase(Atom);
}

std::vector<std::pair<TAtom, std::string>> GlobalAtomTable()
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    return {a.Own.begin(), a.Own.end()};
}

TForeignAtoms::TForeignAtoms(std::vector<std::pair<TAtom, std::string>> Atoms_)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    a.Foreign = {Atoms_.begin(), Atoms_.end()};
}

TForeignAtoms::~TForeignAtoms()
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    a.Foreign.clear();
}

bool ClassNameMatches(const std::string& ClassName, const std::string& Expected, int Buffer)
{
    const std::string read = ClassName.substr(0, static_cast<size_t>(Buffer > 0 ? Buffer - 1 : 0));
    return SameText(read, Expected);
}
