#pragma once

// Enters every language highlighter class in the global highlighter list. The application calls it
// once at start-up (a static initialiser in a static library would be dropped by the linker).
void RegisterHighlighterClasses();
