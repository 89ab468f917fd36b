// Combat values: fills and rates (a zero maximum included), the chances of the rolls, the
// damage bounds and one resolved attack.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "maze/balance_base.h"

TEST(BalanceBase, FillsAndRates) {
  struct Case {
    float max, start, add, expect;
  };
  // The last number is the value after the fill, held between 0 and the maximum: 20 - 30 ends at 0
  // and 80 + 50 at 100. A maximum of 0 or below gives 0, whatever the start.
  const Case cases[] = {{100, 20, -30, 0}, {100, 80, 50, 100}, {100, 50, 10, 60}, {0, 0, 10, 0}, {-5, 3, 1, 0}};
  for (const Case& c : cases) {
    BalanceBase b;
    b.hpMax = c.max;
    b.hp = c.start;
    EXPECT_EQ(b.hpFill(c.add), c.expect) << c.max << " " << c.start << " " << c.add;
    b.manaMax = c.max;
    b.mana = c.start;
    EXPECT_EQ(b.manaFill(c.add), c.expect);
  }
  BalanceBase zero;
  zero.hpMax = zero.manaMax = 0;
  EXPECT_EQ(zero.hpFillToMax(), 0);
  EXPECT_EQ(zero.hpRate(), 0);  // a zero maximum gives a rate of 0, not a division by zero
  EXPECT_EQ(zero.manaRate(), 0);
  BalanceBase half;
  half.hp = 49.2f;
  // Points round up, not to the nearest: 49.2 reads as 50. The rate relies on a default hpMax of
  // 100.
  EXPECT_EQ(half.hpInt(), 50);
  EXPECT_FLOAT_EQ(half.hpRate(), 0.492f);
}

TEST(BalanceBase, ChancesAndDamageBounds) {
  struct Case {
    float th, avoid, hit;
  };
  // The first value over the second, held between 0.1 and 0.98: 50 / 100 gives 0.5, 100 / 100 is
  // cut to 0.98 and 1 / 100 is raised to 0.1.
  for (Case c : {Case{100, 100, 0.98f}, Case{100, 0, 0.98f}, Case{1, 100, 0.1f}, Case{50, 100, 0.5f}, Case{0, 0, 0.1f}})
    EXPECT_FLOAT_EQ(BalanceBase::HitChance(c.th, c.avoid), c.hit) << c.th << " / " << c.avoid;
  BalanceBase b;
  EXPECT_FLOAT_EQ(b.CriChance(100), 0.28f);
  EXPECT_FLOAT_EQ(b.CriChance(0), 0.01f);
  b.pCirAvoid = 0;
  EXPECT_FLOAT_EQ(b.CriChance(100), 0.28f);
  engine::Random::InitState(4);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(BalanceBase::Damage(10, 100), 1);
    const float d = BalanceBase::Damage(100, 100);
    EXPECT_GE(d, 40);
    EXPECT_LE(d, 60);
  }
}

TEST(BalanceBase, OneAttack) {
  engine::Random::InitState(9);
  BalanceBase attacker, defender;
  int hits = 0, criticals = 0;
  for (int i = 0; i < 400; ++i) {
    // Refilled before each attack, so that the exact checks below start from 100 and damage does
    // not add up over the rounds.
    defender.hp = 100;
    const BalanceHitResult r = defender.TakeDamage(E_AttackType::PA, &attacker);
    if (!r.isHit) {
      EXPECT_EQ(defender.hp, 100);
      continue;
    }
    ++hits;
    criticals += r.isCir;
    // A critical doubles the plain range of 40 to 60.
    EXPECT_GE(r.damageAmount, r.isCir ? 80 : 40);
    EXPECT_LE(r.damageAmount, r.isCir ? 120 : 60);
    EXPECT_FLOAT_EQ(defender.hp, 100 - r.damageAmount);
  }
  // About 392 of 400 attacks should hit, and about 110 of those be critical; the limits leave room
  // for the spread of the rolls.
  EXPECT_GT(hits, 370);  // 98 %
  EXPECT_GT(criticals, 60);
  EXPECT_LT(criticals, 160);  // 28 %
  EXPECT_FALSE(defender.TakeDamage(E_AttackType::PA, nullptr).isHit);
  EXPECT_FALSE(defender.TakeDamage(E_AttackType::None, &attacker).isHit);
}
