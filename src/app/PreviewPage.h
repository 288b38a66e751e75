#pragma once

#include <string>
#include <vector>

// The web address of the product's site, as the splash window shows it.
inline constexpr const char* ProductSiteAddress = "https://orvane.example.org/";

// The sample page of the Options dialog's preview: one of nearly every kind of token the HTML
// highlighter colours (tags, values, a comment, an unknown tag, an entity), so that every
// attribute the user edits shows somewhere.
std::vector<std::string> PreviewPageLines();
