// Money and progress on the floor: a payment is on disk before anyone hears of it, a won level's
// advance travels in the same write as its reward, and a retry takes the advance back. No play
// scene: the session is set as flow would set it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/prefs.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/common/wallet.h"
#include "tests/game/game_fixture.h"

namespace {

using game::G;
using game::Session;
using game::Wallet;

class WalletTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(G::dc().Load());
    prefs().SetInt("Level", 7);
    ASSERT_TRUE(prefs().Save());
  }
  // What a crash now would leave: the stored level and record as the data folder holds them.
  std::pair<int, std::string> OnDisk() {
    engine::PrefStore file(data().path());
    return {file.GetInt("Level", 1), file.GetString("data_center")};
  }
};

TEST_F(WalletTest, APaymentIsSavedBeforeItsMoneyChangedIsHeard) {
  Session().level = 7;
  Session().won = false;
  std::vector<std::pair<int, std::string>> heard;
  game::Subscription s = game::Events<game::MoneyChanged>().Subscribe([&](const game::MoneyChanged& e) {
    heard.push_back({e.money, OnDisk().second});
  });
  Wallet::Pay(37);
  Wallet::Pay(5);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::pair(37, std::string(R"({"keys":["Money"],"values":[37]})")));
  EXPECT_EQ(heard[1], std::pair(42, std::string(R"({"keys":["Money"],"values":[42]})")));
  EXPECT_EQ(OnDisk().first, 7) << "a level not won is not advanced by its payments";
}

TEST_F(WalletTest, AfterAWinEachPaymentStoresTheNextLevelOnceInTheSameWrite) {
  Session().level = 7;
  Session().won = true;
  Wallet::Pay(10);
  EXPECT_EQ(OnDisk(), std::pair(8, std::string(R"({"keys":["Money"],"values":[10]})")));
  Wallet::Pay(20);
  EXPECT_EQ(OnDisk(), std::pair(8, std::string(R"({"keys":["Money"],"values":[30]})")))
      << "from the running number, not the stored one + 1";
  Wallet::StoreNextLevel();
  engine::Prefs::Save();
  EXPECT_EQ(OnDisk().first, 8);
}

TEST_F(WalletTest, ARetryAfterAWinTakesTheAdvanceBackAndOneNotWonLeavesTheLevel) {
  struct Case {
    bool won;
    int stored;  // what is stored before the retry
    int after;
  } cases[] = {{true, 8, 7}, {false, 9, 9}};
  for (const Case& c : cases) {
    Session().level = 7;
    Session().won = c.won;
    prefs().SetInt("Level", c.stored);
    ASSERT_TRUE(prefs().Save());
    Wallet::TakeBackWonAdvance();
    EXPECT_EQ(OnDisk().first, c.after) << "won " << c.won;
  }
}

TEST_F(WalletTest, TheLargestLevelRepeatsInsteadOfWrapping) {
  Session().level = INT_MAX;
  Session().won = true;
  Wallet::Pay(1);
  EXPECT_EQ(OnDisk().first, INT_MAX);
}

}  // namespace
