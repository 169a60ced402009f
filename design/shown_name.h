#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file's name as every message shows it, the windows' included: as given,
// unless it holds a control character (a newline, a terminal's escape) or
// bytes that are not UTF-8, when it is quoted as a shell would, $'gore\npdf',
// $'rocket\351.velgora', so that no name can end a line, drive the terminal
// or lose a byte on its way to the screen. An empty name is shown as ''.
std::string ShownName(std::string_view name);

// The length of the well-formed UTF-8 character that starts at text[i] (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0 where none
// does.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t i);
