/*
 * Ties component names, as text, to the C++ classes behind them, so that a scene or prefab naming
 * a component gets the right class. The first call registers the engine's components, then the
 * game's, from basic UI pieces through the board and the game manager to the screens; later calls
 * return at once. It must run before anything that uses these names is loaded. A new component
 * needs its header here and its own line below.
 */
#include "game/game_components.h"

#include "board/board_item_word.h"
#include "board/camera_controller.h"
#include "board/molbane.h"
#include "board/p_cloud.h"
#include "core/job_switcher.h"
#include "core/pool.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/engine_components.h"
#include "engine/registry.h"
#include "game/gm.h"
#include "ui/button_url_linker.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/confirm_windows.h"
#include "ui/floating_center_message.h"
#include "ui/global_text.h"
#include "ui/item_move_to_ui.h"
#include "ui/layout_helpers.h"
#include "ui/log_viewer.h"
#include "ui/qor_custom_button.h"
#include "ui/ui_qor_custom_animation.h"
#include "screens/canvas_creadit.h"
#include "screens/canvas_fail.h"
#include "screens/canvas_find_word.h"
#include "screens/canvas_help.h"
#include "screens/canvas_chat.h"
#include "screens/canvas_confirm_wait.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_new_study_word.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_option.h"
#include "screens/canvas_play.h"
#include "screens/canvas_play100.h"
#include "screens/canvas_stage_select.h"
#include "screens/canvas_rank.h"
#include "screens/canvas_review.h"
#include "screens/canvas_success.h"
#include "screens/canvas_title.h"
#include "screens/skin_item.h"
#include "services/google_play_manager.h"
#include "services/house_ads.h"

void RegisterGameComponents() {
  // Set before the work starts, so a second call, even one from inside the first, registers
  // nothing twice. It is a plain bool with no lock: calls must come from one thread at a time.
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineComponents();
  // The key is the class name without its namespace: QOR::Canvas_Root becomes "Canvas_Root".
  // Classes of the same name in two namespaces would ask for the same key.
  engine::ComponentRegistry::Register<QOR::Canvas_Root>("Canvas_Root");
  engine::ComponentRegistry::Register<QOR::QorCustomButton>("QorCustomButton");
  engine::ComponentRegistry::Register<UI_QorCustomAnimation>("UI_QorCustomAnimation");
  engine::ComponentRegistry::Register<Button_UrlLinker>("Button_UrlLinker");
  engine::ComponentRegistry::Register<Canvas_Fade>("Canvas_Fade");
  engine::ComponentRegistry::Register<Canvas_JustInputMask>("Canvas_JustInputMask");
  engine::ComponentRegistry::Register<QOR_ScreenTransition>("QOR_ScreenTransition");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindow>("Canvas_ConfirmWindow");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindow_Simple>("Canvas_ConfirmWindow_Simple");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindow_Simple_Small>("Canvas_ConfirmWindow_Simple_Small");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindow_Simple_Apple>("Canvas_ConfirmWindow_Simple_Apple");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindow_Simple_DeveloperThank>("Canvas_ConfirmWindow_Simple_DeveloperThank");
  engine::ComponentRegistry::Register<Canvas_ConfirmWindowCaption>("Canvas_ConfirmWindowCaption");
  engine::ComponentRegistry::Register<Canvas_OneClickWindow>("Canvas_OneClickWindow");
  engine::ComponentRegistry::Register<FloatingCenterMessage>("FloatingCenterMessage");
  engine::ComponentRegistry::Register<ItemMoveToUI>("ItemMoveToUI");
  engine::ComponentRegistry::Register<QorAutoBottomPos>("QorAutoBottomPos");
  engine::ComponentRegistry::Register<QorAutoTopPos>("QorAutoTopPos");
  engine::ComponentRegistry::Register<QorAutoVersion>("QorAutoVersion");
  // The key keeps the class's spelling, as with JobSwithcer and Canvas_Creadit. Changing the text
  // alone would leave data that uses the old name with no matching type.
  engine::ComponentRegistry::Register<ScaleCustomaize>("ScaleCustomaize");
  // GM::Start finds this and the LogViewer by type and switches them by IsFrameTest and
  // IsGameTest; a scene without them is accepted.
  engine::ComponentRegistry::Register<QorFrameCounter>("QorFrameCounter");
  engine::ComponentRegistry::Register<LogViewer>("LogViewer");
  engine::ComponentRegistry::Register<SnapScrolling>("SnapScrolling");
  engine::ComponentRegistry::Register<QorCenterRow>("QorCenterRow");
  engine::ComponentRegistry::Register<QOR::MonoPoolItem>("MonoPoolItem");
  engine::ComponentRegistry::Register<JobSwithcer>("JobSwithcer");
  // GM tests SM::inst() for null before use, so without one the volumes and music are skipped and
  // play goes on.
  engine::ComponentRegistry::Register<SM>("SM");
  engine::ComponentRegistry::Register<RM>("RM");
  engine::ComponentRegistry::Register<QOR::GlobalText>("GlobalText");
  engine::ComponentRegistry::Register<QOR::HouseAdCard>("HouseAdCard");
  engine::ComponentRegistry::Register<BoardItemWord>("BoardItemWord");
  engine::ComponentRegistry::Register<Molbane>("Molbane");
  // GM fits the view to the board through this: 4 columns of width 2 and 12 rows of height 1 give
  // an area of 8 by 12.
  engine::ComponentRegistry::Register<CameraController>("CameraController");
  engine::ComponentRegistry::Register<P_Cloud>("P_Cloud");
  engine::ComponentRegistry::Register<GM>("GM");
  engine::ComponentRegistry::Register<GooglePlayManager>("GooglePlayManager");
  engine::ComponentRegistry::Register<Canvas_Rank>("Canvas_Rank");
  engine::ComponentRegistry::Register<Canvas_RankRow>("Canvas_RankRow");
  engine::ComponentRegistry::Register<Canvas_Lobby>("Canvas_Lobby");
  engine::ComponentRegistry::Register<Canvas_Lobby_Level>("Canvas_Lobby_Level");
  engine::ComponentRegistry::Register<Canvas_Coin>("Canvas_Coin");
  engine::ComponentRegistry::Register<Canvas_Heart>("Canvas_Heart");
  engine::ComponentRegistry::Register<Canvas_Play>("Canvas_Play");
  engine::ComponentRegistry::Register<Canvas_Option_Play>("Canvas_Option_Play");
  engine::ComponentRegistry::Register<Canvas_Play100>("Canvas_Play100");
  engine::ComponentRegistry::Register<Canvas_StageSelect>("Canvas_StageSelect");
  engine::ComponentRegistry::Register<Canvas_StageSelect_Button>("Canvas_StageSelect_Button");
  // GM::ShowCenter drops its message when no instance of this exists, so notices such as a failed
  // save then go unseen.
  engine::ComponentRegistry::Register<Canvas_MessageBase>("Canvas_MessageBase");
  engine::ComponentRegistry::Register<FloatingDamage>("FloatingDamage");
  engine::ComponentRegistry::Register<Canvas_Success>("Canvas_Success");
  engine::ComponentRegistry::Register<Canvas_Fail>("Canvas_Fail");
  engine::ComponentRegistry::Register<SkinItem>("SkinItem");
  engine::ComponentRegistry::Register<Canvas_NewStudyWord>("Canvas_NewStudyWord");
  engine::ComponentRegistry::Register<Canvas_Review>("Canvas_Review");
  engine::ComponentRegistry::Register<Canvas_ReviewPanelItem>("Canvas_ReviewPanelItem");
  engine::ComponentRegistry::Register<Canvas_FindWord>("Canvas_FindWord");
  engine::ComponentRegistry::Register<Canvas_Option>("Canvas_Option");
  engine::ComponentRegistry::Register<Canvas_Help>("Canvas_Help");
  engine::ComponentRegistry::Register<Canvas_ConfirmWait>("Canvas_ConfirmWait");
  engine::ComponentRegistry::Register<Canvas_Chat>("Canvas_Chat");
  // The lobby marks a new app version as seen before showing this, and shows it only in a run that
  // began with the title.
  engine::ComponentRegistry::Register<Canvas_Notice>("Canvas_Notice");
  engine::ComponentRegistry::Register<Canvas_Creadit>("Canvas_Creadit");
  engine::ComponentRegistry::Register<Canvas_Title>("Canvas_Title");
  // Takes the lobby's place when no save was stored. GM clears levelChoiceDue_ before showing it,
  // so the EnterLobby call made after the choice goes on to the lobby instead of coming back here.
  engine::ComponentRegistry::Register<Canvas_Init>("Canvas_Init");
}
