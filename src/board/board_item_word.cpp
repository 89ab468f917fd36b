#include "board/board_item_word.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ostream>
#include <unordered_set>
#include <utility>

#include "board/board_language.h"
#include "core/palette.h"
#include "engine/registry.h"
#include "engine/world.h"

using engine::Color;

namespace Palette = QOR::Palette;

const std::string TileText::kEmpty;

const std::string& TileText::Kept(std::string_view text) {
  if (text.empty()) return kEmpty;
  // Never freed (nor destroyed at exit): a tile may outlive any owner the store could have.
  // Nodes do not move, so a kept text stays where it is while others are added.
  static auto* const kept = new std::unordered_set<std::string>;
  std::string key(text);
  if (auto it = kept->find(key); it != kept->end()) return *it;
  return *kept->insert(std::move(key)).first;
}

std::ostream& operator<<(std::ostream& out, const TileText& t) { return out << t.str(); }

BoardItemWord::BoardItemWord()
    : m_InitBgColor(Palette::C_TileFace),
      m_SelectedBgColor(Palette::C_TileSelected),
      m_MeaningBgColor(Palette::C_TileFaceMeaning),
      m_MeaningSelectedBgColor(Palette::C_TileSelectedMeaning),
      m_RimColor(Palette::C_TileRim),
      m_SelectedRimColor(Palette::C_TileRimSelected) {}

void BoardItemWord::Awake() {
  if (!collider) collider = GetComponent<engine::BoxCollider2D>();
  ClearOnly();
}

void BoardItemWord::LateUpdate() {
  if (labelDue_) RenderLabel();  // a deal's label, before the frame is drawn
  const bool show = m_State != E_BoardItemState::Empty;
  if (show == piecesShown_) return;
  piecesShown_ = show;
  for (int i = 0; i < gameObject()->ChildCount(); ++i) gameObject()->Child(i)->SetActive(show);
}

void BoardItemWord::SetState(E_BoardItemState state) {
  m_State.value_ = state;
  if (link_.cells) link_.cells->SetState(link_.index, state);
}

void BoardItemWord::LayOn(BoardCells* cells, int index) {
  link_.cells = cells;
  link_.index = index;
  if (!cells) return;
  cells->SetState(index, m_State);
  cells->SetContent(index, seqNum, isEnglishWord);
}

void BoardItemWord::ClearOnly() {
  coord = {};
  SetState(E_BoardItemState::Empty);
  seqNum.value_ = -1;
  TellContent();
  word.clear();
  mean.clear();
  if (Text_Disp) Text_Disp->text.clear();
  labelDue_ = false;
  if (m_SpriteRendererSpeaker && m_SpriteRendererSpeaker->enabled()) m_SpriteRendererSpeaker->SetEnabled(false);
  if (m_SpriteRendererBg) m_SpriteRendererBg->sprite = m_InitBgSprite;
  flash_.Stop();
  look_ = Look::Rest;
  ApplyLook();
}

void BoardItemWord::SetSeq(const std::string& w, const std::string& m, int32_t seq, bool isWord) {
  word = w;
  mean = m;
  seqNum.value_ = seq;
  isEnglishWord.value_ = isWord;
  TellContent();
  RenderLabel();
}

void BoardItemWord::SetIsEnglishWord(bool isWord) {
  isEnglishWord.value_ = isWord;
  TellContent();
  ApplyLook();
}

int BoardItemWord::Utf16Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;  // a lead byte starts a character
    if (c >= 0xF0) ++n;           // four-byte sequences need a surrogate pair
  }
  return n;
}

// The size falls linearly from the first size to the second as the text grows to the length
// divisor: word tiles 65 -> 44 over 11 units, Korean meanings 60 -> 35 over 12; truncated.
int BoardItemWord::LabelFontSize(bool showsMeaning, int length16) {
  const float first = showsMeaning ? 60.0f : 65.0f;
  const float second = showsMeaning ? 35.0f : 44.0f;
  const float divisor = showsMeaning ? 12.0f : 11.0f;
  const float t = engine::Clamp01(static_cast<float>(length16) / divisor);
  return static_cast<int>(engine::Lerp(first, second, t));
}

// The label is "<color=#RRGGBB>text</color>" in the readable rainbow colour of the sequence
// number (the rainbow lightened to read on the dark faces), so both tiles of a pair share a
// colour. The face follows the tile's side. A meaning tile shows the meaning only when the game
// language is Korean; otherwise it shows the English word like its partner. A listening word
// tile shows its speaker and no text.
void BoardItemWord::RenderLabel() {
  labelDue_ = false;
  const bool listening = listeningTiles && isEnglishWord && seqNum >= 0;
  if (m_SpriteRendererSpeaker && m_SpriteRendererSpeaker->enabled() != listening) m_SpriteRendererSpeaker->SetEnabled(listening);
  if (!Text_Disp) return;
  if (listening) {
    Text_Disp->text.clear();
    if (!flash_.IsRunning()) ApplyLook();
    return;
  }
  const bool showsMeaning = !isEnglishWord && BoardLanguage::game == engine::SystemLanguage::Korean;
  const std::string& shown = showsMeaning ? mean : word;
  // The tag of a sequence number is made once: a deal renders every label at once.
  struct Tag {
    int32_t seq = INT32_MIN;
    char text[16];
  };
  static Tag tags[64];
  constexpr size_t kTagLength = 16;  // "<color=#RRGGBB>"... without the terminator
  Tag& tag = tags[static_cast<uint32_t>(seqNum) % 64];
  if (tag.seq != seqNum) {
    const Color c = Palette::ReadableRainbow(seqNum);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::memcpy(tag.text, "<color=#", 8);
    int pos = 8;
    for (float channel : {c.r, c.g, c.b}) {
      const int v = static_cast<int>(std::lround(engine::Clamp01(channel) * 255.0f));
      tag.text[pos++] = kHex[v >> 4];
      tag.text[pos++] = kHex[v & 15];
    }
    tag.text[pos] = '>';
    tag.seq = seqNum;
  }
  std::string& text = Text_Disp->text;
  text.clear();
  text.reserve(kTagLength - 1 + shown.size() + 8);
  text.append(tag.text, kTagLength - 1).append(shown).append("</color>");
  Text_Disp->fontSize = static_cast<float>(LabelFontSize(showsMeaning, Utf16Length(shown)));
  if (!flash_.IsRunning()) ApplyLook();
}

void BoardItemWord::SwapContent(BoardItemWord* a, BoardItemWord* b) {
  if (!a || !b || a == b) return;
  std::swap(a->word, b->word);
  std::swap(a->mean, b->mean);
  std::swap(a->seqNum.value_, b->seqNum.value_);
  std::swap(a->isEnglishWord.value_, b->isEnglishWord.value_);
  if (a->link_.cells && a->link_.cells == b->link_.cells) {
    a->link_.cells->SwapContent(a->link_.index, b->link_.index);
  } else {
    a->TellContent();
    b->TellContent();
  }
}

void BoardItemWord::SwapItem(BoardItemWord* a, BoardItemWord* b) {
  if (!a || !b) return;
  SwapContent(a, b);
  a->RenderLabel();
  b->RenderLabel();
}

void BoardItemWord::m_DisableCollider() {
  if (collider) collider->SetEnabled(false);
}

Color BoardItemWord::FaceColor() const {
  if (look_ == Look::Selected) return isEnglishWord ? m_SelectedBgColor : m_MeaningSelectedBgColor;
  return isEnglishWord ? m_InitBgColor : m_MeaningBgColor;
}

Color BoardItemWord::RimColor() const {
  switch (look_) {
    case Look::Selected: return m_SelectedRimColor;
    case Look::Rim: return lookRim_;
    case Look::Rest: break;
  }
  return m_RimColor;
}

void BoardItemWord::Paint(Color face, Color rim) {
  if (_BackGroundColor) _BackGroundColor->color = face;
  if (m_SpriteRendererBg) m_SpriteRendererBg->color = rim;
}

void BoardItemWord::ApplyLook() { Paint(FaceColor(), RimColor()); }

void BoardItemWord::SetBackground(Color color) {
  look_ = Look::Rim;
  lookRim_ = color;
  if (!flash_.IsRunning()) ApplyLook();
}

void BoardItemWord::Select() {
  look_ = Look::Selected;
  if (!flash_.IsRunning()) ApplyLook();
}

void BoardItemWord::DeSelect() {
  if (look_ == Look::Selected) look_ = Look::Rest;
  if (!flash_.IsRunning()) ApplyLook();
}

engine::Routine BoardItemWord::FlashRoutine(Color face, Color rim) {
  constexpr float kFlashSeconds = 0.5f;
  constexpr int kBlinks = 2;  // on, off, on, off: two clear blinks
  for (int i = 0; i < kBlinks * 2; ++i) {
    if (i % 2 == 0) Paint(face, rim);
    else ApplyLook();
    co_await engine::WaitForSeconds(kFlashSeconds / (kBlinks * 2));
  }
  ApplyLook();
}

void BoardItemWord::FlashWrong() {
  flash_.Stop();
  if (!gameObject()->activeInHierarchy()) return;
  flash_ = StartCoroutine(FlashRoutine(Palette::C_TileWrong, Palette::C_TileRimWrong));
}

void BoardItemWord::FlashNoPath() {
  flash_.Stop();
  if (!gameObject()->activeInHierarchy()) return;
  flash_ = StartCoroutine(FlashRoutine(FaceColor(), Palette::C_TileRimNoPath));
}

namespace {
// Moves the cue up and fades it; destroys it at the end. Runs on the cue's own object.
class CueFloat : public engine::Component {
 public:
  float age = 0;
  engine::SpriteRenderer* pill = nullptr;
  engine::WorldText* label = nullptr;
  void Update() override {
    constexpr float kLife = 0.9f, kRise = 0.35f, kFade = 0.25f;
    age += engine::Time::deltaTime();
    gameObject()->transform.localPosition.y += kRise / kLife * engine::Time::deltaTime();
    const float alpha = engine::Clamp01((kLife - age) / kFade);
    if (pill) pill->color.a = 0.92f * alpha;
    if (label) label->color.a = alpha;
    if (age >= kLife) engine::GameObject::Destroy(gameObject());
  }
};
}  // namespace

void BoardItemWord::ShowCue(engine::Vec3 at, const std::string& text) {
  engine::GameObject* obj = engine::GameObject::Create("BoardCue", nullptr, false);
  obj->transform.SetPosition(at);
  auto* pill = obj->AddComponent<engine::SpriteRenderer>();
  pill->sprite = {engine::SpriteShape::Rect, 0.3f};
  pill->size = {2.6f, 0.62f};
  pill->color = Palette::C_BoardBackground.WithAlpha(0.92f);
  pill->sortingOrder = 40;
  auto* label = obj->AddComponent<engine::WorldText>();
  label->text = text;
  label->size = {2.5f, 0.56f};
  label->fontSize = 50;
  label->characterSize = 0.0062f;
  label->minFontSize = 30;
  label->bold = true;
  label->richText = false;
  label->color = Palette::C_TileRimNoPath;
  label->sortingOrder = 41;
  auto* cue = obj->AddComponent<CueFloat>();
  cue->pill = pill;
  cue->label = label;
  obj->SetActive(true);
}

bool BoardItemWord::IsPair(const BoardItemWord* a, const BoardItemWord* b) {
  return a && b && a->seqNum == b->seqNum && a->isEnglishWord != b->isEnglishWord;
}

void BoardItemWord::Describe(engine::TypeInfo<BoardItemWord>& t) {
  t.Field("m_InitBgSprite", &BoardItemWord::m_InitBgSprite)
      .Field("m_InitBgColor", &BoardItemWord::m_InitBgColor)
      .Field("m_SelectedBgColor", &BoardItemWord::m_SelectedBgColor)
      .Field("m_MeaningBgColor", &BoardItemWord::m_MeaningBgColor)
      .Field("m_MeaningSelectedBgColor", &BoardItemWord::m_MeaningSelectedBgColor)
      .Field("m_RimColor", &BoardItemWord::m_RimColor)
      .Field("m_SelectedRimColor", &BoardItemWord::m_SelectedRimColor)
      .Setter("isEnglishWord", &BoardItemWord::SetIsEnglishWord)
      .Ref("Text_Disp", &BoardItemWord::Text_Disp)
      .Ref("collider", &BoardItemWord::collider)
      .Ref("_BackGroundColor", &BoardItemWord::_BackGroundColor)
      .Ref("m_SpriteRendererBg", &BoardItemWord::m_SpriteRendererBg)
      .Ref("m_SpriteRendererBgRect", &BoardItemWord::m_SpriteRendererBgRect)
      .Ref("m_SpriteRendererSpeaker", &BoardItemWord::m_SpriteRendererSpeaker);
}
