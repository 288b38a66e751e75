#pragma once

#include <string>

// The pixel size of a picture file for the picture tag dialog. A name whose extension holds "GIF"
// (case ignored) is read by the GIF reader and gives the logical screen's size; a ".jpg" or
// ".jpeg" file gives the JPEG picture's own size, read from its header alone. True when a size
// was found; otherwise Height and Width are -1. A file the readers cannot make sense of gives
// false without a message; a JPEG file that cannot be opened raises EFOpenError.
bool GetImageSize(const std::string& FileName, int& Height, int& Width);
