#include "board/board_item_word.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "board/board_language.h"
#include "core/palette.h"
#include "core/qor_util.h"
#include "engine/registry.h"

using engine::Color;

BoardItemWord::BoardItemWord()
    : m_InitBgColor(QOR::Palette::C_TileFace), m_SelectedBgColor(QOR::Palette::C_TileSelected) {}

void BoardItemWord::Awake() {
  if (!collider) collider = GetComponent<engine::BoxCollider2D>();
  ClearOnly();
}

void BoardItemWord::LateUpdate() {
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
  if (_BackGroundColor) _BackGroundColor->color = m_InitBgColor;
  if (m_SpriteRendererBg) {
    m_SpriteRendererBg->sprite = m_InitBgSprite;
    m_SpriteRendererBg->color = m_InitBgColor;
  }
}

void BoardItemWord::SetSeq(const std::string& w, const std::string& m, int32_t seq, bool isWord) {
  word = w;
  mean = m;
  seqNum.value_ = seq;
  isEnglishWord.value_ = isWord;
  TellContent();
  RenderLabel();
}

void BoardItemWord::SetDealt(const std::string& w, std::string_view m, int32_t seq, bool isWord,
                             E_BoardItemState state) {
  word = w;
  mean = m;
  seqNum.value_ = seq;
  isEnglishWord.value_ = isWord;
  m_State.value_ = state;
}

void BoardItemWord::SetIsEnglishWord(bool isWord) {
  isEnglishWord.value_ = isWord;
  TellContent();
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

// The label is "<color=#RRGGBB>text</color>" in the rainbow colour of the sequence number, so
// both tiles of a pair share a colour. A meaning tile shows the meaning only when the game
// language is Korean; otherwise it shows the English word like its partner.
void BoardItemWord::RenderLabel() {
  if (!Text_Disp) return;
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
    const Color c = QOR::QorUtil::_GetRainBowColor(seqNum);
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

void BoardItemWord::SetBackground(Color color) {
  if (_BackGroundColor) _BackGroundColor->color = color;
  if (m_SpriteRendererBg) m_SpriteRendererBg->color = color;
}

void BoardItemWord::Select() { SetBackground(m_SelectedBgColor); }
void BoardItemWord::DeSelect() { SetBackground(m_InitBgColor); }

bool BoardItemWord::IsPair(const BoardItemWord* a, const BoardItemWord* b) {
  return a && b && a->seqNum == b->seqNum && a->isEnglishWord != b->isEnglishWord;
}

void BoardItemWord::Describe(engine::TypeInfo<BoardItemWord>& t) {
  t.Field("m_InitBgSprite", &BoardItemWord::m_InitBgSprite)
      .Field("m_InitBgColor", &BoardItemWord::m_InitBgColor)
      .Field("m_SelectedBgColor", &BoardItemWord::m_SelectedBgColor)
      .Setter("isEnglishWord", &BoardItemWord::SetIsEnglishWord)
      .Ref("Text_Disp", &BoardItemWord::Text_Disp)
      .Ref("collider", &BoardItemWord::collider)
      .Ref("_BackGroundColor", &BoardItemWord::_BackGroundColor)
      .Ref("m_SpriteRendererIcon", &BoardItemWord::m_SpriteRendererIcon)
      .Ref("m_SpriteRendererBg", &BoardItemWord::m_SpriteRendererBg)
      .Ref("m_SpriteRendererBgRect", &BoardItemWord::m_SpriteRendererBgRect);
}
