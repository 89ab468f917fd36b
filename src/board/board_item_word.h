// One tile of the word board: the cell it sits on, its state, the word it carries (the English
// word on the word tile, one of its meanings on the meaning tile) and the visuals that show
// it. The two tiles of a pair share `seqNum`, `word` and `mean`; `isEnglishWord` tells them
// apart. The tile template is the prefab "IconHolder/BoardItemWord_New".
//
// The look: the face (`_BackGroundColor`) stays dark in every state so the label keeps its
// contrast, a word tile's face slate and a meaning tile's teal; the state shows in the rim,
// the background sprite behind the face (`m_SpriteRendererBg`): white when selected, the hint
// colour when hinted, red for a moment on a wrong pair, amber when a pair has no free path.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "board/board_cells.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world2d/physics2d.h"
#include "engine/world2d/renderers.h"

// The state of a tile. Only `Empty` cells let a connecting path through.
enum class E_BoardItemState : int32_t {
  Empty = 0,     // no content; ring cells are always empty
  DontUse = 1,   // reserved, never assigned; blocks like any non-empty state
  Used = 2,      // holds a word or meaning: touchable, pairable, removable
  Deleting = 3,  // its pair is being removed: not touchable, blocks paths, skipped by pair searches
};

class BoardItemWord;

// A tile's text (its word or its meaning): a pointer to one kept copy of the text. Every text
// a tile is given is kept once for the program's run (the texts of the words dealt, a few per
// word), so a deal hands the tiles their texts without copying any, a copied tile's text stays
// valid whatever happens to the board or the word records it came from, and texts compare
// like strings. Set on the game's thread only.
class TileText {
 public:
  TileText() : text_(&kEmpty) {}
  explicit TileText(std::string_view text) : text_(&Kept(text)) {}
  TileText& operator=(std::string_view text) { return text_ = &Kept(text), *this; }
  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT: where a string is wanted
  bool empty() const { return text_->empty(); }
  size_t size() const { return text_->size(); }
  const char* data() const { return text_->data(); }
  const char* c_str() const { return text_->c_str(); }
  void clear() { text_ = &kEmpty; }
  friend bool operator==(const TileText& a, const TileText& b) { return a.text_ == b.text_ || *a.text_ == *b.text_; }
  friend bool operator==(const TileText& a, std::string_view b) { return *a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const TileText& t);

  // The kept copy of `text` (made on its first use).
  static const std::string& Kept(std::string_view text);

 private:
  static const std::string kEmpty;
  const std::string* text_;
};

// A tile value that reads like a plain field and that only the tile changes, so that the
// board the tile lies on hears of every change (its BoardCells).
template <typename T>
class TileValue {
 public:
  operator T() const { return value_; }
  TileValue(const TileValue&) = default;
  TileValue& operator=(const TileValue&) = delete;

 private:
  friend class BoardItemWord;
  explicit TileValue(T v) : value_(v) {}
  T value_;
};

class BoardItemWord : public engine::Component {
 public:
  engine::Vec3Int coord;                       // the tile's cell (x = column, y = row)
  TileValue<E_BoardItemState> m_State{E_BoardItemState::Empty};  // changed by SetState
  TileValue<int32_t> seqNum{-1};               // dictionary position of the word; -1 = no content
  TileValue<bool> isEnglishWord{true};         // word tile (true) or meaning tile
  TileText word;                               // the English word (both tiles of a pair)
  TileText mean;                               // the meaning dealt for the pair (both tiles)
  bool IsScaleCor = false;                     // reserved

  // Bound from the template by child name.
  engine::WorldText* Text_Disp = nullptr;                 // the label
  engine::BoxCollider2D* collider = nullptr;              // touch target (on the tile itself)
  engine::SpriteRenderer* _BackGroundColor = nullptr;     // background face
  engine::SpriteRenderer* m_SpriteRendererIcon = nullptr; // corner decoration: none (it read as noise), never bound
  engine::SpriteRenderer* m_SpriteRendererBg = nullptr;   // background sprite, coloured like the face
  engine::SpriteRenderer* m_SpriteRendererBgRect = nullptr;  // frame; off on ring tiles
  engine::SpriteRenderer* m_SpriteRendererSpeaker = nullptr; // the listening tile's speaker; off otherwise

  // Listening tiles: while set, a word tile shows the speaker (in one colour for every word,
  // so that no colour names its pair) instead of its word; meaning tiles are unchanged. The
  // board sets it from its services once a frame and renders its labels again when it changes.
  static inline bool listeningTiles = false;

  // Template values.
  engine::Sprite m_InitBgSprite{engine::SpriteShape::Rect, 0.22f};  // background of a blank tile
  engine::Color m_InitBgColor;                 // face of an unselected word tile
  engine::Color m_SelectedBgColor;             // face of a selected word tile
  engine::Color m_MeaningBgColor;              // face of an unselected meaning tile
  engine::Color m_MeaningSelectedBgColor;      // face of a selected meaning tile
  engine::Color m_RimColor;                    // rim at rest
  engine::Color m_SelectedRimColor;            // rim of a selected tile

  BoardItemWord();

  void Awake() override;                       // ClearOnly()

  void SetState(E_BoardItemState state);
  // The tile lies on `cells` at `index` (its cell there); null: on no board. A copied tile
  // lies on none.
  void LayOn(BoardCells* cells, int index);
  BoardCells* Cells() const { return link_.cells; }
  // An empty cell shows nothing: the tile's pieces are shown only while it holds content.
  // A label still due from a deal is rendered here, before the frame is drawn.
  void LateUpdate() override;

  // Blanks the tile: cell (0,0,0), Empty, no sequence, empty texts, initial background.
  // `isEnglishWord` and the collider are left as they are.
  void ClearOnly();
  // Stores the content and renders the label; state and colours stay.
  void SetSeq(const std::string& word, const std::string& mean, int32_t seq, bool isWord);
  // The same for a board that already holds the content in its cells (a fresh deal): the
  // board is not told, and the label is rendered before the next frame is drawn (LateUpdate,
  // or any RenderLabel before it), so a deal renders no label that is never shown.
  void SetDealt(TileText word, TileText mean, int32_t seq, bool isWord, E_BoardItemState state) {
    this->word = word;
    this->mean = mean;
    seqNum.value_ = seq;
    isEnglishWord.value_ = isWord;
    labelDue_ = true;
    m_State.value_ = state;
  }
  void SetIsEnglishWord(bool isWord);          // the side alone (a template value)
  // Renders the label from the stored content (see the .cpp for the colour and size rule).
  void RenderLabel();
  // Exchanges the content (word, mean, seqNum, side) of two tiles and renders both labels;
  // states, cells and colours stay with the cells.
  static void SwapItem(BoardItemWord* a, BoardItemWord* b);
  // The same exchange without rendering (the board renders once after a simulated deal).
  static void SwapContent(BoardItemWord* a, BoardItemWord* b);
  void m_DisableCollider();                    // the tile no longer receives touches
  void Select();                               // selected face and a bright rim
  void DeSelect();                             // the face and rim at rest
  // Same word, one word tile and one meaning tile (so never a tile with itself). States are
  // not looked at.
  static bool IsPair(const BoardItemWord* a, const BoardItemWord* b);
  // The rim takes `color` (the hint colour) around the face at rest, so the marked word
  // stays as readable as any other.
  void SetBackground(engine::Color color);
  // Feedback flashes, 0.5 s of game time, then the look before: a wrong pair (red face and
  // rim) and a right pair that no free path joins yet (amber rim).
  void FlashWrong();
  void FlashNoPath();
  // A short floating note at a world point (the "no path" cue between two tiles): a dark
  // pill with `text` in the no-path colour that rises a little and goes after 0.9 s.
  static void ShowCue(engine::Vec3 at, const std::string& text);
  // The colours the label stands on now (for checks): face and rim.
  engine::Color FaceColor() const;
  engine::Color RimColor() const;

  // The label's font size for a shown text of `length16` UTF-16 units.
  static int LabelFontSize(bool showsMeaning, int length16);
  // Length of UTF-8 text in UTF-16 units (characters beyond the basic plane count twice).
  static int Utf16Length(const std::string& utf8);

  static void Describe(engine::TypeInfo<BoardItemWord>& t);

 private:
  struct Link {
    BoardCells* cells = nullptr;
    int index = 0;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) = delete;
  };
  void TellContent() {
    if (link_.cells) link_.cells->SetContent(link_.index, seqNum, isEnglishWord);
  }

  enum class Look { Rest, Selected, Rim };
  void ApplyLook();
  void Paint(engine::Color face, engine::Color rim);
  engine::Routine FlashRoutine(engine::Color face, engine::Color rim);

  Link link_;
  bool piecesShown_ = true;
  bool labelDue_ = false;          // content dealt by SetDealt, its label not rendered yet
  Look look_ = Look::Rest;
  engine::Color lookRim_;          // the rim of Look::Rim
  engine::RoutineHandle flash_;
};
