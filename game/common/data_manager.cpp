/*
 * Turns a JSON text resource into a GameData record, checking the kind and range of each member it
 * reads. ReadObject loads and parses the text, then hands it to ParseGameData, which walks the
 * document through a Reader. The Reader's methods pass the path of the current member along, so a
 * mismatch deep inside can throw a ReadFailure that names it. ReadObject catches that, so the
 * caller gets either a whole record or a default one, and lastError_ tells which.
 */
#include "game/common/data_manager.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/common/game_data.h"
#include "engine/core/run_state.h"

namespace game {

using nlohmann::json;

namespace {

// Carries the finished message from Reader::Fail up to ReadObject; the half-filled record is
// dropped on the way.
struct ReadFailure {
  std::string message;
};

// Reads members of a record by name; a member left out or null keeps the field's default.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw ReadFailure{fmt::format("{}: {}: {}", file_, where, what)};
  }

  // The pointer refers into obj, so it is good only while the document lives.
  const json* Member(const json& obj, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
  }

  void Int(const json& obj, const char* key, const std::string& where, int& out) const {
    if (const json* v = Member(obj, key)) out = AsInt(*v, Join(where, key));
  }

  int AsInt(const json& v, const std::string& where) const {
    // The parser stores a non-negative integer as unsigned, so those are taken first. Read as long
    // long, 18446744073709551615 would turn into -1 and pass the range test below.
    if (v.is_number_unsigned()) {
      if (v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Fail(where, "expected a 32-bit integer, got " + Describe(v));
      return static_cast<int>(v.get<unsigned long long>());
    }
    // No conversion is tried: 3.0, true and a quoted "3" all fail here.
    if (!v.is_number_integer()) Fail(where, "expected an integer, got " + Describe(v));
    long long x = v.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
      Fail(where, "expected a 32-bit integer, got " + Describe(v));
    return static_cast<int>(x);
  }

  void String(const json& obj, const char* key, const std::string& where, std::string& out) const {
    if (const json* v = Member(obj, key)) {
      if (!v->is_string()) Fail(Join(where, key), "expected a text, got " + Describe(*v));
      out = v->get<std::string>();
    }
  }

  void IntList(const json& obj, const char* key, const std::string& where, std::vector<int>& out) const {
    const json* v = Member(obj, key);
    if (!v) return;
    std::string w = Join(where, key);
    if (!v->is_array()) Fail(w, "expected a list of integers, got " + Describe(*v));
    // A list in the document, even an empty one, replaces the held values. A null element fails,
    // unlike a null member, because AsInt is called without going through Member.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) out.push_back(AsInt((*v)[i], fmt::format("{}[{}]", w, i)));
  }

  // readOne gets the element, its path such as "levels[3]" and the record to fill.
  template <class R, class F>
  void RecordList(const json& obj, const char* key, const std::string& where, std::vector<R>& out, F readOne) const {
    const json* v = Member(obj, key);
    if (!v) return;
    std::string w = Join(where, key);
    if (!v->is_array()) Fail(w, "expected a list of records, got " + Describe(*v));
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      std::string wi = fmt::format("{}[{}]", w, i);
      const json& e = (*v)[i];
      if (!e.is_object()) Fail(wi, "expected a record, got " + Describe(e));
      // A fresh record for each element, so a member left out takes its default and not the value
      // of the entry before.
      R r;
      readOne(e, wi, r);
      out.push_back(std::move(r));
    }
  }

  const json* Record(const json& obj, const char* key, const std::string& where) const {
    const json* v = Member(obj, key);
    if (v && !v->is_object()) Fail(Join(where, key), "expected a record, got " + Describe(*v));
    return v;
  }

  // "levels[3]" and "mapId" give "levels[3].mapId"; at the top level, where the path is empty, the
  // key stands alone.
  static std::string Join(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }
  static std::string Describe(const json& v) {
    std::string d = v.dump();
    // 37 bytes plus three dots keep a long value's quote at 40.
    return d.size() > 40 ? d.substr(0, 37) + "..." : d;
  }

 private:
  std::string file_;
};

void ReadUnlock(const Reader& r, const json& e, const std::string& w, UnlockData& u) {
  r.Int(e, "id", w, u.id);
  r.String(e, "typeName", w, u.typeName);
  r.Int(e, "typeId", w, u.typeId);
  r.Int(e, "order", w, u.order);
  r.Int(e, "needLevel", w, u.needLevel);
  r.Int(e, "ad", w, u.ad);
  r.Int(e, "level", w, u.level);
}

// The first failure ends the reading, so the message names the first bad member in the order of
// these calls, not of the document. levelDict and unlockDatasDict are not read; GameData::Init
// fills them.
GameData ParseGameData(const Reader& r, const json& doc) {
  GameData gd;
  if (!doc.is_object())
    r.Fail("the document", "expected a record with \"levels\", \"adsConfig\", \"unlockDatas\", \"userControl\"");
  r.RecordList(doc, "levels", "", gd.levels, [&r](const json& e, const std::string& w, LevelData& l) {
    r.Int(e, "id", w, l.id);
    r.Int(e, "mapId", w, l.mapId);
    r.Int(e, "showAd", w, l.showAd);
  });
  if (const json* ads = r.Record(doc, "adsConfig", "")) {
    r.Int(*ads, "masterSwitch", "adsConfig", gd.adsConfig.masterSwitch);
    r.IntList(*ads, "retryAdSeq", "adsConfig", gd.adsConfig.retryAdSeq);
    r.Int(*ads, "retryAdPeriod", "adsConfig", gd.adsConfig.retryAdPeriod);
    r.Int(*ads, "noNextLevelAdsDays", "adsConfig", gd.adsConfig.noNextLevelAdsDays);
    r.Int(*ads, "nextLevelSafeDuration", "adsConfig", gd.adsConfig.nextLevelSafeDuration);
  }
  auto readUnlock = [&r](const json& e, const std::string& w, UnlockData& u) { ReadUnlock(r, e, w, u); };
  r.RecordList(doc, "unlockDatas", "", gd.unlockDatas, readUnlock);
  // Derived members are ordinary members too: read when a document carries them (Init adds to them).
  r.RecordList(doc, "unlockDataList", "", gd.unlockDataList, readUnlock);
  // Init only raises this number, so a value read here acts as a floor: 5 with a retryAdSeq of [1,
  // 3] stays 5.
  r.Int(doc, "maxRetryAdSeqId", "", gd.maxRetryAdSeqId);
  if (const json* uc = r.Record(doc, "userControl", "")) r.IntList(*uc, "money", "userControl", gd.userControl.money);
  return gd;
}

}  // namespace

DataManager& DataManager::GetInstance() { return engine::RunState<DataManager>(); }

template <> GameData DataManager::ReadObject<GameData>(std::string_view filename) {
  // Cleared before anything can fail, since DataCenter::Load takes an empty lastError() as a clean
  // read.
  lastError_.clear();
  std::string name(filename);
  auto text = engine::App::Current().resources().Load<engine::TextAsset>(filename);
  if (!text) {
    lastError_ = name + ": the text resource is missing (expected assets/" + name + ".json)";
    engine::LogError(lastError_);
    return GameData{};
  }
  json doc;
  std::string error;
  if (!engine::ParseJsonText(text->text, doc, error)) {
    lastError_ = name + ": " + error;
    engine::LogError(lastError_);
    return GameData{};
  }
  try {
    return ParseGameData(Reader(name), doc);
  } catch (const ReadFailure& f) {
    lastError_ = f.message;
    engine::LogError(lastError_);
    return GameData{};
  }
}

}  // namespace game
