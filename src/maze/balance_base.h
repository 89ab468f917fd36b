// The fighting values of one maze actor and the resolution of one attack on it: a hit roll
// (attack over avoid, 10 % to 98 %), a damage roll ((attack x 1.5 - defence) x 0.8 .. 1.2, at
// least 1) and a critical roll (critical hit over this actor's critical avoid, 1 % to 28 %,
// double damage). Rolls draw from the engine's global generator.
// A maximum of 0 or less holds the value at 0 and gives a rate of 0.
#pragma once
#include <cstdint>

#include "engine/object.h"

enum class E_AttackType : int32_t { None = 0, PA = 1, MA = 2 };

struct BalanceHitResult {
  E_AttackType aType = E_AttackType::None;
  float damageAmount = 0;
  bool isHit = false;
  bool isCir = false;  // critical
};

class BalanceBase : public engine::Component {
 public:
  float hpMax = 100, hp = 100;
  float hpRecoverInterval = 1, hpRecoverAmount = 1;
  float manaMax = 100, mana = 100;
  float manaRecoverInterval = 1, manaRecoverAmount = 1;
  float paInterval = 0;
  float pa = 100, pd = 100;
  float pTh = 100, pAvoid = 100;
  float pCriTh = 100, pCirAvoid = 100;
  float ma = 100, md = 100;
  float mTh = 100, mAvoid = 100;
  float mCriTh = 100, mCriAvoid = 100;

  bool IsHpEmpty() const { return hp <= 0; }
  int32_t hpInt() const;
  float hpFill(float addingAmount);
  float hpFillToMax();
  bool IsMaxHp() const { return hpMax <= hp; }
  float hpRate() const;
  int32_t manaInt() const;
  float manaFill(float addingAmount);
  float manaFillToMax();
  bool IsMaxMana() const { return manaMax <= mana; }
  float manaRate() const;

  float GetAtk(E_AttackType t) const { return Pick(t, pa, ma); }
  float GetDef(E_AttackType t) const { return Pick(t, pd, md); }
  float GetTh(E_AttackType t) const { return Pick(t, pTh, mTh); }
  float GetAvoid(E_AttackType t) const { return Pick(t, pAvoid, mAvoid); }
  float GetCriTh(E_AttackType t) const { return Pick(t, pCriTh, mCriTh); }
  float GetCriAvoid(E_AttackType t) const { return Pick(t, pCirAvoid, mCriAvoid); }

  // The chances the rolls use: th / avoid in [0.1, 0.98] (an avoid of 0 against any positive
  // value is the top), criTh / pCirAvoid in [0.01, 0.28]; 0 / 0 gives the lowest chance.
  static float HitChance(float th, float avoid);
  float CriChance(float criTh) const;
  bool IsHit(float th, float avoid) const;
  bool IsCri(float criTh, float criAvoid) const;  // criAvoid takes no part: this actor's pCirAvoid does
  static float Damage(float atk, float def);

  // One attack of `attacker` on this actor; derived actors add their reactions.
  virtual BalanceHitResult TakeDamage(E_AttackType aType, BalanceBase* attacker);

 private:
  static float Pick(E_AttackType t, float physical, float magical) {
    return t == E_AttackType::PA ? physical : (t == E_AttackType::MA ? magical : 0);
  }
};
