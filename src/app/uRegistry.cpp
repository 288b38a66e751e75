/*
 * Reads and writes string values under one registry root and key path, and registers a file type
 * through a series of such writes. Each operation maps the root to a store first and gives up if
 * there is none, then opens its own registry object on the current key. RegisterFileType moves the
 * root and key itself, so a caller must set both again before further reads or writes.
 */
#include "uRegistry.h"

#include <vector>

#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/Registry.h"

namespace {
constexpr char SNoStore[] = "This registry root is not kept by the program.";
}  // namespace

// The quotes around %1 keep a file path with blanks in one argument.
std::string ShellOpenCommand() { return AppPaths::ExeName() + " \"%1\""; }

std::optional<RegistryRoot> TuRegistry::RootKeyHandle() const
{
    switch (FRoot) {
    case TRootKey::rkClassesRoot:
        return RegistryRoot::ClassesRoot;
    case TRootKey::rkCurrentUser:
        return RegistryRoot::CurrentUser;
    default:
        return std::nullopt;
    }
}

bool TuRegistry::WriteString(std::string_view Name, std::string_view Value)
{
    FLastError.clear();
    const std::optional<RegistryRoot> root = RootKeyHandle();
    if (!root) {
        FLastError = SNoStore;
        return false;
    }
    try {
        Registry reg(*root);
        if (!reg.OpenKey(FKey, true))
            return false;
        reg.WriteString(Name, Value);
        // Closing writes the store's file: a store that cannot be written is a failed write.
        reg.CloseKey();
        return true;
    } catch (const Exception& E) {
        FLastError = E.Message();
        return false;
    }
}

// LastError is not touched here, so the reason of an earlier failed write survives a read.
std::string TuRegistry::ReadString(std::string_view Name, std::string_view Default)
{
    std::string result(Default);
    const std::optional<RegistryRoot> root = RootKeyHandle();
    if (!root)
        return result;
    try {
        Registry reg(*root);
        if (reg.OpenKey(FKey, true)) {
            result = reg.ReadString(Name);
            reg.CloseKey();
        }
    } catch (const Exception&) {
        // A value of another type, or a store that cannot be written: the result stays as it is.
    }
    return result;
}

bool TuRegistry::HasDefaultValue() { return !ReadString("", "").empty(); }

// For ".abc" and "abcfile" this writes the type name under ".abc", then the description and
// content type under "abcfile", and the rest in subkeys such as "abcfile\DefaultIcon". Values
// written before a failing step stay in the registry.
bool TuRegistry::RegisterFileType(std::string_view Extension, std::string_view TypeName, std::string_view Description,
                                  std::string_view ContentType, bool QuickView, int IconIndex)
{
    SetRoot(TRootKey::rkClassesRoot);
    const std::string type(TypeName);
    struct TStep {
        std::string Key;
        std::string_view Name;
        std::string Value;
    };
    std::vector<TStep> steps = {
        {std::string(Extension), "", type},
        {type, "", std::string(Description)},
        {type, "Content Type", std::string(ContentType)},
        {type + "\\DefaultIcon", "", AppPaths::ExeName() + "," + std::to_string(IconIndex)},
    };
    if (QuickView)
        steps.push_back({type + "\\QuickView", "", "*"});
    steps.push_back({type + "\\shell\\open\\command", "", ShellOpenCommand()});
    for (const TStep& step : steps) {
        SetKey(step.Key);
        if (!WriteString(step.Name, step.Value))
            return false;
    }
    return true;
}
