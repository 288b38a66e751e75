// A version block for the test binary, laid out as the build lays out the executable's own, so that
// the version-information routines can be tested on a real executable file (/proc/self/exe).
// The tests compare against the array itself, so the text is in the binary only once.
extern const char kTestVersionBlock[];
__attribute__((section(".orvane_version"), used)) const char kTestVersionBlock[] =
    "ORVANE-VERSIONINFO\n"
    "\\VarFileInfo\\Translation=0409 04E4 0407 04B0\n"
    "\\StringFileInfo\\040904E4\\CompanyName=Test Company\n"
    "\\StringFileInfo\\040904E4\\FileVersion=9.8.7.6\n"
    "\\StringFileInfo\\040904E4\\Comments=a=b \xE9\n"
    "\\StringFileInfo\\040704B0\\FileVersion=9,8,7,6\n"
    "\\StringFileInfo\\040904E4\\Empty=\n";
