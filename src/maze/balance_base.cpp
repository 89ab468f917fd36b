/*
 * Turns fighting values into clamped amounts and random rolls. TakeDamage runs one attack in
 * order: the hit roll, the damage roll, then the critical roll, and only a hit draws the last two
 * or changes hp. A missing attacker or type None ends as a miss before any roll.
 */
#include "maze/balance_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/random.h"

namespace {
// The upper bound is raised to at least 0 because std::clamp needs its low bound not above its
// high one.
float Fill(float& value, float max, float adding) {
  value = std::clamp(value + adding, 0.0f, std::max(max, 0.0f));
  return value;
}
float Rate(float value, float max) { return max > 0 ? value / max : 0; }
float ClampedRatio(float num, float den, float lo, float hi) {
  const float r = num / den;  // den 0: +inf for num > 0, NaN for 0 / 0
  if (std::isnan(r)) return lo;
  return std::clamp(r, lo, hi);
}
}  // namespace

// Rounds up, so 0.2 health left still reads as 1.
int32_t BalanceBase::hpInt() const { return static_cast<int32_t>(std::ceil(hp)); }
float BalanceBase::hpFill(float addingAmount) { return Fill(hp, hpMax, addingAmount); }
float BalanceBase::hpFillToMax() { return hp = std::max(hpMax, 0.0f); }
float BalanceBase::hpRate() const { return Rate(hp, hpMax); }
int32_t BalanceBase::manaInt() const { return static_cast<int32_t>(std::ceil(mana)); }
float BalanceBase::manaFill(float addingAmount) { return Fill(mana, manaMax, addingAmount); }
float BalanceBase::manaFillToMax() { return mana = std::max(manaMax, 0.0f); }
float BalanceBase::manaRate() const { return Rate(mana, manaMax); }

float BalanceBase::HitChance(float th, float avoid) { return ClampedRatio(th, avoid, 0.1f, 0.98f); }
float BalanceBase::CriChance(float criTh) const { return ClampedRatio(criTh, pCirAvoid, 0.01f, 0.28f); }
bool BalanceBase::IsHit(float th, float avoid) const { return engine::Random::Value() < HitChance(th, avoid); }
bool BalanceBase::IsCri(float criTh, float /*criAvoid*/) const { return engine::Random::Value() < CriChance(criTh); }

float BalanceBase::Damage(float atk, float def) {
  // With atk 100 and def 100 the base is 50, giving 40 to 60; with atk 50 it is negative and ends
  // as 1.
  const float d = (atk * 1.5f - def) * engine::Random::Range(0.8f, 1.2f);
  return std::clamp(d, 1.0f, std::numeric_limits<float>::max());
}

BalanceHitResult BalanceBase::TakeDamage(E_AttackType aType, BalanceBase* attacker) {
  if (!attacker || aType == E_AttackType::None) return {aType, 0, false, false};
  if (!IsHit(attacker->GetAtk(aType), GetAvoid(aType))) return {aType, 0, false, false};
  float damage = Damage(attacker->GetAtk(aType), GetDef(aType));
  const bool critical = IsCri(attacker->GetCriTh(aType), GetCriAvoid(aType));
  if (critical) damage *= 2;
  // hp may drop below 0 here; IsHpEmpty accepts that, and the next fill clamps it.
  hp -= damage;
  return {aType, damage, true, critical};
}
