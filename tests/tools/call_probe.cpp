// Linked only by the call probes (tests/tools/CMakeLists.txt): a lower floor's file calling up
// without the include would declare the function by hand, as here. Whether this links says whether
// the probe's libraries define it. Never run.
namespace game {
void RegisterFlowTypes();
}

int main() {
  game::RegisterFlowTypes();
  return 0;
}
