#pragma once
// A look at a PNG's structure before it is decoded, so a bad picture is refused with what is wrong
// with it (not a PNG, a damaged header, too large, truncated) instead of the decoder's terse
// reason ("unknown image type" for any damaged signature). Only the structure is checked: the
// signature, the header chunk, that every chunk fits in the bytes, and that the image data and the
// end chunk are there. The pixels themselves are the decoder's to judge.
#include <string>
#include <string_view>

namespace engine {

// Empty when `bytes` holds a PNG of complete structure at most `maxSide` pixels on a side;
// otherwise a sentence such as "truncated: 812 bytes, its chunk IDAT at byte 57 needs 1204".
std::string PngProblem(std::string_view bytes, int maxSide);

}  // namespace engine
