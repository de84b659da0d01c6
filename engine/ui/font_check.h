#pragma once
// A look at a TrueType/OpenType file's table directory before the rasteriser sees it. The
// rasteriser reads tables wherever the directory says they are and checks nothing against the
// file's size, so a font cut short (a half-copied file) read past its end, silently or not at all.
#include <string>
#include <string_view>

namespace engine {

// Empty when every table the directory lists lies inside `bytes` and the tables text drawing needs
// are there; otherwise a sentence such as "truncated: 370000 bytes, its table glyf ends at 704412".
std::string FontProblem(std::string_view bytes);

}  // namespace engine
