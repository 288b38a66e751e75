#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/StringList.h"
#include "support/TestSandbox.h"

// What associating the file types asks, tells and writes, for the tests of the routine and of the
// main window that runs it at start.

inline const std::string Question =
    "message \"Confirm\" \"Orvane is not setup to edit HTML files, create this link?\" " +
    std::to_string(MB_YESNO | MB_ICONQUESTION);
inline const std::string QuestionBeep = "beep " + std::to_string(MB_ICONQUESTION);
inline const std::string Notice =
    "message \"Information\" \"The files are now associated with Orvane.\" " + std::to_string(MB_OK | MB_ICONASTERISK);
inline const std::string NoticeBeep = "beep " + std::to_string(MB_ICONEXCLAMATION);

inline std::string Exe() { return TestSandbox::AppFolder() + "orvane"; }

// Every value below Path of the classes root as stored on disk, depth first in the store's order,
// one line each: "key name=data" ("@" for the default value).
inline void DumpKey(Registry& Reg, const std::string& Path, std::vector<std::string>& Out)
{
    ASSERT_TRUE(Reg.OpenKeyReadOnly("\\" + Path)) << Path;
    TStringList names;
    Reg.GetValueNames(names);
    for (const std::string& name : names.ToVector())
        Out.push_back(Path + " " + (name.empty() ? "@" : name) + "=" +
                      (Reg.GetDataType(name) == TRegDataType::rdInteger ? std::to_string(Reg.ReadInteger(name))
                                                                        : Reg.ReadString(name)));
    TStringList keys;
    Reg.GetKeyNames(keys);
    for (const std::string& key : keys.ToVector())
        DumpKey(Reg, Path.empty() ? key : Path + "\\" + key, Out);
}
inline std::vector<std::string> ClassesRoot()
{
    // Read afresh from the file, so that what was only held in memory does not count.
    RegistryStore::ResetStores();
    Registry reg(RegistryRoot::ClassesRoot);
    std::vector<std::string> out;
    DumpKey(reg, "", out);
    return out;
}

inline std::vector<std::string> AllEntries()
{
    const std::string open = Exe() + " \"%1\"";
    return {
        "htmlfile\\shell\\Brisel @=Edit with &Orvane",
        "htmlfile\\shell\\Brisel\\command @=" + open,
        "httfile\\shell\\Brisel @=Edit with &Orvane",
        "httfile\\shell\\Brisel\\command @=" + open,
        "jsfile\\shell\\Brisel @=Edit with &Orvane",
        "jsfile\\shell\\Brisel\\command @=" + open,
        ".bsj @=Brisel.Project",
        "Brisel.Project @=Brisel project",
        "Brisel.Project Content Type=text/plain",
        "Brisel.Project\\DefaultIcon @=" + Exe() + ",1",
        "Brisel.Project\\QuickView @=*",
        "Brisel.Project\\shell\\open\\command @=" + open,
        ".bcn @=Brisel.CodeSnippet",
        "Brisel.CodeSnippet @=Brisel Code Snippet",
        "Brisel.CodeSnippet Content Type=text/plain",
        "Brisel.CodeSnippet\\DefaultIcon @=" + Exe() + ",1",
        "Brisel.CodeSnippet\\QuickView @=*",
        "Brisel.CodeSnippet\\shell\\open\\command @=" + open,
    };
}
