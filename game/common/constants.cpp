#include "game/common/constants.h"

#include <fast_float/fast_float.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "game/common/data_center.h"
#include "engine/core/run_state.h"

namespace game {

namespace {
// "{0:0.0}" of a 32-bit float as the phone runtime writes it: the float's value to 7 significant
// digits, then rounded half away from zero to one decimal. fmt never consults the locale here, so
// the point stays a point on every machine.
std::string OneDecimal(float v) {
  std::string seven = fmt::format("{:.6e}", v);
  double d = 0;
  fast_float::from_chars(seven.data(), seven.data() + seven.size(), d);
  return fmt::format("{:.1f}", std::round(d * 10) / 10);
}
}  // namespace

DataCenter& G::dc() { return engine::RunState<DataCenter>(); }

std::string G::FormatNum(int num) {
  // The bounds are one above the round numbers: 1000000 still reads 1000.0K.
  if (num >= 1000000001) return OneDecimal(static_cast<float>(num) / 1000000000.0f) + "B";
  if (num >= 1000001) return OneDecimal(static_cast<float>(num) / 1000000.0f) + "M";
  if (num > 1000) return OneDecimal(static_cast<float>(num) / 1000.0f) + "K";
  return std::to_string(num);
}

std::string G::FormatTime(int num) {
  // Integer division and remainder truncate toward zero; "D2" pads the digits, not the sign.
  auto d2 = [](int v) {
    long long m = v;
    return m < 0 ? fmt::format("-{:02d}", -m) : fmt::format("{:02d}", m);
  };
  return d2(num / 60) + ":" + d2(num % 60);
}

bool G::Guess(float probability) { return engine::Random::Value() > 1 - probability; }

void G::CleanContentContainer(engine::Transform& container) {
  for (int i = 0; i < container.childCount(); ++i) engine::Destroy(&container.GetChild(i)->gameObject());
}

}  // namespace game
