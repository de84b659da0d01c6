// Compiled only by the include_path tests (tests/tools/CMakeLists.txt), once per probe target, with
// SC_PROBE_HEADER naming one header of the tree: whether this compiles says whether the probe's
// target can see that header.
#include SC_PROBE_HEADER
