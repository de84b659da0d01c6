#pragma once
// The one owner of the writes of money and progress during play: paying coins and storing the
// level number, over DataCenter (the money item) and the preference store (the level). The
// settlement pays here and the game manager stores levels here, so a reward is saved on the floor
// without a call up to flow.
//
// Atomic progress: once the running level is won (PlaySession::won), each payment also stores the
// next level number in the same write as the money, so a crash between the reward and the reload
// leaves either the old level with the old money or the next level with the new money, never a
// paid level to win again.
namespace game {

class Wallet {
 public:
  // Adds to the saved money (and, after a win, stores the next level), saves at once, then raises
  // MoneyChanged with the new amount.
  static void Pay(int amount);
  // Stores the running level's number + 1 (not written to disk: the caller saves). Always from
  // the running number, never the stored one + 1, so storing it with each payment of the same won
  // level and again at the advance moves it once. The last representable level repeats instead
  // of the number wrapping.
  static void StoreNextLevel();
  // A retry after a win plays the won level again: the advance stored with its reward is undone
  // and saved. Nothing when the level was not won.
  static void TakeBackWonAdvance();
};

}  // namespace game
