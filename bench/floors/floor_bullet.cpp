// The floor of the finale's simulation: plain Bullet with the finale's bodies and nothing else.
// Waves of spheres (the fruit, radius 0.34 m, 1 kg) leave a segment 0.08 s apart with an upward
// impulse of 18 N·s, colliding with nothing (in the game they carry only a trigger). As the game's
// finale cuts them (`quarters`, the default), every fruit is later split into two half-sphere
// hulls and each half into two quarter hulls a moment after, four pieces a fruit, which land on
// the stage; `halves` splits seven in ten into halves only, the lighter load this floor once
// modelled. Pieces never collide with each other, as in the game. The stage is a static plane (`plane`, the
// cheapest that gives the same rest), Bullet's own upright cylinder of the game's stage size
// (`cylinder`), or a 12 × 1 × 60 m box (`box`). Frames of 1/60 s for the finale's 12.5 s, each
// running the fixed steps of 0.02 s that its time asks for, as the game's loop does; every body
// lives 10 s. Prints one JSON object:
//   {"fruits": N, "stepMs": {"median": …, "p99": …}, "frameMs": {"median": …, "p99": …},
//    "steps": S, "frames": F}
// where a frame's time is that of its steps and the bodies added and removed before them (a frame
// without a step costs nothing here), the same kind of figure as the game's per-frame simulation.
// Usage: floor_bullet [WAVES] [PER_WAVE] [plane|cylinder|box] [quarters|halves]
//        (15 × 13, plane, quarters by default)
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Body {
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  double born = 0;
  double splitAt = -1;  // < 0: never split
  int depth = 0;        // 0 a whole fruit, 1 a half, 2 a quarter
};

constexpr short kStage = 1, kCut = 2;

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  const int waves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const int perWave = argc > 2 ? std::max(1, std::atoi(argv[2])) : 13;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  const char* stageKind = argc > 3 ? argv[3] : "plane";
  // Every stage's top face is at y = 0.
  std::unique_ptr<btCollisionShape> stageShape;
  float stageY = 0;
  if (std::strcmp(stageKind, "box") == 0) {
    stageShape = std::make_unique<btBoxShape>(btVector3(6, 0.5f, 30));
    stageY = -0.5f;
  } else if (std::strcmp(stageKind, "cylinder") == 0) {
    stageShape = std::make_unique<btCylinderShape>(btVector3(6.2f, 0.2f, 6.2f));
    stageY = -0.2f;
  } else if (std::strcmp(stageKind, "plane") == 0) {
    stageShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  } else {
    std::fprintf(stderr, "floor_bullet: the stage is plane, cylinder or box, not %s\n", stageKind);
    return 2;
  }
  btCollisionObject stage;
  stage.setCollisionShape(stageShape.get());
  stage.getWorldTransform().setOrigin(btVector3(0, stageY, 0));
  world.addCollisionObject(&stage, kStage, kCut);

  const char* cutKind = argc > 4 ? argv[4] : "quarters";
  const bool quarters = std::strcmp(cutKind, "quarters") == 0;
  if (!quarters && std::strcmp(cutKind, "halves") != 0) {
    std::fprintf(stderr, "floor_bullet: the cut is quarters or halves, not %s\n", cutKind);
    return 2;
  }
  btSphereShape fruitShape(0.34f);
  // A half (the dome over a full turn) and a quarter (over half a turn, with the cut's edge).
  btConvexHullShape halfShape, quarterShape;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j <= 5; ++j) {
      const float b = static_cast<float>(j) * 0.314f;
      for (auto [shape, a] : {std::pair{&halfShape, static_cast<float>(i) * 0.6283f},
                              std::pair{&quarterShape, static_cast<float>(i) * 0.349f}})
        shape->addPoint(btVector3(std::cos(a) * std::sin(b), std::cos(b), std::sin(a) * std::sin(b)) * 0.34f, false);
    }
  quarterShape.addPoint(btVector3(0, 0, 0), false);
  halfShape.recalcLocalAabb();
  quarterShape.recalcLocalAabb();

  std::vector<Body> bodies;
  // Whole fruit carry only a trigger in the game: in the world, meeting nothing.
  auto add = [&](btCollisionShape* shape, const btVector3& at, const btVector3& velocity, double now) -> Body& {
    Body b;
    btTransform t = btTransform::getIdentity();
    t.setOrigin(at);
    b.motion = std::make_unique<btDefaultMotionState>(t);
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, b.motion.get(), shape, inertia));
    b.body->setLinearVelocity(velocity);
    world.addRigidBody(b.body.get(), kCut, 0);
    b.born = now;
    bodies.push_back(std::move(b));
    return bodies.back();
  };

  using Clock = std::chrono::steady_clock;
  std::vector<double> ms, frameMs;
  const double dt = 0.02, end = 12.5, frameDt = 1.0 / 60.0;
  unsigned seed = 1;
  auto rnd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  int launched = 0;
  double now = 0, clock = 0;
  for (int frame = 0; clock < end; ++frame) {
    clock = (frame + 1) * frameDt;
    double thisFrame = 0;
    for (; now + dt <= clock + 1e-9 && now < end; now += dt) {
      const int wave = static_cast<int>(now / 0.08);
      if (now >= 0.5 && wave - 6 < waves && launched < (wave - 6 + 1) * perWave) {
        for (int k = 0; k < perWave && launched < waves * perWave; ++k, ++launched) {
          Body& b = add(&fruitShape, btVector3(-3 + 6 * rnd(), 0.5f, 2), btVector3(0, 18, 0), now);
          if (quarters || rnd() < 0.7f) b.splitAt = now + 0.6 + 0.4 * rnd();
        }
      }
      if (now >= 5.0 && now < 5.0 + dt) world.setGravity(btVector3(0, -9.81f * 0.7f, 0));
      const auto start = Clock::now();
      std::vector<Body> born;
      for (Body& b : bodies) {
        if (b.splitAt >= 0 && now >= b.splitAt) {
          b.splitAt = -1;
          const btVector3 at = b.body->getWorldTransform().getOrigin();
          const btVector3 v = b.body->getLinearVelocity();
          world.removeRigidBody(b.body.get());
          b.born = -1e9;  // removed below
          btConvexHullShape* shape = b.depth == 0 ? &halfShape : &quarterShape;
          const float mass = b.depth == 0 ? 0.5f : 0.25f;
          for (float side : {-1.0f, 1.0f}) {
            Body piece;
            btTransform t = btTransform::getIdentity();
            t.setOrigin(at + btVector3(side * 0.05f, 0, 0));
            piece.motion = std::make_unique<btDefaultMotionState>(t);
            btVector3 inertia;
            shape->calculateLocalInertia(mass, inertia);
            piece.body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, piece.motion.get(), shape, inertia));
            piece.body->setLinearVelocity(v + btVector3(side * 2, 0, 0));
            piece.born = now;
            piece.depth = b.depth + 1;
            if (quarters && piece.depth == 1) piece.splitAt = now + 0.15 + 0.2 * rnd();
            born.push_back(std::move(piece));
          }
        }
      }
      for (Body& b : born) {
        world.addRigidBody(b.body.get(), kCut, kStage);
        bodies.push_back(std::move(b));
      }
      bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                  [&](Body& b) {
                                    if (now - b.born < 10.0) return false;
                                    if (b.born > -1e8) world.removeRigidBody(b.body.get());
                                    return true;
                                  }),
                   bodies.end());
      world.stepSimulation(static_cast<btScalar>(dt), 0);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      thisFrame += ms.back();
    }
    frameMs.push_back(thisFrame);
  }
  for (Body& b : bodies) world.removeRigidBody(b.body.get());
  world.removeCollisionObject(&stage);
  std::printf(
      "{\"fruits\": %d, \"stage\": \"%s\", \"cut\": \"%s\", \"stepMs\": {\"median\": %.4f, \"p99\": %.4f}, "
      "\"frameMs\": "
      "{\"median\": %.4f, \"p99\": %.4f}, \"steps\": %zu, \"frames\": %zu}\n",
      launched, stageKind, cutKind, Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(frameMs, 0.5),
      Percentile(frameMs, 0.99), ms.size(), frameMs.size());
  return 0;
}
