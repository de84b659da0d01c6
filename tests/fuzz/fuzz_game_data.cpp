// The configuration document: any text is read into a record or refused with a message; a record
// that was read is indexed (levels by id, items by order) and checked for playability.
#include "engine/core/resources.h"
#include "game/common/data_manager.h"
#include "game/common/game_data.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::App& app = fuzz::SharedApp();
  app.resources().Put<engine::TextAsset>("game_data", std::make_shared<engine::TextAsset>(
                                                          engine::TextAsset{"game_data", fuzz::Text(data, size)}));
  game::GameData gd = game::DataManager::GetInstance().ReadObject<game::GameData>("game_data");
  gd.Init();
  (void)gd.Problem();
  return 0;
}
