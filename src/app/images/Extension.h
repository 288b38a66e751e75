#pragma once

#include <string>
#include <vector>

// One extension block of a GIF file, kept with the image it precedes.
enum class TExtensionKind { ekGraphicControl, ekPlainText, ekApplication, ekComment };

struct TExtension {
    TExtensionKind Kind = TExtensionKind::ekComment;
    // The bytes of fixed size after the label (empty for a comment).
    std::string FixedBytes;
    // The data sub-blocks, one string each (plain text, application and comment extensions).
    std::vector<std::string> Data;
};
