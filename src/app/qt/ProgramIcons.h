#pragma once

// The resource folder of the program's own icon set, compiled into the program: "0.ico" is the
// program's icon, the others are offered for the user palette's buttons. The icon source stands
// them in for the icons of the program's executable.
inline constexpr const char* ProgramIconFolder = ":/program-icons";
