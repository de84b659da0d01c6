/*
 * Turns a contact or a cutting ray into flying pieces. Player calls GetExp for the visual effect
 * and Effect for the break; Effect finds the player, schedules the object's removal, counts the
 * cut once, then hands over to CutCash or CutHalves according to the kind. Both release kinematic
 * bodies before pushing them, with strengths drawn from the kind's row in the table and directions
 * taken from the player's axes. The enbled flag stops a second reaction for everything but Cash,
 * and counted_ keeps the run record right when Cash is pushed again.
 */
#include "game/world/obstacle.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/common/play_session.h"
#include "game/common/run_record.h"
#include "game/world/effect_manager.h"
#include "game/world/player.h"

namespace game {

namespace {

using engine::Vec3;

// The running level's player, or the scene's Player when there is no running level (a test of one
// template).
engine::GameObject* ScenePlayer() {
  if (engine::GameObject* p = Session().player.get()) return p;
  Player* p = engine::FindObjectOfType<Player>();
  return p ? &p->gameObject() : nullptr;
}

// Draws from a range whose two printed ends are both possible.
int Inclusive(int lo, int hi) { return engine::Random::Range(lo, hi + 1); }

// The role only words the log line; a null result tells the caller to stop.
engine::Rigidbody* BodyOf(engine::Transform& piece, const Obstacle& owner, const char* role) {
  auto* rb = piece.gameObject().GetComponent<engine::Rigidbody>();
  if (!rb)
    engine::LogErrorF("Obstacle \"{}\": {} \"{}\" has no Rigidbody; the cut stops here", owner.gameObject().name, role,
                      piece.gameObject().name);
  return rb;
}

}  // namespace

void Obstacle::Effect() {
  if (!enbled) return;
  engine::GameObject* player = ScenePlayer();
  // Leaving here schedules and counts nothing and keeps enbled set, so a later call can still cut
  // the obstacle.
  if (!player) {
    engine::LogErrorF("Obstacle \"{}\": cut without a player in the scene; nothing flies", gameObject().name);
    return;
  }
  engine::Transform& p = player->transform();
  // Scheduled before the children are checked, so a malformed obstacle disappears too. The layer
  // must be read now: Player::CutRay resets it to 0 right after this call.
  engine::Destroy(&gameObject(), gameObject().layer != 0 ? 5.0f : 3.0f);
  if (!counted_ && RunRecord::HasCurrent()) RunRecord::Current().obstaclesCut += 1;
  counted_ = true;

  if (transform().childCount() < 2) {
    engine::LogErrorF("Obstacle \"{}\": needs two children (its halves or piece groups), has {}", gameObject().name,
                      transform().childCount());
    if (obstacleType != ObstacleType::Cash) enbled = false;
    return;
  }
  engine::Transform& body = *transform().GetChild(0);
  if (obstacleType == ObstacleType::Cash)
    CutCash(body, p);
  else
    CutHalves(body, p);
}

void Obstacle::CutCash(engine::Transform& body, engine::Transform& p) {
  engine::Transform& group = *transform().GetChild(1);
  const CutStrength s = StrengthOf(ObstacleType::Cash);
  // Pieces pair up by index. With e = 380 and g = -20, the first gets 380 forward and 20 to the
  // left plus its lift, its partner 190 forward and 20 to the right with no lift. A missing body
  // or partner ends the loop, but pieces already pushed keep flying.
  for (int i = 0; i < body.childCount(); ++i) {
    engine::Rigidbody* first = BodyOf(*body.GetChild(i), *this, "piece");
    if (!first) return;
    first->isKinematic = false;
    const int e = Inclusive(s.forwardMin, s.forwardMax);
    const int f = Inclusive(s.upMin, s.upMax);
    // Unlike Inclusive, this leaves out the upper end: -50 to 49.
    const int g = engine::Random::Range(-50, 50);
    first->AddForce(p.forward() * float(e) + Vec3(0, 1, 0) * float(f) + p.right() * float(g));
    if (i >= group.childCount()) {
      engine::LogErrorF("Obstacle \"{}\": the second piece group has {} pieces, the first {}; pair {} has no partner",
                        gameObject().name, group.childCount(), body.childCount(), i);
      return;
    }
    engine::Rigidbody* second = BodyOf(*group.GetChild(i), *this, "piece");
    if (!second) return;
    second->isKinematic = false;
    second->AddForce(p.forward() * (float(e) * 0.5f) - p.right() * float(g));
  }
}

void Obstacle::CutHalves(engine::Transform& body, engine::Transform& p) {
  // Whatever is missing, the obstacle has reacted: it must not react again on the next contact.
  enbled = false;
  engine::Rigidbody* a = BodyOf(body, *this, "half");
  engine::Rigidbody* b = BodyOf(*transform().GetChild(1), *this, "half");
  // Both halves are looked up before either is released, so one missing body leaves the other in
  // place, and each missing one is logged.
  if (!a || !b) return;
  a->isKinematic = false;
  b->isKinematic = false;
  const CutStrength s = StrengthOf(obstacleType);
  const int e = Inclusive(s.forwardMin, s.forwardMax);
  const int f = Inclusive(s.upMin, s.upMax);
  // A force acts for one physics step, so a shorter step would weaken the throw; k is 1 at a 0.02
  // s step and 2 at 0.01 s.
  const float k = 0.02f / engine::Time::FixedDeltaTime();
  a->AddForce((p.forward() * float(e) + Vec3(0, 1, 0) * float(f)) * k);
  Vec3 back = p.position() - transform().position();
  // Flattened so that a height difference between player and obstacle does not tilt the pull.
  back.y = 0;
  const int h = Inclusive(60, 69);
  // A player standing exactly over the obstacle gives no direction: normalising it would put NaN
  // into the body and lose the half, so the pull back is left out.
  if (glm::length(back) > 1e-5f) a->AddForce(glm::normalize(back) * float(h) * k);
  b->AddForce(p.forward() * (float(e) * 0.5f));
}

engine::GameObject* Obstacle::GetExp() const { return EffectManager::Instance().GetExp(KindOf(obstacleType).effect); }

void Obstacle::DestroyObstacle() {
  gameObject().SetActive(false);
  engine::Destroy(&gameObject(), 1.0f);
}

void Obstacle::Describe() {
  auto& reg = engine::ComponentRegistry::Get();
  std::vector<std::string> names;
  // Names go in by row, and the static_assert beside the table guarantees that row i belongs to
  // enumerator value i.
  for (const ObstacleKind& k : kObstacleKinds) names.emplace_back(k.name);
  reg.RegisterEnum<ObstacleType>("ObstacleType", std::move(names));
  reg.Register<Obstacle>("Obstacle")
      .Field("obstacleType", &Obstacle::obstacleType)
      .Ignore("amount")
      .Field("enbled", &Obstacle::enbled);
}

}  // namespace game
